// The imaging classes of the class library in one include: colours, fonts,
// canvases, TGraphic and its family (TBitmap, TIcon, TMetafile) and TPicture
// with the picture registry. Each has a header of its own, named after it.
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
