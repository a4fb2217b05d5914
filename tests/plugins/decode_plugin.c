/* A decoding Susie plug-in for the test image format of decode_format.h, one behaviour per build
 * option (compile definition):
 *
 *   (none)                  decodes every depth of the format: rows bottom-up, a full colour
 *                           table as biClrUsed 0; reports progress (0, h) and after each row
 *                           (y + 1, h) and stops with 1 as soon as the callback answers non-zero;
 *                           no GetPreview
 *   DECODE_EXTENSIONS="..." mask list of format entry 2 (default "*.vti")
 *   DECODE_TOP_DOWN         hands the rows over top-down (negative biHeight)
 *   DECODE_PREVIEW          exports GetPreview: every second pixel of every second row
 *   DECODE_FAILS            accepts the data in IsSupported, then GetPicture fails with 2
 *   DECODE_ACCEPTS_ALL      IsSupported accepts any data (decoding still needs the format)
 *   DECODE_SCRIBBLES        writes into what it is given: IsSupported fills the first 16 bytes
 *                           of its block with 'S' and accepts; GetPictureInfo, GetPicture and
 *                           GetPreview do the same to memory input, or put 'S' over the first
 *                           character of a file name, and then fail
 *   DECODE_ZERO_DENOMINATOR progress calls (y, 0)
 *   DECODE_FAULT            GetPicture writes through a null pointer
 *   DECODE_TEXT_INFO        GetPictureInfo hands over a text-information handle
 *   DECODE_HOSTILE          spoils what GetPicture hands over as the file's quirk field says
 *   DECODE_HOSTILE_PREVIEW  exports GetPreview (as DECODE_PREVIEW) and spoils what it hands over
 *                           as the quirk field says; GetPicture's image stays whole
 *   DECODE_LAYOUTS          lays out the information block as the file's quirk field says
 *                           (DecodeLayout: V4 and V5 headers, colour masks)
 *   DECODE_WIDE             also exports the wide entry points GetPluginInfoW, IsSupportedW,
 *                           GetPictureInfoW, GetPictureW (and GetPreviewW beside GetPreview),
 *                           which name files in wchar_t and otherwise do what the ANSI ones do
 *   DECODE_WIDE_FAULT       as DECODE_WIDE, but IsSupportedW writes through a null pointer
 *
 * Every build exports DecodeTestQuery and DecodeTestReset (decode_format.h): what it was asked,
 * and how many of the local-memory handles it handed over are still valid. */
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/plugins/decode_format.h"
#include "tests/plugins/susie_abi.h"
#include "tests/plugins/susie_input.h"
#include "win32/Win32.h"

#ifndef DECODE_EXTENSIONS
#define DECODE_EXTENSIONS "*.vti"
#endif

#ifdef DECODE_HOSTILE_PREVIEW
#define DECODE_PREVIEW
#endif
#ifdef DECODE_WIDE_FAULT
#define DECODE_WIDE
#endif
#ifdef DECODE_SCRIBBLES
#define DECODE_ACCEPTS_ALL
#endif
#if defined(DECODE_HOSTILE) || defined(DECODE_HOSTILE_PREVIEW)
#define DECODE_SPOILS
#endif
/* Whether GetPicture and GetPreview spoil what they hand over. */
#ifdef DECODE_HOSTILE
#define SPOIL_PICTURE 1
#else
#define SPOIL_PICTURE 0
#endif
#ifdef DECODE_HOSTILE_PREVIEW
#define SPOIL_PREVIEW 1
#else
#define SPOIL_PREVIEW 0
#endif

/* Susie result codes used here. */
enum { kOk = 0, kAborted = 1, kUnknownFormat = 2, kBroken = 3, kNoMemory = 4 };

/* ---- What the plug-in was asked ------------------------------------------------------------ */
#define MAX_HANDED 256
static DecodeTestRecord gRecord;
static HLOCAL gHanded[MAX_HANDED];
static int gHandedCount;

static void CopyName(char* target, const char* name) {
  size_t length = name != NULL ? strlen(name) : 0;
  if (length > DECODE_NAME_SIZE - 1) length = DECODE_NAME_SIZE - 1;
  if (length > 0) memcpy(target, name, length);
  target[length] = '\0';
}

