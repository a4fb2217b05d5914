/* A Susie input plug-in for the plug-in output fuzz target: it hands over whatever the input
 * says, as raw blocks, so the host's check of a plug-in's image meets every header and size.
 *
 * Input ("*.fuz"): "FUZ1", a mode byte, the information block's size (two bytes, little-endian),
 * that many bytes for the information block (fewer when the input ends), and the rest as the
 * pixel block. Mode bits: 1 no information handle, 2 no pixel handle, 4 a pixel handle of size
 * 0, 8 GetPicture fails after it has filled the handles and freed the blocks again. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tests/plugins/susie_abi.h"
#include "win32/Win32.h"

enum { kOk = 0, kUnknownFormat = 2, kBroken = 3, kNoMemory = 4, kReadError = 6 };
static const char kMagic[4] = {'F', 'U', 'Z', '1'};

SUSIE_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
  static const char* const kTexts[] = {"00IN", "Velmora fuzz plug-in", "*.fuz", "Fuzz input"};
  if (infono < 0 || infono > 3) return 0;
  return SusieAnswer(kTexts[infono], buf, buflen);
}

SUSIE_EXPORT int WINAPI IsSupported(LPCSTR filename, DWORD_PTR dw) {
  (void)filename;
  return memcmp((const void*)dw, kMagic, sizeof kMagic) == 0;
}

SUSIE_EXPORT int WINAPI GetPictureInfo(LPCSTR buf, LONG len, UINT flag, PictureInfo* info) {
  (void)buf;
  (void)len;
  (void)flag;
  memset(info, 0, sizeof *info);
  return kOk;
}

static HLOCAL Block(const uint8_t* bytes, size_t size) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, size);
  void* target;
  if (handle == NULL || size == 0) return handle;
  target = LocalLock(handle);
  if (target == NULL) {
    LocalFree(handle);
    return NULL;
  }
  memcpy(target, bytes, size);
  LocalUnlock(handle);
  return handle;
}

/* Flag 1: the input in memory; otherwise a file name and the offset of the input in it. */
static uint8_t* ReadInput(LPCSTR buf, LONG len, UINT flag, size_t* size) {
  uint8_t* bytes;
  FILE* file;
  long end;
  if ((flag & 7) == 1) {
    if (len < 0) return NULL;
    bytes = (uint8_t*)malloc((size_t)len + 1);
    if (bytes != NULL) memcpy(bytes, buf, (size_t)len);
    *size = (size_t)len;
    return bytes;
  }
  file = fopen(buf, "rb");
  if (file == NULL) return NULL;
  if (fseek(file, 0, SEEK_END) != 0 || (end = ftell(file)) < len || fseek(file, len, SEEK_SET)) {
    fclose(file);
    return NULL;
  }
  *size = (size_t)(end - len);
  bytes = (uint8_t*)malloc(*size + 1);
  if (bytes != NULL && fread(bytes, 1, *size, file) != *size) {
    free(bytes);
    bytes = NULL;
  }
  fclose(file);
  return bytes;
}

SUSIE_EXPORT int WINAPI GetPicture(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  size_t size = 0, infoSize;
  uint8_t mode;
  uint8_t* input = ReadInput(buf, len, flag, &size);
  int result = kOk;
  (void)progress;
  (void)data;
  *pHBInfo = NULL;
  *pHBm = NULL;
  if (input == NULL) return kReadError;
  if (size < 7 || memcmp(input, kMagic, sizeof kMagic) != 0) {
    free(input);
    return kUnknownFormat;
  }
  mode = input[4];
  infoSize = (size_t)(input[5] | input[6] << 8);
  if (infoSize > size - 7) infoSize = size - 7;
  if (!(mode & 1)) *pHBInfo = Block(input + 7, infoSize);
  if (mode & 4) {
    *pHBm = LocalAlloc(LMEM_MOVEABLE, 0);
  } else if (!(mode & 2)) {
    *pHBm = Block(input + 7 + infoSize, size - 7 - infoSize);
  }
  if (mode & 8) {
    /* A failure hands nothing over: the blocks go, their stale handles stay in the host's
     * variables, which the host must not free. */
    if (*pHBInfo != NULL) LocalFree(*pHBInfo);
    if (*pHBm != NULL) LocalFree(*pHBm);
    result = kBroken;
  }
  free(input);
  return result;
}
