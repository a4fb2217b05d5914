// Plug-in fault guard on Windows. MinGW has no __try, so each guarded call registers a
// structured-exception frame of its own on the thread's exception chain, as __try would: the
// plug-in's own handlers get the first chance, as under the original host's try/except, and
// only an exception that the plug-in leaves unhandled reaches this frame. Its handler unwinds
// the plug-in's frames (running their termination handlers) and jumps back to the call
// boundary. Exceptions that pass this frame (debug events, faults while the guard is suspended)
// go on to the outer handlers as before.
#include "spi/PluginGuard.h"
#include "spi/PluginGuardFrame.h"
#include "win32/Win32.h"

namespace spi::guard_detail {
namespace {

struct WinGuardFrame : GuardFrame {
  EXCEPTION_REGISTRATION_RECORD registration{};
  void* jump[5]{};  // __builtin_setjmp buffer
};

PluginFault FaultOf(const EXCEPTION_RECORD& record) {
  switch (record.ExceptionCode) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_GUARD_PAGE:
      return PluginFault::kAccessViolation;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return PluginFault::kIntDivideByZero;
    case EXCEPTION_INT_OVERFLOW:
      return PluginFault::kIntOverflow;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
      return PluginFault::kFloatDivideByZero;
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
      return PluginFault::kFloatFault;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      return PluginFault::kIllegalInstruction;
    case EXCEPTION_STACK_OVERFLOW:
      // Too little stack is left to unwind safely; the process ends as without the guard.
      return PluginFault::kNone;
    default:
      // A software exception the plug-in raised and left unhandled (its own language's
      // exceptions, for instance); debug events and other continuable ones pass.
      if ((record.ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0 ||
          (record.ExceptionCode & 0xC0000000u) == 0xC0000000u)
        return PluginFault::kOther;
      return PluginFault::kNone;
  }
}

EXCEPTION_DISPOSITION NTAPI OnException(EXCEPTION_RECORD* record, void* establisherFrame, CONTEXT*,
                                        void*) {
  if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0)
    return ExceptionContinueSearch;
  auto* registration = static_cast<EXCEPTION_REGISTRATION_RECORD*>(establisherFrame);
  auto* frame = CONTAINING_RECORD(registration, WinGuardFrame, registration);
  const PluginFault fault = FaultOf(*record);
  if (frame->suspended || fault == PluginFault::kNone) return ExceptionContinueSearch;
  frame->fault = fault;
  // Unwind the frames registered after ours (the plug-in's), then leave the dispatcher's
  // frames behind, as the code of an __except block does.
  RtlUnwind(registration, nullptr, record, nullptr);
  __builtin_longjmp(frame->jump, 1);
}

// The head of the thread's exception chain, the first word of its information block at fs:0.
EXCEPTION_REGISTRATION_RECORD* ExceptionChain() {
  EXCEPTION_REGISTRATION_RECORD* head;
  asm volatile("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetExceptionChain(EXCEPTION_REGISTRATION_RECORD* head) {
  asm volatile("movl %0, %%fs:0" : : "r"(head) : "memory");
}

// Puts the frame's registration at the head of the thread's exception chain for its lifetime.
class RegistrationScope {
 public:
  explicit RegistrationScope(WinGuardFrame& frame) : frame_(frame) {
    frame.registration.Handler = OnException;
    frame.registration.Next = ExceptionChain();
    SetExceptionChain(&frame.registration);
  }
  ~RegistrationScope() { SetExceptionChain(frame_.registration.Next); }
  RegistrationScope(const RegistrationScope&) = delete;
  RegistrationScope& operator=(const RegistrationScope&) = delete;

 private:
  WinGuardFrame& frame_;
};

// Kept out of line so that the jump buffer's frame stays that of this function.
[[gnu::noinline]] bool CallUnderFrame(WinGuardFrame& frame, Thunk thunk, void* context) {
  RegistrationScope registered(frame);
  if (__builtin_setjmp(frame.jump) != 0) return false;
  thunk(context);
  return true;
}

}  // namespace

PluginFault RunGuarded(Thunk thunk, void* context) {
  WinGuardFrame frame;
  ActiveFrameScope active(frame);
  CallUnderFrame(frame, thunk, context);
  const PluginFault fault = frame.fault;
  RestoreFpuControl(frame.hostFpu, fault != PluginFault::kNone);
  return fault;
}

}  // namespace spi::guard_detail
