/* A Susie plug-in for the host's tests, one behaviour per build option (compile definition):
 *
 *   SPI_KIND="00AM"        API kind answered for information number 0 (default "00IN")
 *   SPI_NO_KIND            number 0 is not answered
 *   SPI_NO_GETPLUGININFO   GetPluginInfo is not exported
 *   SPI_ONLY_INFO          nothing but GetPluginInfo is exported
 *   SPI_NO_PICTURE         no GetPicture (GetPictureInfo, IsSupported stay)
 *   SPI_NO_PREVIEW         no GetPreview
 *   SPI_ARCHIVE            GetArchiveInfo, GetFileInfo and GetFile are exported
 *   SPI_NO_GETFILE         ... except GetFile
 *   SPI_FORMATS_<NAME>     the list of format entries (numbers 2k+2, 2k+3), see kFormats
 *   SPI_NO_NUL             number 1 fills all 256 bytes of the host's buffer, without a NUL
 *   SPI_NO_NUL_CUT         numbers 1 and 2 fill all 256 bytes without a NUL, such that the 255
 *                          bytes offered end inside a character: in Shift-JIS (Windows with
 *                          code page 932) number 1 is 128 x "ぁ" (82 9F), number 2 "x", 127 x
 *                          "ぁ" and the lead byte 82; in UTF-8 (Linux, Windows with code page
 *                          65001) number 1 is 128 x "é" (C3 A9), number 2 "x" and 85 x "あ"
 *   SPI_ENDLESS            every number from 2 on is answered
 *   SPI_LOG="name"         appends "name attach", "name info <n>", "name detach" lines to the
 *                          file named by the environment variable VELMORA_SPI_LOG
 *   SPI_FAULT_ACCESS       GetPluginInfo writes through a null pointer
 *   SPI_FAULT_DIVIDE       GetPluginInfo divides an integer by zero
 *   SPI_FAULT_ILLEGAL      GetPluginInfo runs an undefined instruction
 *   SPI_FPU                GetPluginInfo and GetPicture change the x87 control word and MXCSR
 *   SPI_ATTACH_FPU         its start-up and shut-down (DllMain; a shared object's constructor
 *                          and destructor) load the x87 control word 0x007F and MXCSR 0x7F80
 *   SPI_ATTACH_FAULT       its start-up writes through a null pointer
 *   SPI_DETACH_FAULT       its shut-down writes through a null pointer
 *   SPI_IMPORTS_DEP        (Windows) imports velmora_test_dep.dll (susie_dep.c), whose text
 *                          is the description, number 1
 *   SPI_LOADS_DEP          (Windows, with SPI_LOG) its start-up loads velmora_test_dep.dll by
 *                          its bare name, as some plug-ins load their helpers, and logs
 *                          "name dep loaded" or "name dep missing"
 *
 * The picture entry points echo their arguments so that tests see what the host passed:
 *   IsSupported     returns strlen(name) * 1000 + the first byte of the data block
 *   GetPictureInfo  fills left = len, top = flag, width = first byte of buf; returns len + 1
 *   GetPicture      stores len and flag as the two handles (not real memory: never free them)
 *                   and returns the progress callback's answer to (len, flag, data), -1 with
 *                   no callback; GetPreview the same plus 100.
 * With SPI_WIDE the wide entry points (names in wchar_t) are exported too: GetPluginInfoW writes
 * the texts of GetPluginInfo, the others echo as the ANSI ones plus 1000000, IsSupportedW with
 * wcslen(name), GetPictureInfoW with the first character of buf. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "tests/plugins/susie_abi.h"
#include "win32/Win32.h"

#ifndef SPI_KIND
#define SPI_KIND "00IN"
#endif

#ifdef SPI_LOG
static void LogEvent(const char* event, int number) {
  const char* path = getenv("VELMORA_SPI_LOG");
  FILE* log;
  if (path == NULL || *path == '\0') return;
  log = fopen(path, "a");
  if (log == NULL) return;
  if (number >= 0)
    fprintf(log, "%s %s %d\n", SPI_LOG, event, number);
  else
    fprintf(log, "%s %s\n", SPI_LOG, event);
  fclose(log);
}
#else
#define LogEvent(event, number) ((void)0)
#endif

/* Volatile, so that the compiler cannot see the fault coming. */
#if defined(SPI_FAULT_ACCESS) || defined(SPI_ATTACH_FAULT) || defined(SPI_DETACH_FAULT)
static volatile uintptr_t gNowhere = 0;
SUSIE_FAULTING static int Fault(void) {
  *(volatile int*)gNowhere = 1;
  return 0;
}
#elif defined(SPI_FAULT_DIVIDE)
static volatile int gNumerator = 7;
static volatile int gZero = 0;
SUSIE_FAULTING static int Fault(void) { return gNumerator / gZero; }
#elif defined(SPI_FAULT_ILLEGAL)
static int Fault(void) { __builtin_trap(); }
#endif

