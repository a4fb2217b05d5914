/* Linux stand-ins for the part of the Win32 API that this program uses: same names, types,
 * struct layouts and semantics as on 32-bit Windows, so the core compiles and behaves alike on
 * both. Included only through win32/Win32.h. Usable from C (test plug-ins) and C++.
 *
 * What differs from Windows, on purpose:
 * - Calling-convention macros (WINAPI, CALLBACK, ...) are empty.
 * - Paths use '/'. LoadLibraryA passes a name without '/' to dlopen's search; a relative path
 *   with '/' is made absolute (not resolving links) so that GetModuleFileNameA gives a full path.
 * - Local memory handles are always table handles (small integers >= 1), also for LMEM_FIXED:
 *   memory is reached through LocalLock only, never by using the handle as a pointer.
 * - GetSystemDirectoryA / GetWindowsDirectoryA report $VELMORA_SYSTEMDIR / $VELMORA_WINDOWSDIR,
 *   by default "/usr/lib" and "/usr"; a variable that is set but empty makes the call fail.
 * - The registry is an in-memory HKEY_CURRENT_USER that tests fill (Win32LinuxTesting.h).
 * - Shell and GDI calls are recorded for tests (Win32LinuxTesting.h); palettes are real objects.
 * - GetACP is 65001: texts are UTF-8. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define VELMORA_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define VELMORA_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* ---- Calling conventions and basic types ---------------------------------------------- */
#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define WINAPIV

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef unsigned char UCHAR;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef size_t SIZE_T;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef void* PVOID;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef INT* LPINT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef LONG LSTATUS;
typedef DWORD REGSAM;

typedef void* HANDLE;
typedef HANDLE HLOCAL;
typedef HANDLE HGLOBAL;
typedef void* HGDIOBJ;

/* Distinct pointer types per handle kind, as <windows.h> declares them under STRICT, so that
 * mixing kinds fails to compile here just as it does on Windows. */
#define VELMORA_DECLARE_HANDLE(name) \
  struct name##__ {                  \
    int unused;                      \
  };                                 \
  typedef struct name##__* name
VELMORA_DECLARE_HANDLE(HINSTANCE);
VELMORA_DECLARE_HANDLE(HWND);
VELMORA_DECLARE_HANDLE(HDC);
VELMORA_DECLARE_HANDLE(HPALETTE);
VELMORA_DECLARE_HANDLE(HKEY);
VELMORA_DECLARE_HANDLE(HDROP);
#undef VELMORA_DECLARE_HANDLE
typedef HINSTANCE HMODULE;
typedef HKEY* PHKEY;

typedef INT_PTR (*FARPROC)(void);

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* ---- Error codes ------------------------------------------------------------------------ */
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_MORE_DATA 234L

/* ---- Structures (layouts as on Windows; checked below) ------------------------------------ */
typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY, *PPALETTEENTRY;

typedef struct tagLOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE, *PLOGPALETTE;

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *LPRECT, *PRECT;

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *LPPOINT, *PPOINT;

VELMORA_STATIC_ASSERT(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
VELMORA_STATIC_ASSERT(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
VELMORA_STATIC_ASSERT(sizeof(BITMAPINFO) == 44, "BITMAPINFO is 44 bytes");
VELMORA_STATIC_ASSERT(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");
VELMORA_STATIC_ASSERT(offsetof(BITMAPFILEHEADER, bfOffBits) == 10, "bfOffBits at 10");
VELMORA_STATIC_ASSERT(sizeof(PALETTEENTRY) == 4, "PALETTEENTRY is 4 bytes");
VELMORA_STATIC_ASSERT(sizeof(LOGPALETTE) == 8, "LOGPALETTE is 8 bytes");
VELMORA_STATIC_ASSERT(sizeof(RECT) == 16, "RECT is 16 bytes");
VELMORA_STATIC_ASSERT(sizeof(POINT) == 8, "POINT is 8 bytes");

/* ---- Dynamic loading (Modules.cpp) ------------------------------------------------------ */
/* dlopen(RTLD_NOW | RTLD_LOCAL); 0 on failure. Each call holds one load reference. */
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
/* An export of the module itself (not of the libraries it depends on), by exact name;
 * NULL if absent, for a NULL or unknown module, and for ordinals. */
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
/* Drops one load reference; FALSE for a handle that holds none (never loaded, freed). */
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
/* Full path of the module (NULL: the running executable) into lpFilename; returns its length
 * without the NUL. A path that does not fit is cut to nSize characters WITHOUT a NUL and nSize
 * is returned, as on Windows XP and under Wine (Vista and later write nSize - 1 characters and a
 * NUL): use the returned length, not the terminator. 0 on failure (unknown module, nSize 0). */
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
/* NULL: the running executable. Otherwise a module already loaded under that name, or NULL.
 * Takes no load reference. */
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);

/* ---- Local memory (LocalMemory.cpp, shared by host and plug-ins) -------------------------- */
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_VALID_FLAGS 0x0F72
#define LMEM_INVALID_HANDLE 0x8000
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

/* NULL when out of memory. LMEM_MOVEABLE with 0 bytes gives a discarded block, which
 * LocalLock refuses, as on Windows. Flags other than LMEM_MOVEABLE and LMEM_ZEROINIT are
 * accepted and have no effect. */
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes);
/* Pointer to the block; moveable blocks count one more lock. NULL for a bad or discarded handle. */
LPVOID WINAPI LocalLock(HLOCAL hMem);
/* Moveable: one lock less; nonzero while still locked. 0 once unlocked, when not locked, for a
 * fixed block and for a bad handle. */
BOOL WINAPI LocalUnlock(HLOCAL hMem);
/* NULL on success (also for NULL), the handle itself on failure (bad handle, double free). A
 * locked block is freed all the same, as on Windows. */
HLOCAL WINAPI LocalFree(HLOCAL hMem);
/* Size in bytes; 0 for a bad or discarded handle. */
SIZE_T WINAPI LocalSize(HLOCAL hMem);
/* Lock count in LMEM_LOCKCOUNT, LMEM_DISCARDED; LMEM_INVALID_HANDLE for a bad handle. */
UINT WINAPI LocalFlags(HLOCAL hMem);

/* ---- Arithmetic and system (System.cpp) ------------------------------------------------- */
/* a * b / c with a 64-bit product, rounded half away from zero; -1 if c is 0 or the result
 * does not fit (Windows also gives -1 for INT_MIN). */
int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator);
/* As on Windows: the length without NUL when it fits, else the size needed including the NUL
 * (buffer left alone); 0 on failure. */
