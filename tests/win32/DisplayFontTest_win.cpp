// The test prefix as the program's windows need it: a window on the X display, and the
// Japanese UI fonts ("ＭＳ Ｐゴシック", "ＭＳ ゴシック") drawing Japanese text through their
// replacements.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "win32/Win32.h"

namespace {

constexpr COLORREF kBackground = RGB(12, 34, 56);

// A top-level window of a class of its own that erases itself in kBackground.
class Window {
 public:
  Window() : brush_(CreateSolidBrush(kBackground)) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = brush_;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    hwnd_ = CreateWindowExW(0, kClassName, L"Velmora", WS_POPUP, 10, 10, 320, 200, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  }
  ~Window() {
    if (hwnd_) DestroyWindow(hwnd_);
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    DeleteObject(brush_);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  HWND get() const { return hwnd_; }

 private:
  static constexpr const wchar_t* kClassName = L"VelmoraDisplayProbe";
  HBRUSH brush_;
  HWND hwnd_ = nullptr;
};

// Handles what is queued (the painting after showing) and returns.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// What the window paints can be read back from the screen: it really is on the X display
// (Wine's null driver would create it just the same, but show nothing).
TEST(Display, ShowsAWindowOnTheScreen) {
  Window window;
  ASSERT_NE(window.get(), nullptr);
  ShowWindow(window.get(), SW_SHOW);
  UpdateWindow(window.get());
  PumpMessages();
  GdiFlush();
  EXPECT_TRUE(IsWindowVisible(window.get()));

  RECT client{};
  ASSERT_TRUE(GetClientRect(window.get(), &client));
  POINT middle{client.right / 2, client.bottom / 2};
  ClientToScreen(window.get(), &middle);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, middle.x, middle.y), kBackground);
  ReleaseDC(nullptr, screen);
}

// Without the prefix's replacements Wine would fall back to some other font with Japanese
// glyphs; with them each face keeps its name and its pitch (MS Gothic has fixed pitch).
TEST(Display, JapaneseUiFontsComeFromTheirReplacements) {
  Window window;
  ASSERT_NE(window.get(), nullptr);
  HDC dc = GetDC(window.get());
  ASSERT_NE(dc, nullptr);
  struct Case {
    const wchar_t* face;
    bool fixedPitch;
    const char* name;
  };
  const std::wstring text = L"明度調整ゴシック";
  for (const Case c :
       {Case{L"ＭＳ Ｐゴシック", false, "MS PGothic"}, Case{L"ＭＳ ゴシック", true, "MS Gothic"}}) {
    SCOPED_TRACE(c.name);
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, c.face);
    ASSERT_NE(font, nullptr);
    HGDIOBJ previous = SelectObject(dc, font);

    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_TRUE(std::wstring(face) == c.face) << "replaced by another font";
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    // TMPF_FIXED_PITCH set means variable pitch.
    EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, c.fixedPitch);

    WORD glyphs[16] = {};
    ASSERT_EQ(GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs,
                               GGI_MARK_NONEXISTING_GLYPHS),
              text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      EXPECT_NE(glyphs[i], 0xFFFF) << "character " << i << " has no glyph";
    }
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  ReleaseDC(window.get(), dc);
}

}  // namespace
