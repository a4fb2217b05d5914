// The picture registry and TPicture: formats by extension, the dialog
// filter, loading by file name, the picture as a bitmap, saving.
#include <gtest/gtest.h>

#include "tests/support/BmpBuilder.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/graphics/GraphicMessages.h"

namespace {

using namespace test_support;
using vcl::TGraphicClass;
using vcl::TPicture;

// A bitmap class of the tests' own that reports progress while loading.
class TTestBitmap : public vcl::TBitmap {
  // Gives the class its own StaticClass(), so the registry and ClassType() can tell it from
  // TBitmap although it loads the same files.
  VCL_GRAPHIC_CLASS(TTestBitmap, vcl::TBitmap)
 public:
  void LoadFromFile(const vcl::String& fileName) override {
    // Raised before the base class reads the file, so only a handler attached before LoadFromFile
    // starts can see this message.
    Progress(this, vcl::psEnding, 100, true, vcl::TRect{}, "test load");
    vcl::TBitmap::LoadFromFile(fileName);
  }
};

// Puts the registry back as it was.
class RegistryGuard {
 public:
  // Holds the list by value; later registrations leave the saved entries as they were.
  RegistryGuard() : saved_(vcl::RegisteredFileFormats()) {}
  ~RegistryGuard() {
    // Emptying the registry first matters: an entry that a test replaced or added would otherwise
    // keep its place, and the old order would not come back.
    for (const auto& format : vcl::RegisteredFileFormats())
      TPicture::UnregisterGraphicClass(format.GraphicClass);
    // Registering in the saved order restores the positions, on which the filter text and the
    // built-in formats test depend.
    for (const auto& format : saved_)
      TPicture::RegisterFileFormat(format.Extension, format.Description, format.GraphicClass);
  }

 private:
  std::vector<vcl::TFileFormat> saved_;
};

// Lists extensions in registry order and in the case they were registered with, so a test can
// check position and spelling together.
std::vector<std::string> Extensions() {
  std::vector<std::string> out;
  for (const auto& format : vcl::RegisteredFileFormats()) out.push_back(format.Extension);
  return out;
}

TEST(PictureRegistry, BuiltInFormatsWithJapaneseDescriptions) {
  const auto formats = vcl::RegisteredFileFormats();
  // An assertion, since the loop below indexes formats by the size of the expected list.
  ASSERT_EQ(formats.size(), 4u);
  const std::vector<std::tuple<std::string, std::string, TGraphicClass>> expected = {
      {"bmp", "ビットマップ", vcl::TBitmap::StaticClass()},
      {"ico", "アイコン", vcl::TIcon::StaticClass()},
      {"wmf", "メタファイル", vcl::TMetafile::StaticClass()},
      {"emf", "拡張メタファイル", vcl::TMetafile::StaticClass()},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(formats[i].Extension, std::get<0>(expected[i]));
    EXPECT_EQ(formats[i].Description, std::get<1>(expected[i]));
    EXPECT_EQ(formats[i].GraphicClass, std::get<2>(expected[i]));
  }
}

TEST(PictureRegistry, FilterListsAllFirstThenEachFormatOfTheClass) {
  RegistryGuard guard;
  // The new format goes to the end, and because its class derives from TBitmap it must show up in
  // the filters for TGraphic and TBitmap as well as in its own.
  TPicture::RegisterFileFormat("xyz", "テスト", TTestBitmap::StaticClass());
  EXPECT_EQ(vcl::GraphicFilter(vcl::TGraphic::StaticClass()),
            "すべて (*.bmp;*.ico;*.wmf;*.emf;*.xyz)|*.bmp;*.ico;*.wmf;*.emf;*.xyz"
            "|ビットマップ (*.bmp)|*.bmp|アイコン (*.ico)|*.ico|メタファイル (*.wmf)|*.wmf"
            "|拡張メタファイル (*.emf)|*.emf|テスト (*.xyz)|*.xyz");
  EXPECT_EQ(vcl::GraphicFilter(vcl::TBitmap::StaticClass()),
            "すべて (*.bmp;*.xyz)|*.bmp;*.xyz|ビットマップ (*.bmp)|*.bmp|テスト (*.xyz)|*.xyz");
  // Matching goes from a class down to its descendants and not up: asking for the subclass leaves
  // out the plain "bmp" entry.
  EXPECT_EQ(vcl::GraphicFilter(TTestBitmap::StaticClass()),
            "すべて (*.xyz)|*.xyz|テスト (*.xyz)|*.xyz");
  EXPECT_EQ(
      vcl::GraphicFilter(vcl::TMetafile::StaticClass()),
      "すべて (*.wmf;*.emf)|*.wmf;*.emf|メタファイル (*.wmf)|*.wmf|拡張メタファイル (*.emf)|*.emf");
  // With its only format gone, the icon class gets an empty filter, not an "all" entry without
  // masks.
  TPicture::UnregisterGraphicClass(vcl::TIcon::StaticClass());
  EXPECT_EQ(vcl::GraphicFilter(vcl::TIcon::StaticClass()), "");
}

TEST(PictureRegistry, ExtensionsMatchInAnyCaseAndTheLatestRegistrationWins) {
  RegistryGuard guard;
  for (const char* ext : {"bmp", "BMP", "Bmp"})
    EXPECT_EQ(vcl::GraphicClassForExtension(ext), vcl::TBitmap::StaticClass());
  EXPECT_EQ(vcl::GraphicClassForExtension(""), nullptr);
  EXPECT_EQ(vcl::GraphicClassForExtension("png"), nullptr);

  // The key is compared without case, so "ICO" takes over slot 1 from "ico", but the new spelling
  // is what the list then shows.
  TPicture::RegisterFileFormat("ICO", "テスト", TTestBitmap::StaticClass());
  EXPECT_EQ(vcl::GraphicClassForExtension("ico"), TTestBitmap::StaticClass());
  // Replaced where it stood.
  EXPECT_EQ(Extensions(), (std::vector<std::string>{"bmp", "ICO", "wmf", "emf"}));
  TPicture::RegisterFileFormat(".png", "テスト", TTestBitmap::StaticClass());  // a dot is dropped
  EXPECT_EQ(vcl::GraphicClassForExtension("PNG"), TTestBitmap::StaticClass());

  // Unregistering removes every entry of the class; an extension it had
  // taken over is then absent.
  TPicture::UnregisterGraphicClass(TTestBitmap::StaticClass());
  EXPECT_EQ(Extensions(), (std::vector<std::string>{"bmp", "wmf", "emf"}));
  EXPECT_EQ(vcl::GraphicClassForExtension("ico"), nullptr);
  // Both "wmf" and "emf" belong to this class, so one call removes two entries.
  TPicture::UnregisterGraphicClass(vcl::TMetafile::StaticClass());
  EXPECT_EQ(Extensions(), (std::vector<std::string>{"bmp"}));
}

class PictureFiles : public testing::Test {
 protected:
  // Writes a valid 24-bit bitmap whatever the extension in the name, which lets a test load bitmap
  // data through a format such as "tst".
  std::string Bmp(const std::string& name, const Rows& rows) {
    const std::string path = dir_.File(name);
    WriteBytes(PathOf(path), Build(Uncompressed(24, rows)));
    return path;
  }
  // Stores the bytes unchanged, for files that are broken, of another kind or never meant to be
  // read.
  std::string Raw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = dir_.File(name);
    WriteBytes(PathOf(path), bytes);
    return path;
  }
  TempFolder dir_;
};

