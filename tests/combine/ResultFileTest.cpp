// The streamed result file: nothing of it reaches the destination unless
// the run gets to Commit, and its errors wait for Commit.
#include <gtest/gtest.h>

#include "combine/ResultFile.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/SysUtils.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;

vcl::TDibImage Shape(int width, int height) {
  vcl::TDibImage shape;
  shape.Width = width;
  shape.Height = height;
  shape.BitCount = 24;
  shape.Stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  return shape;
}

TEST(ResultBitmapFile, ARunThatStopsBeforeCommitLeavesTheDestinationAsItWas) {
  TempFolder folder;
  const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
  const std::string destination = folder.Write("r.bmp", old);
  {
    velmora::ResultBitmapFile file(destination);
    file.Begin(Shape(2, 4));
    const std::vector<std::uint8_t> rows(8 * 2, 0x55);
    file.Put(2, 2, rows.data());
    EXPECT_EQ(folder.Entries().size(), 2u) << "the temporary file beside it";
  }  // the run raised here
  EXPECT_EQ(ReadBytes(destination), old);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"r.bmp"});
}

TEST(ResultBitmapFile, AFileThatCannotBeCreatedIsReportedAtCommitNamingTheDestination) {
  TempFolder folder;
  const std::string destination = folder.File("no-such-folder/r.bmp");
  velmora::ResultBitmapFile file(destination);
  // The run goes on: an error of its own would be the one to report.
  ASSERT_NO_THROW(file.Begin(Shape(2, 4)));
  const std::vector<std::uint8_t> rows(8 * 4, 0x55);
  ASSERT_NO_THROW(file.Put(0, 4, rows.data()));
  try {
    file.Commit();
    FAIL() << "Commit succeeded";
  } catch (const vcl::EFCreateError& error) {
    EXPECT_NE(error.Message().find(destination), std::string::npos) << error.Message();
  }
  EXPECT_TRUE(folder.Entries().empty());
}

}  // namespace
