/* What every Susie test plug-in shares with its host: the export macro, the mark of a faulting
 * function, GetPictureInfo's packed record and the progress callback GetPicture and GetPreview
 * call. C, as the plug-ins are. */
#pragma once

#include <stdint.h>
#include <string.h>

#include "win32/Win32.h"

#ifdef _WIN32
#define SUSIE_EXPORT __declspec(dllexport)
#else
#define SUSIE_EXPORT __attribute__((visibility("default")))
#endif

/* A function that faults on purpose: kept apart (not inlined) and out of the sanitizers' reach,
 * as the fault itself is what the host must survive. One spelling that gcc and clang both take. */
#define SUSIE_FAULTING __attribute__((no_sanitize("address", "undefined"), noinline))

#pragma pack(push, 1)
typedef struct {
  int32_t left, top, width, height;
  uint16_t x_density, y_density;
  int16_t colorDepth;
  uint32_t hInfo;
} PictureInfo;
#pragma pack(pop)

typedef int(WINAPI* ProgressCallback)(int num, int denom, DWORD_PTR data);

/* GetPluginInfo's answer: `text` into the host's buffer of `buflen` bytes, cut to fit with its
 * NUL; returns the length written. */
static inline int SusieAnswer(const char* text, LPSTR buf, int buflen) {
  int length = (int)strlen(text);
  if (buflen <= 0) return 0;
  if (length > buflen - 1) length = buflen - 1;
  memcpy(buf, text, (size_t)length);
  buf[length] = '\0';
  return length;
}