#if defined(SPI_FPU) || defined(SPI_ATTACH_FPU)
/* Loads the x87 control word and the SSE control and status register. */
static void LoadFpuControl(uint16_t x87, uint32_t mxcsr) {
  __asm__ volatile("fldcw %0" : : "m"(x87));
  __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}
#endif

#ifdef SPI_FPU
/* Round toward zero with every exception unmasked on the x87, round up on SSE. */
#define ChangeFpuControl() LoadFpuControl(0x0C60, 0x5F80)
#else
#define ChangeFpuControl() ((void)0)
#endif

/* ---- Start-up and shut-down ------------------------------------------------------------------ */
#if defined(SPI_LOG) || defined(SPI_ATTACH_FPU) || defined(SPI_ATTACH_FAULT) || \
    defined(SPI_DETACH_FAULT)
#ifdef SPI_ATTACH_FPU
/* 24-bit precision on the x87, round toward zero on SSE. */
#define LoadAttachFpuControl() LoadFpuControl(0x007F, 0x7F80)
#else
#define LoadAttachFpuControl() ((void)0)
#endif

static void OnAttach(void) {
  LogEvent("attach", -1);
#ifdef SPI_LOADS_DEP
  {
    HMODULE dep = LoadLibraryA("velmora_test_dep.dll");
    LogEvent(dep != NULL ? "dep loaded" : "dep missing", -1);
    if (dep != NULL) FreeLibrary(dep);
  }
#endif
  LoadAttachFpuControl();
#ifdef SPI_ATTACH_FAULT
  Fault();
#endif
}

static void OnDetach(void) {
  LogEvent("detach", -1);
  LoadAttachFpuControl();
#ifdef SPI_DETACH_FAULT
  Fault();
#endif
}

#ifdef _WIN32
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) OnAttach();
  if (reason == DLL_PROCESS_DETACH) OnDetach();
  return TRUE;
}
#else
__attribute__((constructor)) static void Attach(void) { OnAttach(); }
__attribute__((destructor)) static void Detach(void) { OnDetach(); }
#endif
#endif

#ifdef SPI_IMPORTS_DEP
__declspec(dllimport) const char* VelmoraTestDepText(void);
#endif

#ifdef SPI_NO_NUL_CUT
/* `count` copies of the character `bytes` (of `size` bytes) after `prefix`, then `suffix`. */
static void FillRepeated(LPSTR buf, const char* prefix, const char* bytes, int size, int count,
                         const char* suffix) {
  int i;
  strcpy(buf, prefix);
  buf += strlen(prefix);
  for (i = 0; i < count; ++i, buf += size) memcpy(buf, bytes, (size_t)size);
  memcpy(buf, suffix, strlen(suffix));
}

static int AnswerCut(int infono, LPSTR buf) {
  char text[257];
#ifdef _WIN32
  const int shiftJis = GetACP() == 932;
#else
  const int shiftJis = 0;
#endif
  if (shiftJis && infono == 1) FillRepeated(text, "", "\x82\x9F", 2, 128, "");
  if (shiftJis && infono == 2) FillRepeated(text, "x", "\x82\x9F", 2, 127, "\x82");
  if (!shiftJis && infono == 1) FillRepeated(text, "", "\xC3\xA9", 2, 128, "");
  if (!shiftJis && infono == 2) FillRepeated(text, "x", "\xE3\x81\x82", 3, 85, "");
  memcpy(buf, text, 256);
  return 256;
}
#endif

#ifndef SPI_NO_GETPLUGININFO
/* Format entries: mask list, description, ...; NULL ends the list (an odd count leaves the last
 * mask list without its description). */
static const char* const kFormats[] = {
#if defined(SPI_FORMATS_LETTERS)
    "*.a;*.b;*.c", "Letters", "*.d;", "Trailing semicolon", "*.e;;*.f", "Two semicolons",
    " raw",        "No dot",  "*.g",
#elif defined(SPI_FORMATS_JPG)
    "*.jpg", "JPEG",
#elif defined(SPI_FORMATS_BMP)
    "*.bmp", "Bitmap",
#elif defined(SPI_FORMATS_JPEG_JPG)
    "*.jpeg;*.jpg", "JPEG",
#elif defined(SPI_FORMATS_JPG_JPEG)
    "*.jpg;*.jpeg", "JPEG",
#else
    "*.tst", "Test image",
#endif
    NULL};

SUSIE_EXPORT int WINAPI GetPluginInfo(int infono, LPSTR buf, int buflen) {
  LogEvent("info", infono);
  ChangeFpuControl();
#if defined(SPI_FAULT_ACCESS) || defined(SPI_FAULT_DIVIDE) || defined(SPI_FAULT_ILLEGAL)
  if (infono == 0) return Fault();
#endif
  if (infono < 0) return 0;
#ifdef SPI_NO_NUL_CUT
  if (infono == 1 || infono == 2) return AnswerCut(infono, buf);
#endif
  if (infono == 0) {
#ifdef SPI_NO_KIND
    return 0;
#else
    return SusieAnswer(SPI_KIND, buf, buflen);
#endif
  }
  if (infono == 1) {
#if defined(SPI_IMPORTS_DEP)
    return SusieAnswer(VelmoraTestDepText(), buf, buflen);
#elif defined(SPI_NO_NUL)
    memset(buf, 'x', 256);
    return 256;
#else
    return SusieAnswer("Velmora test plug-in", buf, buflen);
#endif
  }
#ifdef SPI_ENDLESS
  (void)kFormats;
  return SusieAnswer(infono % 2 == 0 ? "*.end" : "Endless", buf, buflen);
#else
  {
    int index = 0;
    while (kFormats[index] != NULL && index < infono - 2) ++index;
    if (kFormats[index] == NULL) return 0;
    return SusieAnswer(kFormats[index], buf, buflen);
  }
#endif
}
#endif