/* A freed handle's value may come back for a later block: each value is kept once. */
static HLOCAL HandOver(HLOCAL handle) {
  int i;
  for (i = 0; i < gHandedCount; ++i)
    if (gHanded[i] == handle) return handle;
  if (handle != NULL && gHandedCount < MAX_HANDED) gHanded[gHandedCount++] = handle;
  return handle;
}

SUSIE_EXPORT void WINAPI DecodeTestQuery(DecodeTestRecord* out) {
  int i;
  gRecord.liveHandles = 0;
  for (i = 0; i < gHandedCount; ++i)
    if (LocalFlags(gHanded[i]) != LMEM_INVALID_HANDLE) ++gRecord.liveHandles;
  *out = gRecord;
}

SUSIE_EXPORT void WINAPI DecodeTestReset(void) {
  memset(&gRecord, 0, sizeof gRecord);
  gHandedCount = 0;
}

/* ---- Reading the data ------------------------------------------------------------------------ */
static uint32_t U32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static uint16_t U16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

typedef struct {
  int32_t width, height;
  int bitCount;
  uint32_t colorCount;
  uint32_t quirk;
  const uint8_t* colors;
  const uint8_t* rows; /* top row first */
  size_t stride;
} Image;

static size_t Stride(int32_t width, int bitCount) {
  return (((size_t)width * (size_t)bitCount + 31) / 32) * 4;
}

static int ParseImage(const SusieInput* data, Image* image) {
  const uint8_t* p = data->bytes;
  size_t needed;
  if (data->size < DECODE_HEADER_SIZE || memcmp(p, DECODE_MAGIC, 4) != 0) return kUnknownFormat;
  image->width = (int32_t)U32(p + 4);
  image->height = (int32_t)U32(p + 8);
  image->bitCount = U16(p + 12);
  image->colorCount = U16(p + 14);
  image->quirk = U32(p + 16);
  if (image->width <= 0 || image->height <= 0 || image->width > 65536 || image->height > 65536)
    return kBroken;
  switch (image->bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return kBroken;
  }
  if (image->colorCount > 256) return kBroken;
  image->stride = Stride(image->width, image->bitCount);
  needed =
      DECODE_HEADER_SIZE + 4 * (size_t)image->colorCount + image->stride * (size_t)image->height;
  if (data->size < needed) return kBroken;
  image->colors = p + DECODE_HEADER_SIZE;
  image->rows = image->colors + 4 * (size_t)image->colorCount;
  return kOk;
}

/* ---- Pixels ---------------------------------------------------------------------------------- */
static uint32_t ReadPixel(const uint8_t* row, int32_t x, int bitCount) {
  switch (bitCount) {
    case 1:
      return (uint32_t)(row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (uint32_t)(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
    case 8:
      return row[x];
    case 16:
      return U16(row + 2 * (size_t)x);
    case 24:
      return (uint32_t)row[3 * (size_t)x] | (uint32_t)row[3 * (size_t)x + 1] << 8 |
             (uint32_t)row[3 * (size_t)x + 2] << 16;
    default:
      return U32(row + 4 * (size_t)x);
  }
}

static void WritePixel(uint8_t* row, int32_t x, int bitCount, uint32_t value) {
  int byte;
  switch (bitCount) {
    case 1:
      row[x / 8] = (uint8_t)(row[x / 8] | (value & 1) << (7 - x % 8));
      return;
    case 4:
      row[x / 2] = (uint8_t)(row[x / 2] | (value & 15) << (x % 2 == 0 ? 4 : 0));
      return;
    default:
      for (byte = 0; byte < bitCount / 8; ++byte)
        row[(size_t)x * (size_t)(bitCount / 8) + (size_t)byte] = (uint8_t)(value >> (8 * byte));
  }
}

/* ---- Handing the image over ------------------------------------------------------------------ */
static HLOCAL AllocCopy(const void* source, size_t sourceSize, size_t size) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE | LMEM_ZEROINIT, size);
  void* target;
  if (handle == NULL) return NULL;
  if (size == 0) return HandOver(handle);
  target = LocalLock(handle);
  if (target == NULL) {
    LocalFree(handle);
    return NULL;
  }
  memcpy(target, source, sourceSize < size ? sourceSize : size);
  LocalUnlock(handle);
  return HandOver(handle);
}

