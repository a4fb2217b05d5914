// Inside of the plug-in fault guard, shared by PluginGuard.cpp and its two backends: the record
// of one guarded call and the per-thread chain of them, innermost first.
#pragma once

#include "spi/PluginGuard.h"

namespace spi::guard_detail {

struct GuardFrame {
  GuardFrame* outer = nullptr;
  FpuControl hostFpu;
  // Set while host code that the plug-in called back runs (HostCallbackScope).
  volatile bool suspended = false;
  // Written by the fault handler before it jumps back to the call boundary.
  volatile PluginFault fault = PluginFault::kNone;
};

// The innermost guarded call of this thread, or nullptr.
GuardFrame*& ActiveFrame();

// Makes `frame` the innermost guarded call for its lifetime (also when unwinding) and records
// the host's floating-point settings in it.
class ActiveFrameScope {
 public:
  explicit ActiveFrameScope(GuardFrame& frame) : frame_(frame) {
    frame.outer = ActiveFrame();
    frame.hostFpu = SaveFpuControl();
    ActiveFrame() = &frame;
  }
  ~ActiveFrameScope() { ActiveFrame() = frame_.outer; }
  ActiveFrameScope(const ActiveFrameScope&) = delete;
  ActiveFrameScope& operator=(const ActiveFrameScope&) = delete;

 private:
  GuardFrame& frame_;
};

}  // namespace spi::guard_detail
