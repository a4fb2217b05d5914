/* The test image format of the decoding plug-ins (decode_plugin.c) and the record through which
 * the tests read what those plug-ins were asked. Usable from C (the plug-ins) and C++ (the tests,
 * which write such files).
 *
 * A file (or the data past a MacBinary header) is, little-endian throughout:
 *   offset  size  content
 *   0       4     magic "VTI1"
 *   4       4     width in pixels (int32)
 *   8       4     height in rows (int32)
 *   12      2     bits per pixel (1, 4, 8, 16, 24 or 32)
 *   14      2     number of colour-table entries that follow (handed over as biClrUsed)
 *   16      4     quirk: how the hostile build spoils what it hands over (DecodeQuirk)
 *   20      4 * n the colour table, RGBQUAD (blue, green, red, 0)
 *   ...           the rows, top row first, each padded to a multiple of 4 bytes */
#pragma once

#include <stdint.h>

#define DECODE_MAGIC "VTI1"
#define DECODE_HEADER_SIZE 20

/* What the hostile build (DECODE_HOSTILE) does to the blocks it hands over. */
enum DecodeQuirk {
  kQuirkNone = 0,
  kQuirkShortBits = 1,      /* pixel block one byte shorter than the header implies */
  kQuirkShortInfo = 2,      /* information block of 36 bytes */
  kQuirkNegativeWidth = 3,  /* biWidth = -width */
  kQuirkZeroWidth = 4,      /* biWidth = 0 */
  kQuirkHuge = 5,           /* 2^20 x 2^20 pixels in a small block */
  kQuirkBadDepth = 6,       /* biBitCount = 7 */
  kQuirkColorsBeyond = 7,   /* biClrUsed = 256, the block holding the file's few colours */
  kQuirkNoBits = 8,         /* success with the pixel handle 0 */
  kQuirkNoInfo = 9,         /* success with the information handle 0 */
  kQuirkUnlockable = 10,    /* the pixel handle is a discarded (zero-byte) moveable block */
  kQuirkLongHeader = 11,    /* biSize = 108 */
  kQuirkCompressed = 12,    /* biCompression = BI_RLE8 */
  kQuirkMinHeight = 13,     /* biHeight = -2^31 */
  kQuirkTooManyColors = 14, /* biClrUsed = 300 on a palette image, in a block that holds them */
  kQuirkZeroHeight = 15     /* biHeight = 0 */
};

/* How the layout build (DECODE_LAYOUTS) lays out the information block it hands over, as the
 * file's quirk field says. Under masks (BI_BITFIELDS) 32-bit pixels are the bytes red, green,
 * blue, 255 (masks 0xFF, 0xFF00, 0xFF0000, in a V4 or V5 header alpha 0xFF000000), 16-bit ones
 * 5-6-5; a header with masks is followed by the three mask words (in a 40-byte header's place, and
 * as one real plug-in writes them behind a V4 header), then by the colour table. */
enum DecodeLayout {
  kLayoutPlain = 0,       /* 40-byte header, BI_RGB */
  kLayoutV4 = 1,          /* 108-byte header (BITMAPV4HEADER), BI_RGB */
  kLayoutV5 = 2,          /* 124-byte header (BITMAPV5HEADER), BI_RGB */
  kLayoutBitfields = 3,   /* 40-byte header, BI_BITFIELDS */
  kLayoutV4Bitfields = 4, /* 108-byte header, BI_BITFIELDS */
  kLayoutV5Bitfields = 5, /* 124-byte header, BI_BITFIELDS */
  kLayoutBadMasks = 6     /* as kLayoutV4Bitfields, but the green mask overlaps the red one */
};

/* What a plug-in was asked since its last reset, read through its export DecodeTestQuery. */
#define DECODE_NAME_SIZE 300
typedef struct DecodeTestRecord {
  int32_t supportedCalls;
  int32_t infoCalls;
  int32_t pictureCalls;
  int32_t previewCalls;
  int32_t progressCalls;
  /* The name given to the last IsSupported and the first bytes of its block. */
  char supportedName[DECODE_NAME_SIZE];
  uint8_t supportedHead[8];
  /* Buf (as text when Flag is 0), Len and Flag of the last GetPicture or GetPreview. */
  char lastName[DECODE_NAME_SIZE];
  int32_t lastLen;
  uint32_t lastFlag;
  /* Local-memory handles handed over so far that are still valid. */
  int32_t liveHandles;
  /* Calls of the wide entry points (also counted above); their names are kept as UTF-8. */
  int32_t wideCalls;
} DecodeTestRecord;
