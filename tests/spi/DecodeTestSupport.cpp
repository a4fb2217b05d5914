/*
 * Gives the decoding tests their plug-ins and their expected results. PluginSet loads plug-ins
 * into a TSPIs and talks to each one through two functions that it exports, one to clear its
 * record and one to read it. ProgressLog stores the events that a load really sends, while
 * LoadEvents and DecodingEvents build the list to compare them with. DecodeTest::TearDown runs
 * after the test body and asks the plug-ins still in the set for handles not yet freed.
 */
#include "tests/spi/DecodeTestSupport.h"

#include <fstream>

#include "tests/support/Platform.h"

namespace test_support {

using namespace spi;

namespace {

using TQueryProc = void(WINAPI*)(DecodeTestRecord*);
using TResetProc = void(WINAPI*)();

// The caller names the signature, which nothing checks, and calls the result at once, so the
// plug-in must export `name` with exactly that type.
template <class Proc>
Proc Export(const TSPI& plugin, const char* name) {
  return reinterpret_cast<Proc>(
      reinterpret_cast<void (*)()>(GetProcAddress(plugin.Handle(), name)));
}

}  // namespace

void ExpectPixels(vcl::TBitmap& bitmap, const VtiImage& image, vcl::TColor channels) {
  ASSERT_EQ(bitmap.Width(), image.Width);
  ASSERT_EQ(bitmap.Height(), image.Height);
  // Every differing pixel is counted but only the first three are printed, so a wholly wrong image
  // does not flood the log.
  int wrong = 0;
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      if ((bitmap.Pixel(x, y) & channels) != (image.Color(x, y) & channels) && ++wrong <= 3)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") reads " << std::hex << bitmap.Pixel(x, y)
                      << ", expected " << image.Color(x, y);
  EXPECT_EQ(wrong, 0);
}

// ---- PluginSet ------------------------------------------------------------------------------

PluginSet::PluginSet() : set_(std::make_unique<TSPIs>(nullptr)) {}

PluginSet::~PluginSet() = default;

TInSPI& PluginSet::Add(const std::string& name) {
  const int before = set_->Count();
  set_->Search(PluginPath(name));
  // Exactly one more entry means that the new plug-in sits at index `before`.
  if (set_->Count() != before + 1) throw std::runtime_error("cannot load " + PluginPath(name));
  auto* plugin = dynamic_cast<TInSPI*>(set_->Items(before));
  if (plugin == nullptr) throw std::runtime_error(name + " is no input plug-in");
  Export<TResetProc>(*plugin, "DecodeTestReset")();
  plugins_[name] = plugin;
  return *plugin;
}

// The map holds plain pointers to wrappers that the set owns, so both are emptied together.
// Afterwards Record throws std::out_of_range for the old names and LiveHandles gives 0.
void PluginSet::Clear() {
  set_->Clear();
  plugins_.clear();
}

DecodeTestRecord PluginSet::Record(const std::string& name) const {
  DecodeTestRecord record{};
  Export<TQueryProc>(*plugins_.at(name), "DecodeTestQuery")(&record);
  return record;
}

int PluginSet::LiveHandles() const {
  int live = 0;
  for (const auto& [name, plugin] : plugins_) live += Record(name).liveHandles;
  return live;
}

// ---- Progress -------------------------------------------------------------------------------

std::ostream& operator<<(std::ostream& out, const ProgressEntry& entry) {
  return out << "{stage " << static_cast<int>(entry.Stage) << ", " << entry.Percent << "%, redraw "
             << entry.RedrawNow << ", R (" << entry.R.Left << ", " << entry.R.Top << ", "
             << entry.R.Right << ", " << entry.R.Bottom << "), \"" << entry.Msg << "\"}";
}

// The handler captures `this`, so the log must outlive the graphic that it is given to. The entry
// is stored before OnEvent runs, so an event whose handler throws is still in the log.
vcl::TProgressEvent ProgressLog::Handler() {
  return [this](vcl::TObject* sender, vcl::TProgressStage stage, std::uint8_t percent,
                bool redrawNow, const vcl::TRect& r, const vcl::String& msg) {
    Entries.push_back(ProgressEntry{sender, stage, percent, redrawNow, r, msg});
    if (OnEvent) OnEvent(Entries.back());
  };
}

std::vector<ProgressEntry> DecodingEvents(vcl::TObject* sender, int rows, int last) {
  std::vector<ProgressEntry> events;
  // Runs from 2 at row 0 to 99 at the last row: with 4 rows, y = 1 gives 24 + 2 = 26.
  for (int y = 0; y <= last; ++y)
    events.push_back({sender, vcl::psRunning, MulDiv(y, 97, rows) + 2, false, {}, ""});
  return events;
}

std::vector<ProgressEntry> LoadEvents(vcl::TObject* sender, const std::vector<Attempt>& attempts) {
  std::vector<ProgressEntry> events{
      {sender, vcl::psStarting, 0, false, {}, "Loading Graphic by Susie Plugin"},
      {sender, vcl::psRunning, 1, false, {}, "Seeking enabled Susie Plugins"}};
  for (const Attempt& attempt : attempts) {
    events.push_back({sender, vcl::psRunning, 1, false, {}, "Loading by [" + attempt.Plugin + "]"});
    // An attempt stopped at once keeps only the event for row 0.
    if (attempt.Rows >= 0)
      for (const ProgressEntry& entry :
           DecodingEvents(sender, attempt.Rows, attempt.StoppedAtOnce ? 0 : attempt.Rows))
        events.push_back(entry);
  }
  events.push_back({sender, vcl::psEnding, 100, true, {}, "Loaded Graphic by Susie Plugin"});
  return events;
}

// ---- DecodeTest -----------------------------------------------------------------------------

void DecodeTest::TearDown() {
  EXPECT_EQ(plugins_.LiveHandles(), 0) << "local-memory handles handed over and not freed";
  // The process-wide count is checked only where the platform can supply one.
  if (const std::optional<std::size_t> live = LiveLocalHandles()) {
    EXPECT_EQ(*live, 0u);
  }
}

String DecodeTest::AddFile(const std::string& name, const std::string& content) {
  return folder_.Write(name, content);
}

}  // namespace test_support