static void FreeHanded(HLOCAL* handle) {
  if (*handle != NULL) LocalFree(*handle);
  *handle = NULL;
}

static int Report(ProgressCallback progress, int num, int denom, DWORD_PTR data) {
  ++gRecord.progressCalls;
#ifdef DECODE_ZERO_DENOMINATOR
  (void)denom;
  return progress(num, 0, data);
#else
  return progress(num, denom, data);
#endif
}

#ifdef DECODE_SPOILS
static void SpoilHeader(uint32_t quirk, BITMAPINFOHEADER* header, size_t* infoSize,
                        size_t* bitsSize) {
  switch (quirk) {
    case kQuirkShortBits:
      *bitsSize -= 1;
      break;
    case kQuirkShortInfo:
      *infoSize = 36;
      break;
    case kQuirkNegativeWidth:
      header->biWidth = -header->biWidth;
      break;
    case kQuirkZeroWidth:
      header->biWidth = 0;
      break;
    case kQuirkHuge:
      header->biWidth = 1 << 20;
      header->biHeight = 1 << 20;
      break;
    case kQuirkBadDepth:
      header->biBitCount = 7;
      break;
    case kQuirkColorsBeyond:
      header->biClrUsed = 256;
      break;
    case kQuirkLongHeader:
      header->biSize = 108;
      break;
    case kQuirkCompressed:
      header->biCompression = BI_RLE8;
      break;
    case kQuirkMinHeight:
      header->biHeight = INT_MIN;
      break;
    case kQuirkTooManyColors:
      header->biClrUsed = 300;
      *infoSize = 40 + 4 * 300;
      break;
    case kQuirkZeroHeight:
      header->biHeight = 0;
      break;
    default:
      break;
  }
}

/* Success all the same: the host must take such a half or unlockable image as no image. */
static void SpoilHandles(uint32_t quirk, HLOCAL* pHBInfo, HLOCAL* pHBm) {
  if (quirk == kQuirkNoBits) FreeHanded(pHBm);
  if (quirk == kQuirkNoInfo) FreeHanded(pHBInfo);
  if (quirk == kQuirkUnlockable) {
    FreeHanded(pHBm);
    *pHBm = HandOver(LocalAlloc(LMEM_MOVEABLE, 0));
  }
}
#endif

#ifdef DECODE_LAYOUTS
/* Rows of BI_RGB pixels (blue, green, red, 0; or 5-5-5) to those under the masks of DecodeLayout.
 */
static void RecodeForMasks(uint8_t* bits, int32_t width, int32_t height, size_t stride,
                           int bitCount) {
  int32_t x, y;
  for (y = 0; y < height; ++y) {
    uint8_t* row = bits + (size_t)y * stride;
    for (x = 0; x < width; ++x) {
      if (bitCount == 32) {
        uint8_t* p = row + 4 * (size_t)x;
        const uint8_t blue = p[0];
        p[0] = p[2];
        p[2] = blue;
        p[3] = 255;
      } else {
        const uint32_t v = U16(row + 2 * (size_t)x);
        const uint32_t green = v >> 5 & 31;
        const uint32_t w = (v >> 10 & 31) << 11 | (green << 1 | green >> 4) << 5 | (v & 31);
        row[2 * x] = (uint8_t)w;
        row[2 * x + 1] = (uint8_t)(w >> 8);
      }
    }
  }
}

