/*
 * Translates the controls' portable colours, cursors, key states and fonts into Win32 values.
 * TWindowData caches one background brush and frees its brush and font when it is destroyed,
 * whereas a font from CreateFontFor belongs to the caller. Font creation first settles the face
 * name, trying Japanese replacements only for a Shift-JIS font whose face is not installed.
 */
#include "vcl/window/WindowBackend_win.h"

#include <array>
#include <cwchar>

#include "vcl/rtl/TextConv.h"

namespace vcl {

TWindowData::~TWindowData() {
  if (font != nullptr) DeleteObject(font);
  if (brush != nullptr) DeleteObject(brush);
}

HBRUSH TWindowData::BrushFor(TColor color) {
  // Repeated requests for one colour return the same brush. A different colour deletes the old
  // brush first, so a handle returned earlier is good only until then.
  if (brush == nullptr || color != brushColor) {
    if (brush != nullptr) DeleteObject(brush);
    brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color)));
    brushColor = color;
  }
  return brush;
}

HCURSOR CursorHandle(TCursor cursor) {
  struct Shape {
    TCursor cursor;
    LPSTR id;
  };
  // The two splitter cursors share the system's sizing arrows, and crNone carries a null id to
  // tell it apart from a cursor that is not listed.
  static const std::array<Shape, 18> kShapes{{
      {crDefault, IDC_ARROW},
      {crArrow, IDC_ARROW},
      {crCross, IDC_CROSS},
      {crIBeam, IDC_IBEAM},
      {crSizeNESW, IDC_SIZENESW},
      {crSizeNS, IDC_SIZENS},
      {crSizeNWSE, IDC_SIZENWSE},
      {crSizeWE, IDC_SIZEWE},
      {crUpArrow, IDC_UPARROW},
      {crHourGlass, IDC_WAIT},
      {crHSplit, IDC_SIZEWE},
      {crVSplit, IDC_SIZENS},
      {crNo, IDC_NO},
      {crAppStart, IDC_APPSTARTING},
      {crHelp, IDC_HELP},
      {crHandPoint, IDC_HAND},
      {crSizeAll, IDC_SIZEALL},
      {crNone, nullptr},
  }};
  for (const Shape& shape : kShapes) {
    if (shape.cursor != cursor) continue;
    // A null cursor hides the pointer, which is what crNone asks for; a value missing from the
    // table falls through to the arrow below.
    if (shape.id == nullptr) return nullptr;
    return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(shape.id));
  }
  return LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
}

TShiftState KeyShiftState() {
  TShiftState shift = 0;
  // GetKeyState sets the high bit while the key is down, which makes the SHORT negative. The low
  // bit is the toggle state and must not count.
  if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

TShiftState MouseShiftState(WPARAM mouseKeys) {
  TShiftState shift = 0;
  if ((mouseKeys & MK_SHIFT) != 0) shift |= ssShift;
  if ((mouseKeys & MK_CONTROL) != 0) shift |= ssCtrl;
  if ((mouseKeys & MK_LBUTTON) != 0) shift |= ssLeft;
  if ((mouseKeys & MK_RBUTTON) != 0) shift |= ssRight;
  if ((mouseKeys & MK_MBUTTON) != 0) shift |= ssMiddle;
  // The key flags of a mouse message cover Shift, Ctrl and the buttons but not Alt, so Alt is
  // asked for separately.
  if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
  return shift;
}

namespace {

// Being called at all is the answer: EnumFontFamiliesExW calls this only for a font that matches
// the query, and found points to the caller's bool.
int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool FaceExists(const std::wstring& face, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  // The copy stops one short of the array, and the zeroed struct supplies the terminator; a longer
  // name is cut to 31 characters.
  wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExW(dc, &query, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

std::wstring DefaultGuiFace() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return font.lfFaceName;
}

}  // namespace

std::wstring ResolvedFaceName(const TFont& font) {
  const std::wstring face = Utf8ToWide(font.Name());
  // A font of another charset keeps its name without a check, leaving any substitution to GDI.
  if (font.Charset() != SHIFTJIS_CHARSET || FaceExists(face, SHIFTJIS_CHARSET)) return face;
  // Japanese text needs a Japanese face; these come with Japanese Windows.
  for (const wchar_t* fallback : {L"MS UI Gothic", L"Meiryo UI", L"Meiryo", L"Yu Gothic UI"}) {
    if (FaceExists(fallback, SHIFTJIS_CHARSET)) return fallback;
  }
  return DefaultGuiFace();
}

HFONT CreateFontFor(const TFont& font) {
  LOGFONTW logFont{};
  // The sign matters to GDI: a negative height measures the characters, a positive one the whole
  // line cell, and 0 takes a default size.
  logFont.lfHeight = font.Height();
  logFont.lfWeight = (font.Style() & fsBold) != 0 ? FW_BOLD : FW_NORMAL;
  logFont.lfItalic = (font.Style() & fsItalic) != 0;
  logFont.lfUnderline = (font.Style() & fsUnderline) != 0;
  logFont.lfStrikeOut = (font.Style() & fsStrikeOut) != 0;
  logFont.lfCharSet = font.Charset();
  logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logFont.lfQuality = DEFAULT_QUALITY;
  logFont.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // The resolved name is a temporary that lives to the end of this statement, long enough for the
  // copy.
  wcsncpy(logFont.lfFaceName, ResolvedFaceName(font).c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&logFont);
}

}  // namespace vcl
