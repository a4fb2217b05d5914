// The plug-in fault guard with real plug-ins: faults end the call with an exception, guarded
// calls nest, the floating-point settings are the host's again after every call (the loading
// and unloading of a plug-in included) and inside the host's callbacks, and faults outside
// guarded calls still end the process.
#include <gtest/gtest.h>

#include <cstring>

#include "spi/PluginGuard.h"
#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"

namespace spi {
namespace {

using guard_detail::FpuControl;
using guard_detail::SaveFpuControl;
using test_support::PluginPath;

// The raw GetPluginInfo of a test plug-in, loaded for the test's lifetime.
class RawPlugin {
 public:
  explicit RawPlugin(const std::string& name)
      : path_(PluginPath(name)), module_(LoadLibraryA(path_.c_str())) {}
  ~RawPlugin() { FreeLibrary(module_); }
  RawPlugin(const RawPlugin&) = delete;
  RawPlugin& operator=(const RawPlugin&) = delete;

  const String& Path() const { return path_; }
  template <class Proc>
  Proc Get(const char* name) const {
    return reinterpret_cast<Proc>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }
  std::int32_t GuardedInfo(std::int32_t infoNo) const {
    char buffer[256] = {};
    const auto proc = Get<TGetPluginInfoProc>("GetPluginInfo");
    return CallPlugin(path_, [&] { return proc(infoNo, buffer, 255); });
  }

