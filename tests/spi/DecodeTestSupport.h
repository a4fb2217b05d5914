// Fixtures of the SPIBmp tests: a plug-in set holding chosen decoding plug-ins, what those plug-ins
// were asked, a recorder of progress events, and the check that every local-memory handle that a
// plug-in handed over has been freed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "spi/SPIBmp.h"
#include "spi/SPIs.h"
#include "tests/support/Plugins.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VtiImage.h"
#include "vcl/graphics/Graphics.h"

namespace test_support {

// Expects every pixel of `bitmap` to read as the image's colour, in the bits of `channels`
// (kRedSample: the grey level).
inline constexpr vcl::TColor kRedSample = 0x0000FF;
void ExpectPixels(vcl::TBitmap& bitmap, const VtiImage& image, vcl::TColor channels = 0xFFFFFF);

// A fresh plug-in set, the one instance, holding the decoding plug-ins added by name.
class PluginSet {
 public:
  PluginSet();
  ~PluginSet();
  PluginSet(const PluginSet&) = delete;
  PluginSet& operator=(const PluginSet&) = delete;

  spi::TSPIs& Set() { return *set_; }
  // Loads tests/plugins/<name>.spi into the set (registering its extension) and clears what it
  // recorded.
  spi::TInSPI& Add(const std::string& name);
  // Frees every wrapper (unloading the plug-ins).
  void Clear();
  DecodeTestRecord Record(const std::string& name) const;
  // Handles that the added plug-ins handed over and that are still valid.
  int LiveHandles() const;

 private:
  std::unique_ptr<spi::TSPIs> set_;
  std::map<std::string, spi::TInSPI*> plugins_;
};

struct ProgressEntry {
  vcl::TObject* Sender;
  vcl::TProgressStage Stage;
  int Percent;
  bool RedrawNow;
  vcl::TRect R;
  std::string Msg;
  bool operator==(const ProgressEntry&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ProgressEntry& entry);

// Records progress events; `onEvent` may raise to play a handler that cancels or fails.
class ProgressLog {
 public:
  vcl::TProgressEvent Handler();
  std::vector<ProgressEntry> Entries;
  std::function<void(const ProgressEntry&)> OnEvent;
};

// The events of one load by a TSPIGraphic (`sender`) through the given attempts: each attempt
// names its plug-in and, if that plug-in decodes `Rows` rows, the percentages of its progress
// (only the first when it is stopped at once).
struct Attempt {
  std::string Plugin;
  int Rows = -1;  // -1: the plug-in reports no progress in this attempt
  bool StoppedAtOnce = false;
};
std::vector<ProgressEntry> LoadEvents(vcl::TObject* sender, const std::vector<Attempt>& attempts);
// The percentages that a plug-in decoding `rows` rows reports for (0, rows), (1, rows), ... up
// to (last, rows).
std::vector<ProgressEntry> DecodingEvents(vcl::TObject* sender, int rows, int last);

// `rest` behind a stem that the platform's ANSI code page cannot express where it is the usual
// one: a byte that is no UTF-8 on Linux, a Thai letter on Windows (AnsiNameTest_linux.cpp /
// _win.cpp).
std::string ForeignName(const std::string& rest);

// Start-up of SPIBmp, a plug-in set and a temporary folder for each test; at its end every
// handle that a plug-in handed over must have been freed.
class DecodeTest : public ::testing::Test {
 protected:
  void TearDown() override;
  // Writes the file into the temporary folder and returns its path.
  std::string AddFile(const std::string& name, const std::string& content);

  spi::SPIBmpModule module_;
  PluginSet plugins_;
  TempFolder folder_;
};

// A DecodeTest with the decoding test plug-in (decode_vti) in its set.
class VtiDecodeTest : public DecodeTest {
 protected:
  void SetUp() override { plugins_.Add("decode_vti"); }
};

}  // namespace test_support
