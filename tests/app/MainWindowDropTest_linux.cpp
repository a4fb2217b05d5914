// What only the Linux stand-ins show of the main window's drop target: its registration with
// the shell, and the drop handler seen from inside through the stand-in's query hook (the
// pointer while it works, an error that interrupts it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "tests/app/DropFiles.h"
#include "tests/app/ProgramFixture.h"
#include "win32/linux/Win32LinuxTesting.h"

namespace {

using namespace vcl;
using namespace velmora;
using test_support::CreateDrop;
using test_support::LiveDropCount;
using test_support::ProgramWindows;
using test_support::SendDrop;

// The hook for the length of a test.
class DropQueryHook {
 public:
  explicit DropQueryHook(std::function<void(HDROP, UINT)> hook) {
    VelmoraSetDropQueryHook(std::move(hook));
  }
  ~DropQueryHook() { VelmoraSetDropQueryHook({}); }
  DropQueryHook(const DropQueryHook&) = delete;
  DropQueryHook& operator=(const DropQueryHook&) = delete;
};

TEST(MainWindowDropTarget, FormCreateRegistersTheMainWindowOnce) {
  VelmoraDragAcceptCalls().clear();
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const std::vector<VelmoraDragAccept>& calls = VelmoraDragAcceptCalls();
  ASSERT_EQ(calls.size(), 1u) << "the result window and the About box take no drops";
  EXPECT_EQ(calls[0].window, Form1->Handle());
  EXPECT_EQ(calls[0].accept, TRUE);
}

TEST(MainWindowDropTarget, ThePointerIsTheHourglassWhileTheNamesAreFetched) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  std::vector<UINT> indices;
  std::vector<TCursor> cursors;
  const DropQueryHook hook([&](HDROP, UINT index) {
    indices.push_back(index);
    cursors.push_back(Screen().Cursor());
  });
  SendDrop(*Form1, CreateDrop({"a.bmp", "b.bmp"}));
  EXPECT_EQ(indices, (std::vector<UINT>{0xFFFFFFFFu, 0, 1})) << "the count first, then each name";
  EXPECT_EQ(cursors, std::vector<TCursor>(3, crHourGlass));
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(LiveDropCount(), 0u);
}

TEST(MainWindowDropTarget, AnErrorWhileFetchingStillReleasesTheDropAndPutsThePointerBack) {
  ProgramWindows w;
  ASSERT_TRUE(w.Created());
  const DropQueryHook hook([](HDROP, UINT index) {
    if (index == 1) throw EOutOfMemory("out of memory");
  });
  SendDrop(*Form1, CreateDrop({"a.bmp", "b.bmp", "c.bmp"}));
  ASSERT_EQ(w.errorBoxes.size(), 1u);
  EXPECT_EQ(w.errorBoxes[0].text, "out of memory.");
  EXPECT_EQ(w.errorBoxes[0].cursor, crDefault) << "the pointer is back before the box shows";
  EXPECT_EQ(Screen().Cursor(), crDefault);
  EXPECT_EQ(LiveDropCount(), 0u);
  EXPECT_EQ(Form1->StringGrid1->Cells(2, 1), "a.bmp") << "what came before the error stays";
  EXPECT_EQ(Form1->StringGrid1->Cells(2, 2), "");
}

}  // namespace
