/* A minimal plug-in for the loader tests: two exports, one of which hands out local memory
 * the way a decoding plug-in hands over an image. */
#include "win32/Win32.h"

int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
  static const char kind[] = "00IN";
  int i;
  if (infono != 0 || buflen < (int)sizeof kind) return 0;
  for (i = 0; i < (int)sizeof kind; ++i) buf[i] = kind[i];
  return (int)sizeof kind - 1;
}

/* A moveable block of `size` bytes, each set to `fill`; NULL when allocation fails. */
HLOCAL WINAPI ProbeAllocate(DWORD size, BYTE fill) {
  HLOCAL handle = LocalAlloc(LMEM_MOVEABLE, size);
  BYTE* bytes = (BYTE*)LocalLock(handle);
  DWORD i;
  if (!bytes) return handle;
  for (i = 0; i < size; ++i) bytes[i] = fill;
  LocalUnlock(handle);
  return handle;
}
