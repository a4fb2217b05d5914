/* The one header through which the code reaches the Win32 API.
 * On Windows it is the real API (ANSI and wide forms are called by their explicit names, so
 * UNICODE stays undefined); elsewhere it is the stand-in layer of win32/linux, which has the
 * same names, types and semantics for the part of the API that this program uses.
 * Usable from C (test plug-ins) and C++. */
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
// windows.h first: the other two build on its types.
// clang-format off
#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on
#else
#include "win32/linux/Win32Linux.h"
#endif
