/* The input of a test plug-in's GetPictureInfo, GetPicture or GetPreview: with Flag 1, Buf and Len
 * are the data in memory; otherwise Buf names a file and Len is the offset of the data in it,
 * which is read whole. Only the low bits of Flag name the input kind. The wide entry points name
 * the file in wchar_t (UTF-16 on Windows, UTF-32 on Linux). C, as the plug-ins are. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "win32/Win32.h"

enum { SUSIE_READ_ERROR = 6 }; /* the Susie result code of a read failure */

typedef struct {
  const uint8_t* bytes;
  size_t size;
  uint8_t* owned; /* read from a file */
} SusieInput;

/* A wide name as UTF-8 into `out` of `size` bytes, NUL-terminated (empty when it does not fit). */
static inline void SusieWideToUtf8(const wchar_t* name, char* out, size_t size) {
#ifdef _WIN32
  if (WideCharToMultiByte(CP_UTF8, 0, name, -1, out, (int)size, NULL, NULL) == 0) out[0] = '\0';
#else
  size_t used = 0;
  for (; *name != 0; ++name) {
    const uint32_t c = (uint32_t)*name;
    const size_t length = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    size_t k;
    if (used + length + 1 > size) {
      used = 0;
      break;
    }
    if (length == 1) {
      out[used++] = (char)c;
      continue;
    }
    out[used] = (char)((0xF00 >> length) | (c >> (6 * (length - 1))));
    for (k = 1; k < length; ++k)
      out[used + k] = (char)(0x80 | ((c >> (6 * (length - 1 - k))) & 0x3F));
    used += length;
  }
  out[used] = '\0';
#endif
}

/* The data of an open file from `len` on; the file is closed. */
static inline int SusieReadFile(FILE* file, LONG len, SusieInput* input) {
  long end;
  if (file == NULL) return SUSIE_READ_ERROR;
  if (fseek(file, 0, SEEK_END) != 0 || (end = ftell(file)) < len ||
      fseek(file, len, SEEK_SET) != 0) {
    fclose(file);
    return SUSIE_READ_ERROR;
  }
  input->size = (size_t)(end - len);
  input->owned = (uint8_t*)malloc(input->size + 1);
  if (input->owned == NULL || fread(input->owned, 1, input->size, file) != input->size) {
    free(input->owned);
    input->owned = NULL;
    fclose(file);
    return SUSIE_READ_ERROR;
  }
  fclose(file);
  input->bytes = input->owned;
  return 0;
}

/* 0, or SUSIE_READ_ERROR with nothing to free. A wide name (`wideName` not NULL) is used for file
 * input; memory input is Buf either way. */
static inline int SusieReadInputAs(LPCSTR buf, const wchar_t* wideName, LONG len, UINT flag,
                                   SusieInput* input) {
  memset(input, 0, sizeof *input);
  if ((flag & 7) == 1) {
    if (len < 0) return SUSIE_READ_ERROR;
    input->bytes = (const uint8_t*)buf;
    input->size = (size_t)len;
    return 0;
  }
  if (wideName == NULL) return SusieReadFile(fopen(buf, "rb"), len, input);
#ifdef _WIN32
  return SusieReadFile(_wfopen(wideName, L"rb"), len, input);
#else
  {
    char name[4096];
    SusieWideToUtf8(wideName, name, sizeof name);
    return SusieReadFile(fopen(name, "rb"), len, input);
  }
#endif
}

static inline int SusieReadInput(LPCSTR buf, LONG len, UINT flag, SusieInput* input) {
  return SusieReadInputAs(buf, NULL, len, flag, input);
}

static inline void SusieFreeInput(SusieInput* input) { free(input->owned); }