// Turns the outcome of a load into text that can be compared. Only vcl::Exception is caught; any
// other exception escapes and fails the test.
std::string ErrorOf(TPicture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const vcl::Exception& e) {
    return e.Message();
  }
  return "(loaded)";
}

TEST_F(PictureFiles, UnknownOrMissingExtensionsAreRefused) {
  TPicture picture;
  const std::string noExtension = Raw("plain", {1, 2, 3});
  EXPECT_EQ(ErrorOf(picture, Raw("image.png", {1})),
            vcl::Format(vcl::msg::kUnknownExtension, {"png"}));
  // A name without an extension is reported with an empty one. The empty path below gives the same
  // message, not a file error, so the extension is judged before the file is opened.
  EXPECT_EQ(ErrorOf(picture, noExtension), vcl::Format(vcl::msg::kUnknownExtension, {""}));
  EXPECT_EQ(ErrorOf(picture, ""), vcl::Format(vcl::msg::kUnknownExtension, {""}));
  EXPECT_EQ(picture.Graphic(), nullptr);
}

TEST_F(PictureFiles, LoadsByExtensionInAnyCaseAndSignalsTheChange) {
  TPicture picture;
  int changes = 0;
  picture.OnChange = [&](vcl::TObject* sender) {
    EXPECT_EQ(sender, &picture);
    ++changes;
  };
  // One row of two pixels: the width is 2, and Pixel(1, 0) is the second value. The whole load
  // counts as a single change.
  picture.LoadFromFile(Bmp("upper.BMP", {{0x123456, 0x654321}}));
  EXPECT_EQ(changes, 1);
  ASSERT_NE(picture.Bitmap(), nullptr);
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Bitmap()->Pixel(1, 0), 0x654321);
  // The graphic's own changes reach the picture's handler.
  picture.Bitmap()->SetSize(5, 5);
  EXPECT_EQ(changes, 2);
}

TEST_F(PictureFiles, FailedLoadKeepsThePreviousContent) {
  TPicture picture;
  picture.LoadFromFile(Bmp("good.bmp", {{0x0A0B0C}}));
  // Kept to show that a failed load leaves the very same object in place, not a restored copy;
  // pointers from Graphic() stay valid across the failure.
  vcl::TGraphic* before = picture.Graphic();
  int changes = 0;
  picture.OnChange = [&](vcl::TObject*) { ++changes; };
  // Loading can fail at different stages: a bitmap cut short, a file that doesn't exist (File only
  // forms the path), an unusable icon and an extension nobody registered.
  for (const std::string& path : {Raw("bad.bmp", {'B', 'M', 0}), dir_.File("missing.bmp"),
                                  Raw("bad.ico", {0, 0, 2, 0, 1, 0}), Raw("x.gif", {1})}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(picture.LoadFromFile(path), vcl::Exception);
    EXPECT_EQ(picture.Graphic(), before);
    EXPECT_EQ(picture.Bitmap()->Pixel(0, 0), 0x0A0B0C);
  }
  // A load that fails must not signal a change, not even one that is undone afterwards.
  EXPECT_EQ(changes, 0);
}