#ifndef SPI_ONLY_INFO
SUSIE_EXPORT int WINAPI IsSupported(LPCSTR filename, DWORD_PTR dw) {
  return (int)strlen(filename) * 1000 + *(const unsigned char*)dw;
}

SUSIE_EXPORT int WINAPI GetPictureInfo(LPCSTR buf, LONG len, UINT flag, PictureInfo* info) {
  info->left = len;
  info->top = (int32_t)flag;
  info->width = (unsigned char)buf[0];
  return len + 1;
}

static int EchoPicture(LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                       ProgressCallback progress, DWORD_PTR data) {
  *pHBInfo = (HLOCAL)(uintptr_t)len;
  *pHBm = (HLOCAL)(uintptr_t)flag;
  ChangeFpuControl();
  return progress != NULL ? progress(len, (int)flag, data) : -1;
}

#ifndef SPI_NO_PICTURE
SUSIE_EXPORT int WINAPI GetPicture(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  (void)buf;
  return EchoPicture(len, flag, pHBInfo, pHBm, progress, data);
}
#endif

#ifndef SPI_NO_PREVIEW
SUSIE_EXPORT int WINAPI GetPreview(LPCSTR buf, LONG len, UINT flag, HLOCAL* pHBInfo, HLOCAL* pHBm,
                                   ProgressCallback progress, DWORD_PTR data) {
  (void)buf;
  return EchoPicture(len, flag, pHBInfo, pHBm, progress, data) + 100;
}
#endif

#ifdef SPI_WIDE
enum { kWide = 1000000 };

SUSIE_EXPORT int WINAPI GetPluginInfoW(int infono, wchar_t* buf, int buflen) {
  char text[256];
  int length = GetPluginInfo(infono, text, sizeof text);
  int i;
  if (length <= 0 || buflen <= 0) return length;
  if (length > buflen - 1) length = buflen - 1;
  for (i = 0; i < length; ++i) buf[i] = (wchar_t)(unsigned char)text[i];
  buf[length] = 0;
  return length;
}

SUSIE_EXPORT int WINAPI IsSupportedW(const wchar_t* filename, DWORD_PTR dw) {
  return kWide + (int)wcslen(filename) * 1000 + *(const unsigned char*)dw;
}

SUSIE_EXPORT int WINAPI GetPictureInfoW(const wchar_t* buf, LONG len, UINT flag,
                                        PictureInfo* info) {
  info->left = len;
  info->top = (int32_t)flag;
  info->width = (int32_t)buf[0];
  return kWide + len + 1;
}

SUSIE_EXPORT int WINAPI GetPictureW(const wchar_t* buf, LONG len, UINT flag, HLOCAL* pHBInfo,
                                    HLOCAL* pHBm, ProgressCallback progress, DWORD_PTR data) {
  (void)buf;
  return kWide + EchoPicture(len, flag, pHBInfo, pHBm, progress, data);
}

SUSIE_EXPORT int WINAPI GetPreviewW(const wchar_t* buf, LONG len, UINT flag, HLOCAL* pHBInfo,
                                    HLOCAL* pHBm, ProgressCallback progress, DWORD_PTR data) {
  (void)buf;
  return kWide + EchoPicture(len, flag, pHBInfo, pHBm, progress, data) + 100;
}
#endif

SUSIE_EXPORT int WINAPI ConfigurationDlg(HWND parent, int function) {
  (void)parent;
  (void)function;
  return 0;
}
#endif

#ifdef SPI_ARCHIVE
SUSIE_EXPORT int WINAPI GetArchiveInfo(LPCSTR buf, LONG len, UINT flag, HLOCAL* lphInf) {
  (void)buf;
  (void)len;
  (void)flag;
  (void)lphInf;
  return -1;
}

SUSIE_EXPORT int WINAPI GetFileInfo(LPCSTR buf, LONG len, LPCSTR filename, UINT flag,
                                    void* lpInfo) {
  (void)buf;
  (void)len;
  (void)filename;
  (void)flag;
  (void)lpInfo;
  return -1;
}

#ifndef SPI_NO_GETFILE
SUSIE_EXPORT int WINAPI GetFile(LPCSTR src, LONG len, LPSTR dest, UINT flag, void* progress,
                                LONG data) {
  (void)src;
  (void)len;
  (void)dest;
  (void)flag;
  (void)progress;
  (void)data;
  return -1;
}
#endif
#endif
