/* A Susie input plug-in for the plug-in output fuzz target: it hands over whatever the input
 * says, as raw blocks, so the host's check of a plug-in's image meets every header and size.
 *
 * Input ("*.fuz"): "FUZ1", a mode byte, the information block's size (two bytes, little-endian),
 * that many bytes for the information block (fewer when the input ends), and the rest as the
 * pixel block. Mode bits: 1 no information handle, 2 no pixel handle, 4 a pixel handle of size
 * 0, 8 GetPicture fails after it has filled the handles and freed the blocks again. */
#include <stdint.h>
#include <string.h>

#include "tests/plugins/susie_abi.h"
#include "tests/plugins/susie_input.h"
#include "win32/Win32.h"

enum { kOk = 0, kUnknownFormat = 2, kBroken = 3 };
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

SUSIE_EXPORT int WINAPI GetPicture(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  SusieInput input;
  const uint8_t* bytes;
  size_t size, infoSize;
  uint8_t mode;
  int result = SusieReadInput(buf, len, flag, &input);
  (void)progress;
  (void)data;
  *pHBInfo = NULL;
  *pHBm = NULL;
  if (result != kOk) return result;
  bytes = input.bytes;
  size = input.size;
  if (size < 7 || memcmp(bytes, kMagic, sizeof kMagic) != 0) {
    SusieFreeInput(&input);
    return kUnknownFormat;
  }
  mode = bytes[4];
  infoSize = (size_t)(bytes[5] | bytes[6] << 8);
  if (infoSize > size - 7) infoSize = size - 7;
  if (!(mode & 1)) *pHBInfo = Block(bytes + 7, infoSize);
  if (mode & 4) {
    *pHBm = LocalAlloc(LMEM_MOVEABLE, 0);
  } else if (!(mode & 2)) {
    *pHBm = Block(bytes + 7 + infoSize, size - 7 - infoSize);
  }
  if (mode & 8) {
    /* A failure hands nothing over: the blocks go, their stale handles stay in the host's
     * variables, which the host must not free. */
    if (*pHBInfo != NULL) LocalFree(*pHBInfo);
    if (*pHBm != NULL) LocalFree(*pHBm);
    result = kBroken;
  }
  SusieFreeInput(&input);
  return result;
}
