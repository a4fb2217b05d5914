/* The input of a test plug-in's GetPictureInfo, GetPicture or GetPreview: with Flag 1, Buf and Len
 * are the data in memory; otherwise Buf names a file and Len is the offset of the data in it,
 * which is read whole. Only the low bits of Flag name the input kind. C, as the plug-ins are. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "win32/Win32.h"

enum { SUSIE_READ_ERROR = 6 }; /* the Susie result code of a read failure */

typedef struct {
  const uint8_t* bytes;
  size_t size;
  uint8_t* owned; /* read from a file */
} SusieInput;

/* 0, or SUSIE_READ_ERROR with nothing to free. */
static inline int SusieReadInput(LPCSTR buf, LONG len, UINT flag, SusieInput* input) {
  FILE* file;
  long end;
  memset(input, 0, sizeof *input);
  if ((flag & 7) == 1) {
    if (len < 0) return SUSIE_READ_ERROR;
    input->bytes = (const uint8_t*)buf;
    input->size = (size_t)len;
    return 0;
  }
  file = fopen(buf, "rb");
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

static inline void SusieFreeInput(SusieInput* input) { free(input->owned); }