/* The information block of `header` and its colour table in `layout`; NULL without memory. */
static uint8_t* LaidOut(uint32_t layout, BITMAPINFOHEADER* header, const uint8_t* colors,
                        size_t colorBytes, size_t* infoSize) {
  const int v4 = layout == kLayoutV4 || layout == kLayoutV4Bitfields || layout == kLayoutBadMasks;
  const int v5 = layout == kLayoutV5 || layout == kLayoutV5Bitfields;
  const int masked = layout == kLayoutBitfields || layout == kLayoutV4Bitfields ||
                     layout == kLayoutV5Bitfields || layout == kLayoutBadMasks;
  const size_t headerSize = v5 ? 124 : v4 ? 108 : 40;
  uint32_t masks[4] = {0, 0, 0, 0};
  uint8_t* info;
  header->biSize = (DWORD)headerSize;
  if (masked) {
    header->biCompression = BI_BITFIELDS;
    masks[0] = header->biBitCount == 16 ? 0xF800 : 0xFF;
    masks[1] = header->biBitCount == 16 ? 0x07E0 : 0xFF00;
    masks[2] = header->biBitCount == 16 ? 0x001F : 0xFF0000;
    masks[3] = header->biBitCount == 32 && headerSize > 40 ? 0xFF000000u : 0;
    if (layout == kLayoutBadMasks) masks[1] |= masks[0];
  }
  *infoSize = headerSize + (masked ? 12 : 0) + colorBytes;
  info = (uint8_t*)calloc(1, *infoSize);
  if (info == NULL) return NULL;
  memcpy(info, header, sizeof *header);
  if (headerSize > 40) memcpy(info + 40, masks, sizeof masks); /* bV4RedMask .. bV4AlphaMask */
  if (masked) memcpy(info + headerSize, masks, 12);
  memcpy(info + *infoSize - colorBytes, colors, colorBytes);
  return info;
}
#endif

/* Builds the DIB of `image` scaled down by `step` (1: the whole image) and hands it over, spoilt as
 * the image's quirk says if `spoil` is set. */
static int HandImage(const Image* image, int32_t step, int spoil, HLOCAL* pHBInfo, HLOCAL* pHBm,
                     ProgressCallback progress, DWORD_PTR data) {
  const int32_t width = (image->width + step - 1) / step;
  const int32_t height = (image->height + step - 1) / step;
  const size_t stride = Stride(width, image->bitCount);
  size_t infoSize = sizeof(BITMAPINFOHEADER) + 4 * (size_t)image->colorCount;
  size_t bitsSize = stride * (size_t)height;
  uint8_t* info = (uint8_t*)calloc(1, infoSize + 4 * 300);
  uint8_t* bits = (uint8_t*)calloc(1, bitsSize + 1);
  BITMAPINFOHEADER header;
  int32_t y, x;
  int result = kOk;

  if (info == NULL || bits == NULL) {
    free(info);
    free(bits);
    return kNoMemory;
  }
  memset(&header, 0, sizeof header);
  header.biSize = sizeof header;
  header.biWidth = width;
#ifdef DECODE_TOP_DOWN
  header.biHeight = -height;
#else
  header.biHeight = height;
#endif
  header.biPlanes = 1;
  header.biBitCount = (WORD)image->bitCount;
  header.biCompression = BI_RGB;
  /* A full colour table goes as biClrUsed 0, as most decoders write it. */
  header.biClrUsed =
      image->bitCount <= 8 && image->colorCount == 1u << image->bitCount ? 0 : image->colorCount;
  memcpy(info + sizeof header, image->colors, 4 * (size_t)image->colorCount);

  if (progress != NULL && Report(progress, 0, height, data) != 0) result = kAborted;
  for (y = 0; y < height && result == kOk; ++y) {
    const uint8_t* source = image->rows + (size_t)(y * step) * image->stride;
#ifdef DECODE_TOP_DOWN
    uint8_t* target = bits + (size_t)y * stride;
#else
    uint8_t* target = bits + (size_t)(height - 1 - y) * stride;
#endif
    for (x = 0; x < width; ++x)
      WritePixel(target, x, image->bitCount, ReadPixel(source, x * step, image->bitCount));
    if (progress != NULL && Report(progress, y + 1, height, data) != 0) result = kAborted;
  }

  (void)spoil;
  if (result == kOk) {
#ifdef DECODE_SPOILS
    if (spoil) SpoilHeader(image->quirk, &header, &infoSize, &bitsSize);
#endif
    memcpy(info, &header, sizeof header);
#ifdef DECODE_LAYOUTS
    {
      uint8_t* laidOut = LaidOut(image->quirk, &header, info + sizeof header,
                                 4 * (size_t)image->colorCount, &infoSize);
      if (header.biCompression == BI_BITFIELDS)
        RecodeForMasks(bits, width, height, stride, image->bitCount);
      free(info);
      info = laidOut;
      if (info == NULL) {
        free(bits);
        return kNoMemory;
      }
    }
#endif
    *pHBInfo = AllocCopy(info, infoSize, infoSize);
    *pHBm = AllocCopy(bits, bitsSize, bitsSize);
    if (*pHBInfo == NULL || *pHBm == NULL) {
      FreeHanded(pHBInfo);
      FreeHanded(pHBm);
      result = kNoMemory;
    }
#ifdef DECODE_SPOILS
    else if (spoil) {
      SpoilHandles(image->quirk, pHBInfo, pHBm);
    }
#endif
  }
  free(info);
  free(bits);
  return result;
}

