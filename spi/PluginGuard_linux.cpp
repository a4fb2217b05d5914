// Plug-in fault guard on Linux: while the outermost guarded call of a thread runs, handlers for
// the fault signals are installed, on an alternate stack of their own (so that even a plug-in
// that wrecked its stack pointer is caught); afterwards the previous handlers and alternate
// stack are put back, so faults outside guarded calls behave as before (AddressSanitizer's
// reports included). A fault inside a guarded call returns to its boundary by siglongjmp,
// which also unblocks the signal again.
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <memory>

#include "spi/PluginGuard.h"
#include "spi/PluginGuardFrame.h"

namespace spi::guard_detail {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kSignalCount = std::size(kFaultSignals);
constexpr std::size_t kAltStackSize = 64 * 1024;

struct LinuxGuardFrame : GuardFrame {
  sigjmp_buf jump;
};

// What was in place before the outermost guarded call of this thread armed the guard.
struct ArmedState {
  int depth = 0;
  struct sigaction previous[kSignalCount];
  stack_t previousStack{};
  std::unique_ptr<unsigned char[]> altStack;
};

ArmedState& Armed() {
  thread_local ArmedState state;
  return state;
}

void RestorePreviousHandlers() {
  ArmedState& armed = Armed();
  for (std::size_t i = 0; i < kSignalCount; ++i)
    sigaction(kFaultSignals[i], &armed.previous[i], nullptr);
}

PluginFault FaultOf(int signal, const siginfo_t& info) {
  switch (signal) {
    case SIGSEGV:
    case SIGBUS:
      return PluginFault::kAccessViolation;
    case SIGILL:
      return PluginFault::kIllegalInstruction;
    case SIGFPE:
      switch (info.si_code) {
        case FPE_INTDIV:
          return PluginFault::kIntDivideByZero;
        case FPE_INTOVF:
          return PluginFault::kIntOverflow;
        case FPE_FLTDIV:
          return PluginFault::kFloatDivideByZero;
        default:
          return PluginFault::kFloatFault;
      }
    default:
      return PluginFault::kOther;
  }
}

void OnFaultSignal(int signal, siginfo_t* info, void*) {
  auto* frame = static_cast<LinuxGuardFrame*>(ActiveFrame());
  // si_code <= 0: sent by kill() or raise(), not a fault of the running code.
  if (frame == nullptr || frame->suspended || info->si_code <= 0) {
    // Not ours: hand it to whatever handled it before. A fault recurs when the instruction is
    // run again; a sent signal stays pending until this handler returns.
    RestorePreviousHandlers();
    if (info->si_code <= 0) raise(signal);
    return;
  }
  frame->fault = FaultOf(signal, *info);
  siglongjmp(frame->jump, 1);
}

// Arms the guard for the outermost guarded call of the thread and disarms it after that call.
class ArmScope {
 public:
  ArmScope() {
    ArmedState& armed = Armed();
    if (armed.depth++ > 0) return;
    if (!armed.altStack) armed.altStack = std::make_unique<unsigned char[]>(kAltStackSize);
    stack_t stack{};
    stack.ss_sp = armed.altStack.get();
    stack.ss_size = kAltStackSize;
    sigaltstack(&stack, &armed.previousStack);
    struct sigaction action {};
    action.sa_sigaction = OnFaultSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
      sigaction(kFaultSignals[i], &action, &armed.previous[i]);
  }
  ~ArmScope() {
    ArmedState& armed = Armed();
    if (--armed.depth > 0) return;
    RestorePreviousHandlers();
    sigaltstack(&armed.previousStack, nullptr);
  }
  ArmScope(const ArmScope&) = delete;
  ArmScope& operator=(const ArmScope&) = delete;
};

}  // namespace

PluginFault RunGuarded(Thunk thunk, void* context) {
  ArmScope armed;
  LinuxGuardFrame frame;
  ActiveFrameScope active(frame);
  if (sigsetjmp(frame.jump, 1) == 0) thunk(context);
  const PluginFault fault = frame.fault;
  RestoreFpuControl(frame.hostFpu, fault != PluginFault::kNone);
  return fault;
}

}  // namespace spi::guard_detail
