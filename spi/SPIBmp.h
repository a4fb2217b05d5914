// Susie plug-in host, module SPIBmp: decoding a file or a stream by trying the loaded input
// plug-ins in turn (the decoding sources TInSPIAbleData, TInSPIAbleFromFile,
// TInSPIAbleFromStream), and the graphic classes that hold a decoded image: TSPIGraphic (the
// image exactly as a plug-in delivered it) and TSPIBitmap (a bitmap of the class library that
// loads through the plug-ins, the class registered for every plug-in extension).
//
// Ownership: a TSPIGraphic owns its decoding source, which owns the local-memory handles that
// the plug-in handed over, and the palette it built. The module's start-up and shut-down run
// through SPIBmpModule, which the program creates once before its plug-in set and keeps to the
// end (a static object in a static library might never be linked in).
#pragma once

#include "spi/SPIDecode.h"
#include "spi/SPIGraphic.h"
#include "spi/SPIs.h"
