// JPEG over libjpeg-turbo. Its error handler must not return, so it jumps back into the
// C-style function that made the failing call (each sets its own jump target and holds no C++
// object); the C++ code around them raises once they have returned. A file that ends early is
// an error here, although the library would fill the missing rows with grey.
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE first.
#include <jerror.h>
#include <jpeglib.h>

#include "formats/FormatMessages.h"
#include "formats/LibraryCodecs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool truncated;
  char message[JMSG_LENGTH_MAX];
};

JpegError& ErrorOf(j_common_ptr info) { return *reinterpret_cast<JpegError*>(info->err); }

void OnError(j_common_ptr info) {
  JpegError& error = ErrorOf(info);
  (*info->err->format_message)(info, error.message);
  std::longjmp(error.jump, 1);
}

// Warnings pass, except the one for a file that ends before its last row.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    ErrorOf(info).truncated = true;
    std::longjmp(ErrorOf(info).jump, 1);
  }
}

struct JpegHeader {
  JDIMENSION width = 0;
  JDIMENSION height = 0;
  J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
};

bool ReadHeader(jpeg_decompress_struct* info, JpegError* error, const std::uint8_t* data,
                std::size_t size, JpegHeader* header) {
  if (setjmp(error->jump)) return false;
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  jpeg_read_header(info, TRUE);
  header->width = info->image_width;
  header->height = info->image_height;
  header->colorSpace = info->jpeg_color_space;
  return true;
}

// Rows top-down from `first`, `stride` bytes apart, as blue, green, red.
bool ReadRows(jpeg_decompress_struct* info, JpegError* error, JSAMPLE* first, std::size_t stride) {
  if (setjmp(error->jump)) return false;
  info->out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(info);
  if (info->output_components != 3) ERREXIT(info, JERR_CONVERSION_NOTIMPL);
  while (info->output_scanline < info->output_height) {
    JSAMPROW row = first + info->output_scanline * stride;
    jpeg_read_scanlines(info, &row, 1);
  }
  jpeg_finish_decompress(info);
  return true;
}

class Decompressor {
 public:
  Decompressor() {
    info_.err = jpeg_std_error(&error_.manager);
    error_.manager.error_exit = OnError;
    error_.manager.emit_message = OnMessage;
    error_.truncated = false;
    error_.message[0] = '\0';
    jpeg_create_decompress(&info_);  // only fails on a version mismatch
  }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  jpeg_decompress_struct* Info() { return &info_; }
  JpegError* Error() { return &error_; }
  [[noreturn]] void Fail() const {
    RaiseInvalid(ImageKind::kJpeg,
                 error_.truncated ? std::string(vcl::msg::kTruncated) : error_.message);
  }

 private:
  jpeg_decompress_struct info_{};
  JpegError error_{};
};

}  // namespace

void DecodeJpeg(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  Decompressor jpeg;
  if (size == 0) RaiseInvalid(ImageKind::kJpeg, vcl::msg::kTruncated);
  JpegHeader header;
  if (!ReadHeader(jpeg.Info(), jpeg.Error(), data, size, &header)) jpeg.Fail();
  if (header.colorSpace != JCS_GRAYSCALE && header.colorSpace != JCS_YCbCr &&
      header.colorSpace != JCS_RGB) {
    RaiseInvalid(ImageKind::kJpeg,
                 vcl::Format(msg::kColorModel, {static_cast<std::int64_t>(header.colorSpace)}));
  }
  PrepareBitmap(bitmap, ImageKind::kJpeg, header.width, header.height);
  if (header.width == 0 || header.height == 0) return;  // the library refuses those earlier
  if (!ReadRows(jpeg.Info(), jpeg.Error(), bitmap.ScanLine(0), bitmap.Image().Stride)) jpeg.Fail();
}

}  // namespace velmora::formats
