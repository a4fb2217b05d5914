// Windows bitmap files (BMP) to and from TDibImage in one include: the reader
// (BmpRead.h) and the writer (BmpWrite.h).
#pragma once

#include "vcl/graphics/BmpRead.h"
#include "vcl/graphics/BmpWrite.h"