#if defined(DECODE_FAULT) || defined(DECODE_WIDE_FAULT)
/* Volatile, so that the compiler cannot see the fault coming. */
static volatile uintptr_t gNowhere = 0;
SUSIE_FAULTING static void Fault(void) { *(volatile int*)gNowhere = 1; }
#endif

#ifdef DECODE_SCRIBBLES
/* What some plug-ins do to their input (one puts back a container header in place); the data
 * is refused afterwards. */
static int Scribble(LPCSTR buf, LONG len, UINT flag) {
  if ((flag & 7) == 1)
    memset((char*)buf, 'S', len < 16 ? (size_t)(len < 0 ? 0 : len) : 16);
  else if (buf[0] != '\0')
    *(char*)buf = 'S';
  return kUnknownFormat;
}
#endif

/* The name of file input as the record keeps it: the ANSI name, or a wide one as UTF-8. */
static void CopyInputName(char* target, LPCSTR buf, const wchar_t* wideName, UINT flag) {
  if ((flag & 7) == 0 && wideName != NULL)
    SusieWideToUtf8(wideName, target, DECODE_NAME_SIZE);
  else
    CopyName(target, (flag & 7) == 0 ? buf : NULL);
}

/* GetPicture and GetPreview; `wideName` is the file's name for the wide entry points. */
static int Decode(LPCSTR buf, const wchar_t* wideName, LONG len, UINT flag, int32_t step, int spoil,
                  HLOCAL* pHBInfo, HLOCAL* pHBm, ProgressCallback progress, DWORD_PTR data) {
  SusieInput input;
  Image image;
  int result;
  *pHBInfo = NULL;
  *pHBm = NULL;
  CopyInputName(gRecord.lastName, buf, wideName, flag);
  gRecord.lastLen = len;
  gRecord.lastFlag = flag;
#ifdef DECODE_FAULT
  Fault();
#endif
#ifdef DECODE_SCRIBBLES
  return Scribble(buf, len, flag);
#endif
  result = SusieReadInputAs(buf, wideName, len, flag, &input);
  if (result != kOk) return result;
  result = ParseImage(&input, &image);
#ifdef DECODE_FAILS
  if (result == kOk) result = kUnknownFormat;
#endif
  if (result == kOk) result = HandImage(&image, step, spoil, pHBInfo, pHBm, progress, data);
  SusieFreeInput(&input);
  return result;
}

/* ---- Entry points ---------------------------------------------------------------------------- */
SUSIE_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
  switch (infono) {
    case 0:
      return SusieAnswer("00IN", buf, buflen);
    case 1:
      return SusieAnswer("Velmora test image decoder", buf, buflen);
    case 2:
      return SusieAnswer(DECODE_EXTENSIONS, buf, buflen);
    case 3:
      return SusieAnswer("Velmora test image", buf, buflen);
    default:
      return 0;
  }
}

static int Supports(DWORD_PTR dw) {
  const uint8_t* head = (const uint8_t*)dw;
  ++gRecord.supportedCalls;
  memcpy(gRecord.supportedHead, head, sizeof gRecord.supportedHead);
#ifdef DECODE_SCRIBBLES
  memset((uint8_t*)dw, 'S', 16);
#endif
#ifdef DECODE_ACCEPTS_ALL
  return 1;
#else
  return memcmp(head, DECODE_MAGIC, 4) == 0;
#endif
}

SUSIE_EXPORT int WINAPI IsSupported(LPCSTR filename, DWORD_PTR dw) {
  CopyName(gRecord.supportedName, filename);
  return Supports(dw);
}