UINT WINAPI GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
UINT WINAPI GetACP(void);

/* ---- Registry, read only (Registry.cpp) ------------------------------------------------- */
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define KEY_QUERY_VALUE 0x0001
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019

/* Keys of HKEY_CURRENT_USER (or below an open key); names are case-insensitive, levels
 * separated by '\' (repeated and trailing separators are ignored; a leading one gives
 * ERROR_BAD_PATHNAME). A NULL or empty subkey gives hKey itself. ERROR_FILE_NOT_FOUND for a
 * missing key, ERROR_INVALID_HANDLE for a bad hKey. */
LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                             PHKEY phkResult);
/* As on Windows: with lpData NULL only the size; ERROR_MORE_DATA and the size needed when the
 * buffer is too small; string sizes include the NUL. NULL or "" names the default value. */
LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData);
LSTATUS WINAPI RegCloseKey(HKEY hKey);

/* ---- Shell (Shell.cpp; recorded) -------------------------------------------------------- */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOW 5

#define WM_DROPFILES 0x0233

/* Records the call and returns (HINSTANCE)42, a success value (> 32). */
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
/* iFile 0xFFFFFFFF: the number of names. lpszFile NULL: the length of name iFile without NUL.
 * Otherwise copies at most cch - 1 characters plus NUL and returns the number copied. 0 for a
 * bad handle or index. */
UINT WINAPI DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void WINAPI DragFinish(HDROP hDrop);

/* ---- GDI (Gdi.cpp; recorded, palettes are real objects) --------------------------------- */
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define SRCCOPY ((DWORD)0x00CC0020)
#define SRCPAINT ((DWORD)0x00EE0086)
#define SRCAND ((DWORD)0x008800C6)
#define SRCINVERT ((DWORD)0x00660046)
#define NOTSRCCOPY ((DWORD)0x00330008)
#define BLACKNESS ((DWORD)0x00000042)
#define WHITENESS ((DWORD)0x00FF0062)
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define GDI_ERROR (0xFFFFFFFFL)

/* NULL for a NULL block or a version other than 0x300. */
HPALETTE WINAPI CreatePalette(const LOGPALETTE* plpal);
/* TRUE when a palette was deleted; FALSE for an unknown object. */
BOOL WINAPI DeleteObject(HGDIOBJ ho);
/* Returns the palette selected before (the default palette at first); NULL for an unknown
 * palette. */
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
/* 0: a true-colour device maps no palette entries, as Windows answers on such a display. */
UINT WINAPI RealizePalette(HDC hdc);
/* Returns the previous mode (BLACKONWHITE at first); 0 for a mode outside 1..4. */
int WINAPI SetStretchBltMode(HDC hdc, int mode);
/* Records the call with a copy of the BITMAPINFO block and of the bits; returns the number of
 * source scan lines, 0 for a NULL block or bits. */
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc,
                         int ySrc, int SrcWidth, int SrcHeight, const void* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop);
/* pPalEntries NULL: the number of entries. Otherwise copies entries from iStart on, at most
 * cEntries, and returns how many; 0 for an unknown palette or iStart past the end. */
UINT WINAPI GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries,
                              LPPALETTEENTRY pPalEntries);

#ifdef __cplusplus
}
#endif
