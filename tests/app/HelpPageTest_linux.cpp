// The help page app/help.htm, which the How-to-use button opens beside the
// executable: a self-contained UTF-8 page whose tags nest, that names the
// program's controls by their exact captions and quotes the messages a user
// can meet as the program words them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "spi/PluginGuard.h"
#include "spi/SPIBmp.h"
#include "vcl/graphics/GraphicMessages.h"
#include "vcl/rtl/SysUtils.h"

namespace {

std::string HelpPage() {
  std::ifstream in(VELMORA_SOURCE_DIR "/app/help.htm", std::ios::binary);
  EXPECT_TRUE(in) << "app/help.htm is missing";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing above U+10FFFF. Returns the offset of the first fault or -1.
long FirstUtf8Fault(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 1;
    char32_t code = lead;
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, code = lead & 0x07;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, code = lead & 0x0F;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, code = lead & 0x1F;
    } else if (lead >= 0x80) {
      return static_cast<long>(i);
    }
    if (i + static_cast<std::size_t>(length) > text.size()) return static_cast<long>(i);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return static_cast<long>(i);
      code = code << 6 | (next & 0x3F);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return static_cast<long>(i);
    i += static_cast<std::size_t>(length);
  }
  return -1;
}

TEST(HelpPage, IsUtf8AndSaysSo) {
  const std::string page = HelpPage();
  EXPECT_EQ(FirstUtf8Fault(page), -1);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  const std::size_t head = page.find("</head>");
  ASSERT_NE(head, std::string::npos);
  EXPECT_LT(page.find("<meta charset=\"utf-8\">"), head);
  EXPECT_EQ(page.find("\xEF\xBB\xBF"), std::string::npos) << "no byte-order mark";
}

// Every element that is opened is closed, in order; void elements stand alone.
TEST(HelpPage, TagsNest) {
  const std::string page = HelpPage();
  const std::set<std::string> voidElements{"meta", "br", "hr", "img", "link", "wbr"};
  std::vector<std::string> open;
  for (std::size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    if (page.compare(at, 4, "<!--") == 0) {
      at = page.find("-->", at);
      ASSERT_NE(at, std::string::npos) << "unclosed comment";
      continue;
    }
    if (page.compare(at, 2, "<!") == 0) continue;  // the doctype
    const bool closing = page[at + 1] == '/';
    const std::size_t nameStart = at + (closing ? 2 : 1);
    const std::size_t nameEnd = page.find_first_of(" \t\r\n>", nameStart);
    ASSERT_NE(nameEnd, std::string::npos);
    const std::string name = page.substr(nameStart, nameEnd - nameStart);
    ASSERT_FALSE(name.empty()) << "a bare '<' at offset " << at << " (write &lt;)";
    if (voidElements.count(name) != 0) continue;
    if (!closing) {
      open.push_back(name);
    } else {
      ASSERT_FALSE(open.empty()) << "</" << name << "> closes nothing";
      ASSERT_EQ(open.back(), name) << "</" << name << "> at offset " << at;
      open.pop_back();
    }
  }
  EXPECT_TRUE(open.empty()) << "<" << open.back() << "> is never closed";
}

// It opens from the disk with nothing to fetch and nothing to run.
TEST(HelpPage, IsSelfContained) {
  const std::string page = HelpPage();
  for (const char* absent : {"<script", " src=", "<link", "@import", "url(", "http:", "https:"})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  for (std::size_t at = page.find("href=\""); at != std::string::npos;
       at = page.find("href=\"", at + 1)) {
    EXPECT_EQ(page[at + 6], '#') << "a link out of the page at offset " << at;
    const std::size_t end = page.find('"', at + 6);
    const std::string anchor = page.substr(at + 7, end - at - 7);
    EXPECT_NE(page.find("id=\"" + anchor + "\""), std::string::npos) << "#" << anchor;
  }
}

// The texts a user sees on the screen, as the windows show them.
TEST(HelpPage, NamesTheControlsByTheirCaptions) {
  const std::string page = HelpPage();
  for (const char* caption : {"実行", "画像保存", "終了", "ﾊﾞｰｼﾞｮﾝ", "使い方", "明度調整", "定数項",
                              "　係　数", "フ ァ イ ル 名", "結果画像", "バージョン情報", "2/3枚"})
    EXPECT_NE(page.find(caption), std::string::npos) << caption;
}

// The messages of the table of errors, "…" standing for what the program
// fills in; a changed message makes the page out of date.
TEST(HelpPage, QuotesTheErrorMessagesAsTheProgramWordsThem) {
  const std::string page = HelpPage();
  for (const char* message :
       {vcl::msg::kInvalidFloat, vcl::msg::kUnknownExtension, vcl::msg::kFOpenError,
        vcl::msg::kFCreateError, vcl::msg::kDivByZero, vcl::msg::kInvalidBitmap,
        vcl::msg::kInvalidIcon, vcl::msg::kInvalidMetafile, vcl::msg::kBmpSignature,
        spi::msg::kCouldNotDecode, spi::msg::kPluginAccessViolation}) {
    std::string shown = message;
    for (std::size_t at = shown.find("%s"); at != std::string::npos; at = shown.find("%s", at))
      shown.replace(at, 2, "…");
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
  // A row with no file name: the extension is empty.
  EXPECT_NE(page.find(vcl::Format(vcl::msg::kUnknownExtension, {vcl::String()})),
            std::string::npos);
}

}  // namespace
