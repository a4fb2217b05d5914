// Susie plug-in host, module SPIs: one wrapper object per loaded plug-in DLL
// (TSPI and its kinds, built by CreateSPI), and the plug-in set component
// TSPIs, which finds plug-in files, owns their wrappers for its whole life and
// registers the image formats of the input plug-ins with the picture registry.
// A wrapper holds one load reference of its DLL; TSPIs frees its wrappers.
#pragma once

#include "spi/SPISet.h"
#include "spi/SPIWrappers.h"
#include "spi/SusieInterface.h"
