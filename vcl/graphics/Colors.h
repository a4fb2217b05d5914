// Colour values of the class library and the system colours they can name.
#pragma once

#include <cstdint>

namespace vcl {

// Colour value: red in bits 0-7, green 8-15, blue 16-23. Values with the top
// bit set (0x80000000 | index) name system colours.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
// What a pixel read outside the image gives, as GDI's CLR_INVALID.
inline constexpr TColor clInvalidPixel = -1;
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);
inline constexpr TColor clHighlightText = static_cast<TColor>(0x8000000E);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012);
// A system colour resolved to its RGB value (GetSysColor on Windows, the
// classic Windows scheme elsewhere: Colors_win.cpp, Colors_linux.cpp);
// plain colours pass unchanged.
TColor ColorToRGB(TColor color);

}  // namespace vcl
