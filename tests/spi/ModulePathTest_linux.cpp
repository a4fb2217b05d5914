// A loader that reports no path for a plug-in it loaded: the wrapper keeps the name it was given,
// and its messages name that.
#include <gtest/gtest.h>

#include "spi/SPIs.h"
#include "tests/support/Platform.h"
#include "tests/support/Plugins.h"
#include "tests/support/Registry.h"
#include "tests/support/TempFolder.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace spi {
namespace {

class UnknownModulePaths : public ::testing::Test {
 protected:
  void SetUp() override { VelmoraSetModulePathsUnknown(true); }
  void TearDown() override { VelmoraSetModulePathsUnknown(false); }

  // The plug-in's path as a caller may write it, not in the loader's full form.
  static String GivenName(test_support::TempFolder& folder, const std::string& plugin) {
    folder.AddPlugin(plugin);
    return folder.Path() + "./" + plugin + ".spi";
  }
};

TEST_F(UnknownModulePaths, TheWrapperKeepsTheNameItWasGiven) {
  test_support::TempFolder folder;
  const String given = GivenName(folder, "spis_in_basic");
  const std::unique_ptr<TSPI> spi = CreateSPI(given);
  ASSERT_NE(spi, nullptr);
  EXPECT_EQ(spi->FileName(), given);

  VelmoraSetModulePathsUnknown(false);
  EXPECT_NE(CreateSPI(given)->FileName(), given);  // the loader's full path, "./" resolved
}

TEST_F(UnknownModulePaths, AMissingEntryPointIsReportedWithTheGivenName) {
  test_support::TempFolder folder;
  const String given = GivenName(folder, "spis_in_nopreview");
  const std::unique_ptr<TSPI> spi = CreateSPI(given);
  ASSERT_NE(spi, nullptr);
  auto* input = dynamic_cast<TInSPI*>(spi.get());
  ASSERT_NE(input, nullptr);
  HLOCAL bitmapInfo = nullptr;
  HLOCAL bits = nullptr;
  try {
    input->GetPreview("f", 0, kSusieInputFile, &bitmapInfo, &bits, nullptr, 0);
    FAIL() << "no exception";
  } catch (const ESPIInvalidAPI& e) {
    EXPECT_EQ(e.Message(), "GetPreviewは[" + given + "]では使えないSusie Plugin APIです");
  }
}

}  // namespace
}  // namespace spi