static int PictureInfoOf(LPCSTR buf, const wchar_t* wideName, LONG len, UINT flag,
                         PictureInfo* info) {
  SusieInput input;
  Image image;
  int result;
  ++gRecord.infoCalls;
#ifdef DECODE_SCRIBBLES
  (void)input;
  (void)image;
  (void)info;
  (void)wideName;
  return Scribble(buf, len, flag);
#endif
  result = SusieReadInputAs(buf, wideName, len, flag, &input);
  if (result != kOk) return result;
  result = ParseImage(&input, &image);
  if (result == kOk) {
    info->left = 0;
    info->top = 0;
    info->width = image.width;
    info->height = image.height;
    info->x_density = 0;
    info->y_density = 0;
    info->colorDepth = (int16_t)image.bitCount;
#ifdef DECODE_TEXT_INFO
    {
      static const char kText[] = "Title: Velmora test image";
      info->hInfo = (uint32_t)(uintptr_t)AllocCopy(kText, sizeof kText, sizeof kText);
    }
#else
    info->hInfo = 0;
#endif
  }
  SusieFreeInput(&input);
  return result;
}

SUSIE_EXPORT int WINAPI GetPictureInfo(LPCSTR buf, LONG len, UINT flag, PictureInfo* info) {
  return PictureInfoOf(buf, NULL, len, flag, info);
}

SUSIE_EXPORT int WINAPI GetPicture(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  ++gRecord.pictureCalls;
  return Decode(buf, NULL, len, flag, 1, SPOIL_PICTURE, pHBInfo, pHBm, progress, data);
}

#ifdef DECODE_PREVIEW
SUSIE_EXPORT int WINAPI GetPreview(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  ++gRecord.previewCalls;
  return Decode(buf, NULL, len, flag, 2, SPOIL_PREVIEW, pHBInfo, pHBm, progress, data);
}
#endif

/* ---- Wide entry points: file names in wchar_t; memory input as for the ANSI ones ------------ */
#ifdef DECODE_WIDE
SUSIE_EXPORT int WINAPI GetPluginInfoW(int infono, wchar_t* buf, int buflen) {
  char text[256];
  int length = GetPluginInfo(infono, text, sizeof text);
  int i;
  if (length <= 0 || buflen <= 0) return 0;
  if (length > buflen - 1) length = buflen - 1;
  for (i = 0; i < length; ++i) buf[i] = (wchar_t)(unsigned char)text[i];
  buf[length] = 0;
  return length;
}

SUSIE_EXPORT int WINAPI IsSupportedW(const wchar_t* filename, DWORD_PTR dw) {
  ++gRecord.wideCalls;
#ifdef DECODE_WIDE_FAULT
  Fault();
#endif
  SusieWideToUtf8(filename, gRecord.supportedName, DECODE_NAME_SIZE);
  return Supports(dw);
}

SUSIE_EXPORT int WINAPI GetPictureInfoW(const wchar_t* buf, LONG len, UINT flag,
                                        PictureInfo* info) {
  ++gRecord.wideCalls;
  return PictureInfoOf((LPCSTR)buf, buf, len, flag, info);
}

SUSIE_EXPORT int WINAPI GetPictureW(const wchar_t* buf, LONG len, UINT flag, HLOCAL* pHBInfo,
                                    HLOCAL* pHBm, ProgressCallback progress, DWORD_PTR data) {
  ++gRecord.wideCalls;
  ++gRecord.pictureCalls;
  return Decode((LPCSTR)buf, buf, len, flag, 1, SPOIL_PICTURE, pHBInfo, pHBm, progress, data);
}

#ifdef DECODE_PREVIEW
SUSIE_EXPORT int WINAPI GetPreviewW(const wchar_t* buf, LONG len, UINT flag, HLOCAL* pHBInfo,
                                    HLOCAL* pHBm, ProgressCallback progress, DWORD_PTR data) {
  ++gRecord.wideCalls;
  ++gRecord.previewCalls;
  return Decode((LPCSTR)buf, buf, len, flag, 2, SPOIL_PREVIEW, pHBInfo, pHBm, progress, data);
}
#endif
#endif
