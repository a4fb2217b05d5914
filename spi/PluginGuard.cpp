// Portable part of the plug-in fault guard: the exceptions for faults, the floating-point
// control settings and the suspension of the guard while host code runs.
#include "spi/PluginGuard.h"

#include "spi/PluginGuardFrame.h"

namespace spi {

namespace guard_detail {

GuardFrame*& ActiveFrame() {
  thread_local GuardFrame* active = nullptr;
  return active;
}

// Both targets run on x86 (32-bit Windows, x86-64 Linux): the x87 unit and SSE are there.
FpuControl SaveFpuControl() {
  FpuControl control;
#if defined(__i386__) || defined(__x86_64__)
  asm volatile("fnstcw %0" : "=m"(control.x87));
  asm volatile("stmxcsr %0" : "=m"(control.mxcsr));
#endif
  return control;
}

void RestoreFpuControl(const FpuControl& control, bool reset) {
#if defined(__i386__) || defined(__x86_64__)
  if (reset) asm volatile("fninit");
  asm volatile("fldcw %0" : : "m"(control.x87));
  asm volatile("ldmxcsr %0" : : "m"(control.mxcsr));
#else
  (void)control;
  (void)reset;
#endif
}

}  // namespace guard_detail

void RaisePluginFault(PluginFault fault, const vcl::String& pluginFile) {
  const vcl::FormatArgs args{pluginFile};
  switch (fault) {
    case PluginFault::kAccessViolation:
      throw vcl::EAccessViolation(vcl::Format(msg::kPluginAccessViolation, args));
    case PluginFault::kIntDivideByZero:
      throw vcl::EDivByZero(vcl::Format(msg::kPluginDivByZero, args));
    case PluginFault::kIntOverflow:
      throw vcl::EIntError(vcl::Format(msg::kPluginIntOverflow, args));
    case PluginFault::kFloatDivideByZero:
      throw vcl::EZeroDivide(vcl::Format(msg::kPluginFloatFault, args));
    case PluginFault::kFloatFault:
      throw vcl::EMathError(vcl::Format(msg::kPluginFloatFault, args));
    case PluginFault::kIllegalInstruction:
      throw vcl::EExternal(vcl::Format(msg::kPluginIllegalInstruction, args));
    case PluginFault::kNone:
    case PluginFault::kOther:
      break;
  }
  throw vcl::EExternal(vcl::Format(msg::kPluginFault, args));
}

HostCallbackScope::HostCallbackScope()
    : suspended_(guard_detail::ActiveFrame()), pluginFpu_(guard_detail::SaveFpuControl()) {
  if (suspended_ != nullptr) {
    suspended_->suspended = true;
    guard_detail::RestoreFpuControl(suspended_->hostFpu, false);
  }
}

HostCallbackScope::~HostCallbackScope() {
  if (suspended_ != nullptr) {
    guard_detail::RestoreFpuControl(pluginFpu_, false);
    suspended_->suspended = false;
  }
}

}  // namespace spi
