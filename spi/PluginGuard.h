// Calls into plug-in code with hardware faults turned into exceptions. A plug-in DLL is foreign
// code: an access violation, a division by zero or an illegal instruction inside it must not
// kill the process but end the call with an exception (vcl::EExternal or a subclass) that names
// the plug-in's file, raised at the call boundary. Only faults raised while a guarded call runs
// on this thread are caught; a fault anywhere else behaves as without the guard. After every
// guarded call the x87 control word and the SSE control register are put back, since plug-ins
// are free to change them.
//
// The backends (PluginGuard_win.cpp: a structured-exception frame registered around the call,
// so that the plug-in's own handlers come first; PluginGuard_linux.cpp: signal handlers on an
// alternate stack, installed for the outermost guarded call and removed after it) return
// control to the call boundary by a long jump, which skips the frames in between without
// unwinding them. So the callable given to CallPlugin must do nothing but call the entry point
// with arguments prepared beforehand.
#pragma once

#include <cstdint>
#include <type_traits>

#include "spi/SPIMessages.h"
#include "vcl/rtl/SysUtils.h"

namespace spi {

enum class PluginFault : std::uint8_t {
  kNone,
  kAccessViolation,  // also bus errors, in-page errors, bounds and alignment faults
  kIntDivideByZero,
  kIntOverflow,
  kFloatDivideByZero,
  kFloatFault,  // other floating-point exceptions
  kIllegalInstruction,
  kOther,
};

namespace guard_detail {
// The floating-point control settings: x87 control word and SSE MXCSR.
struct FpuControl {
  std::uint16_t x87 = 0;
  std::uint32_t mxcsr = 0;
};
FpuControl SaveFpuControl();
// `reset` also empties the x87 register stack and clears pending exceptions, for code that
// was cut short in the middle of a computation.
void RestoreFpuControl(const FpuControl& control, bool reset);

struct GuardFrame;
using Thunk = void (*)(void* context);
// Runs thunk(context) with the fault handler armed for this thread and returns the fault that
// cut it short, or PluginFault::kNone. Nested guarded calls are allowed.
PluginFault RunGuarded(Thunk thunk, void* context);
}  // namespace guard_detail

// The exception for a fault inside the plug-in `pluginFile`: EAccessViolation, EDivByZero,
// EIntError, EZeroDivide, EMathError or EExternal, with one of the messages above.
[[noreturn]] void RaisePluginFault(PluginFault fault, const vcl::String& pluginFile);

// Calls `call` (a call of one entry point of the plug-in `pluginFile`) under the guard and
// returns its result.
template <class F>
auto CallPlugin(const vcl::String& pluginFile, F&& call) -> std::invoke_result_t<F&> {
  using Result = std::invoke_result_t<F&>;
  static_assert(std::is_trivially_copyable_v<Result> && std::is_default_constructible_v<Result>,
                "plug-in entry points return plain values");
  struct Context {
    std::remove_reference_t<F>* call;
    Result result;
  } context{&call, Result{}};
  const PluginFault fault = guard_detail::RunGuarded(
      [](void* p) {
        auto& c = *static_cast<Context*>(p);
        c.result = (*c.call)();
      },
      &context);
  if (fault != PluginFault::kNone) RaisePluginFault(fault, pluginFile);
  return context.result;
}

// Host code that a plug-in calls back during a guarded call (the progress callback of
// GetPicture / GetPreview) runs inside this scope: the guard is suspended, so a fault there is
// the host's own and is not blamed on the plug-in, and the host's floating-point settings
// apply; the plug-in's are put back when the scope ends.
class HostCallbackScope {
 public:
  HostCallbackScope();
  ~HostCallbackScope();
  HostCallbackScope(const HostCallbackScope&) = delete;
  HostCallbackScope& operator=(const HostCallbackScope&) = delete;

 private:
  guard_detail::GuardFrame* suspended_;
  guard_detail::FpuControl pluginFpu_;
};

}  // namespace spi