TEST_F(PictureFiles, MissingBitmapFileRaisesFileOpenError) {
  TPicture picture;
  const std::string path = dir_.File("missing.bmp");
  // "bmp" is registered, so the load gets as far as opening the file, and the message carries the
  // full path.
  EXPECT_EQ(ErrorOf(picture, path), vcl::Format(vcl::msg::kFOpenError, {path}));
}

TEST_F(PictureFiles, ProgressHandlerIsHandedToTheNewGraphic) {
  RegistryGuard guard;
  TPicture::RegisterFileFormat("tst", "テスト", TTestBitmap::StaticClass());
  TPicture picture;
  vcl::TObject* reported = nullptr;
  std::string message;
  // The graphic doesn't exist yet when this is set. The picture has to pass the handler to the
  // object it creates before that object starts loading, or the message is lost.
  picture.OnProgress = [&](vcl::TObject* sender, vcl::TProgressStage, std::uint8_t, bool,
                           const vcl::TRect&, const vcl::String& msg) {
    reported = sender;
    message = msg;
  };
  picture.LoadFromFile(Bmp("image.tst", {{1}}));
  // The sender is the new graphic, not the picture, and it is the same object the picture holds
  // once the load is done.
  EXPECT_EQ(reported, picture.Graphic());
  EXPECT_EQ(message, "test load");
  // A bitmap subclass is a bitmap: used directly.
  EXPECT_EQ(picture.Bitmap(), picture.Graphic());
  EXPECT_EQ(picture.Graphic()->ClassType(), TTestBitmap::StaticClass());
}

TEST_F(PictureFiles, BitmapReplacesOtherKindsByAnEmptyBitmap) {
  TPicture picture;
  // Asking an empty picture for its bitmap creates one of size 0 x 0, so the result isn't null;
  // use Graphic() to test for emptiness.
  vcl::TBitmap* fresh = picture.Bitmap();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Width(), 0);
  EXPECT_EQ(fresh->Height(), 0);

  const std::vector<std::uint8_t> icon = {0, 0, 1, 0, 1, 0,  16, 16, 0, 0, 1, 0, 32,
                                          0, 4, 0, 0, 0, 22, 0,  0,  0, 1, 2, 3, 4};
  picture.LoadFromFile(Raw("small.ico", icon));
  EXPECT_EQ(picture.Graphic()->ClassType(), vcl::TIcon::StaticClass());
  EXPECT_EQ(picture.Width(), 16);
  int changes = 0;
  picture.OnChange = [&](vcl::TObject*) { ++changes; };
  // This getter changes the picture: the icon is dropped for an empty bitmap and OnChange fires
  // once. The width goes from 16 to 0, and the icon's content is not converted.
  vcl::TBitmap* bitmap = picture.Bitmap();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(picture.Graphic(), bitmap);
  EXPECT_TRUE(bitmap->Empty());
  EXPECT_EQ(picture.Width(), 0);
}

TEST_F(PictureFiles, SavingAnEmptyPictureWritesNoFile) {
  TPicture picture;
  const std::string path = dir_.File("none.bmp");
  // Without a graphic the call returns quietly, neither raising an error nor creating the file.
  picture.SaveToFile(path);
  EXPECT_FALSE(TryReadBytes(PathOf(path)).has_value());

  picture.LoadFromFile(Bmp("source.bmp", {{0x112233, 0x445566}}));
  // The same path is used again, now with content, and a second picture reads it back to prove
  // that both pixels survive the round trip.
  picture.SaveToFile(path);
  TPicture again;
  again.LoadFromFile(path);
  EXPECT_EQ(PixelsOf(*again.Bitmap()), (Pixels{{0x112233, 0x445566}}));
}

TEST(Picture, SetGraphicStoresACopy) {
  auto bitmap = LoadBitmap(Build(Uncompressed(24, {{0x010203}})));
  TPicture picture;
  picture.SetGraphic(bitmap.get());
  ASSERT_NE(picture.Graphic(), nullptr);
  EXPECT_NE(picture.Graphic(), bitmap.get());
  // Changing the source after the call must not show in the picture, which still reads 0x010203.
  // The caller keeps ownership of the bitmap it passed.
  bitmap->SetPixel(0, 0, 0xFFFFFF);
  EXPECT_EQ(picture.Bitmap()->Pixel(0, 0), 0x010203);
  picture.SetGraphic(nullptr);
  // Checked through Graphic(), because Bitmap() would put a new empty bitmap into the picture.
  EXPECT_EQ(picture.Graphic(), nullptr);
}

}  // namespace
