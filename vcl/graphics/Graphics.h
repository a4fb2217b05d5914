// The imaging classes of the class library in one include: colours, fonts,
// canvases, TGraphic and its family (TBitmap, TIcon, TMetafile) and TPicture
// with the picture registry. Each has a header of its own, named after it.
//
// What a platform supplies for the imaging layer, each file named after the
// header it implements with _win or _linux appended:
//   Canvas_<platform>.cpp       TCanvas::Pixel and SetPixel on a device
//                               context (Canvas.h)
//   Colors_<platform>.cpp       ColorToRGB: the values of the system colours
//                               (Colors.h)
//   PixelMemory_<platform>.cpp  AllocatePixelMemory and FreePixelMemory, the
//                               blocks behind every image (PixelMemory.h)
// Everything else draws through the Win32 API, which the Linux build gets
// from the stand-ins in win32/linux.
#pragma once

#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Canvas.h"
#include "vcl/graphics/Colors.h"
#include "vcl/graphics/Font.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/graphics/Icon.h"
#include "vcl/graphics/Metafile.h"
#include "vcl/graphics/Picture.h"
#include "vcl/graphics/StoredFileGraphic.h"
