// The folder queries, under Wine and with the stand-in: Windows' convention of returning the
// length when the text fits and the size needed when it does not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32/Win32.h"

namespace {

struct FolderQuery {
  const char* name;
  UINT(WINAPI* query)(LPSTR, UINT);
};

const FolderQuery kQueries[] = {{"GetSystemDirectoryA", GetSystemDirectoryA},
                                {"GetWindowsDirectoryA", GetWindowsDirectoryA}};

TEST(SystemFolders, FitOrTellTheSizeNeeded) {
  for (const FolderQuery& q : kQueries) {
    SCOPED_TRACE(q.name);
    char folder[MAX_PATH] = {};
    const UINT length = q.query(folder, sizeof folder);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(folder), length);

    char small[MAX_PATH];
    std::memset(small, '#', sizeof small);
    EXPECT_EQ(q.query(small, length), length + 1) << "no room for the NUL";
    EXPECT_EQ(small[0], '#') << "buffer left alone";
    EXPECT_EQ(q.query(nullptr, 0), length + 1);
    EXPECT_EQ(q.query(small, length + 1), length);
    EXPECT_EQ(std::string(small), std::string(folder));
  }
}

}  // namespace