 private:
  String path_;
  HMODULE module_;
};

bool SameFpuControl(const FpuControl& a, const FpuControl& b) {
  return a.x87 == b.x87 && a.mxcsr == b.mxcsr;
}

TEST(CallPlugin, ReturnsTheResultOfACallThatEndsNormally) {
  const RawPlugin plugin("spis_in_basic");
  EXPECT_EQ(plugin.GuardedInfo(1), static_cast<std::int32_t>(std::strlen("Velmora test plug-in")));
}

TEST(CallPlugin, PutsTheHostsFloatingPointSettingsBack) {
  const RawPlugin plugin("spis_fpu");
  const FpuControl before = SaveFpuControl();
  plugin.GuardedInfo(1);
  EXPECT_TRUE(SameFpuControl(SaveFpuControl(), before));
  // Also through a wrapper's construction, which calls the plug-in many times.
  EXPECT_NE(CreateSPI(plugin.Path()), nullptr);
  EXPECT_TRUE(SameFpuControl(SaveFpuControl(), before));
}

// A plug-in's start-up and shut-down run its code too (DllMain; a shared object's constructor
// and destructor): what they do to the floating-point settings must not stay in the host.
TEST(PluginModule, LoadAndUnloadLeaveTheHostsFloatingPointSettings) {
  const String path = PluginPath("spis_attach_fpu");
  const FpuControl host = SaveFpuControl();
  // Loaded and unloaded bare, the plug-in's settings stay in the host.
  FpuControl afterLoad;
  FpuControl afterUnload;
  {
    const HMODULE module = LoadLibraryA(path.c_str());
    afterLoad = SaveFpuControl();
    guard_detail::RestoreFpuControl(host, false);
    ASSERT_NE(module, nullptr);
    FreeLibrary(module);
    afterUnload = SaveFpuControl();
    guard_detail::RestoreFpuControl(host, false);
  }
  EXPECT_EQ(afterLoad.x87, 0x007F);
  EXPECT_EQ(afterLoad.mxcsr, 0x7F80u);
  EXPECT_EQ(afterUnload.x87, 0x007F);

  std::unique_ptr<TSPI> spi = CreateSPI(path);
  afterLoad = SaveFpuControl();
  guard_detail::RestoreFpuControl(host, false);
  ASSERT_NE(spi, nullptr);
  spi.reset();
  afterUnload = SaveFpuControl();
  guard_detail::RestoreFpuControl(host, false);
  EXPECT_TRUE(SameFpuControl(afterLoad, host))
      << std::hex << afterLoad.x87 << " " << afterLoad.mxcsr;
  EXPECT_TRUE(SameFpuControl(afterUnload, host))
      << std::hex << afterUnload.x87 << " " << afterUnload.mxcsr;
}

// Callback state of the tests below; the callback itself must not throw through the plug-in.
struct CallbackProbe {
  FpuControl host;
  FpuControl beforeScope;
  FpuControl insideScope;
  const RawPlugin* faulty = nullptr;
  bool innerFaultCaught = false;
};

std::int32_t WINAPI ProbeCallback(std::int32_t, std::int32_t, SusieValue data) {
  auto& probe = *reinterpret_cast<CallbackProbe*>(data);
  probe.beforeScope = SaveFpuControl();
  HostCallbackScope scope;
  probe.insideScope = SaveFpuControl();
  if (probe.faulty != nullptr) {
    try {
      probe.faulty->GuardedInfo(0);
    } catch (const vcl::EAccessViolation&) {
      probe.innerFaultCaught = true;
    }
  }
  return 0;
}

TEST(HostCallbackScope, RunsHostCodeWithTheHostsSettingsAndPutsThePluginsBack) {
  const std::unique_ptr<TInSPI> spi = TInSPI::Create(PluginPath("spis_fpu"));
  CallbackProbe probe;
  probe.host = SaveFpuControl();
  HLOCAL info = nullptr;
  HLOCAL bits = nullptr;
  spi->GetPicture("", 0, kSusieInputFile, &info, &bits, ProbeCallback,
                  reinterpret_cast<SusieValue>(&probe));
  EXPECT_FALSE(SameFpuControl(probe.beforeScope, probe.host));  // the plug-in's own settings
  EXPECT_TRUE(SameFpuControl(probe.insideScope, probe.host));
  EXPECT_TRUE(SameFpuControl(SaveFpuControl(), probe.host));
}

TEST(CallPlugin, NestedCallsCatchTheirOwnFaults) {
  const std::unique_ptr<TInSPI> outer = TInSPI::Create(PluginPath("spis_in_basic"));
  const RawPlugin faulty("spis_fault_access");
  CallbackProbe probe;
  probe.faulty = &faulty;
  HLOCAL info = nullptr;
  HLOCAL bits = nullptr;
  EXPECT_EQ(outer->GetPicture("", 4, kSusieInputFile, &info, &bits, ProbeCallback,
                              reinterpret_cast<SusieValue>(&probe)),
            0);
  EXPECT_TRUE(probe.innerFaultCaught);
}

// A fault in the host's own code is no plug-in's: the process ends as it would without the
// guard, after guarded calls and inside a host callback alike.
void FaultInHostCode() {
  // In the unmapped first page but not null: the undefined-behaviour sanitizer would stop a
  // store through a null pointer before it faults.
  static volatile std::uintptr_t nowhere = 16;
  *reinterpret_cast<volatile int*>(nowhere) = 1;
}

std::int32_t WINAPI FaultingCallback(std::int32_t, std::int32_t, SusieValue) {
  HostCallbackScope scope;
  FaultInHostCode();
  return 0;
}

TEST(CallPluginDeathTest, FaultsOutsideGuardedCallsStillEndTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        test_support::QuietCrashes();
        EXPECT_NE(CreateSPI(PluginPath("spis_in_basic")), nullptr);
        FaultInHostCode();
      },
      test_support::EndedByAccessViolation, test_support::AccessViolationReport());
  EXPECT_EXIT(
      {
        test_support::QuietCrashes();
        const std::unique_ptr<TInSPI> spi = TInSPI::Create(PluginPath("spis_in_basic"));
        HLOCAL info = nullptr;
        HLOCAL bits = nullptr;
        spi->GetPicture("", 0, kSusieInputFile, &info, &bits, FaultingCallback, 0);
      },
      test_support::EndedByAccessViolation, test_support::AccessViolationReport());
}

}  // namespace
}  // namespace spi
