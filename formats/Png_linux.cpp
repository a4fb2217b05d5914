// PNG over libpng. libpng reports errors by longjmp, so every libpng call runs inside one of
// the C-style functions below: each sets its own jump target and holds no C++ object, so the
// jump skips no destructor. The C++ code around them raises once they have returned.
#include <png.h>

#include <cstdio>
#include <cstring>

#include "formats/LibraryCodecs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

// What the callbacks see: the input (reading) or the output (writing), and the first error.
struct PngIo {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
  bool truncated = false;
  std::vector<std::uint8_t>* output = nullptr;
  bool outOfMemory = false;
  char error[256] = {};
};

PngIo& IoOf(png_structp png) { return *static_cast<PngIo*>(png_get_error_ptr(png)); }

void OnError(png_structp png, png_const_charp text) {
  PngIo& io = IoOf(png);
  if (io.error[0] == '\0') std::snprintf(io.error, sizeof io.error, "%s", text);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadInput(png_structp png, png_bytep out, png_size_t count) {
  PngIo& io = IoOf(png);
  if (io.size - io.offset < count) {
    io.truncated = true;
    png_error(png, "truncated");
  }
  std::memcpy(out, io.data + io.offset, count);
  io.offset += count;
}

void WriteOutput(png_structp png, png_bytep bytes, png_size_t count) {
  PngIo& io = IoOf(png);
  try {
    io.output->insert(io.output->end(), bytes, bytes + count);
  } catch (...) {
    io.outOfMemory = true;
    png_error(png, "out of memory");
  }
}

void FlushOutput(png_structp) {}

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  png_size_t rowBytes = 0;
  int passes = 1;
};

// Reads up to the image data and sets the transformations to 8-bit blue, green, red.
bool ReadHeader(png_structp png, png_infop info, PngHeader* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const png_byte colorType = png_get_color_type(png, info);
  const png_byte bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (bitDepth == 16) png_set_strip_16(png);  // the high byte
  png_set_strip_alpha(png);                   // also the alpha that tRNS expands to
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

// Rows top-down from `first`, `stride` bytes apart (each pass of an interlaced image over all
// of them). The chunks after the image data are not read: they add nothing to the picture, and
// libpng would allocate whatever size a damaged one claims (2 GB, found by fuzzing).
bool ReadRows(png_structp png, png_uint_32 height, png_bytep first, png_size_t stride, int passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, first + y * stride, nullptr);
  return true;
}

bool WriteGrey(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
               png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

class ReadStruct {
 public:
  explicit ReadStruct(PngIo& io)
      : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning)),
        info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {
    if (info_ == nullptr) {
      png_destroy_read_struct(&png_, nullptr, nullptr);
      throw vcl::EOutOfMemory(vcl::msg::kOutOfMemory);
    }
    png_set_read_fn(png_, nullptr, ReadInput);
    // Ancillary chunks (text, profiles) that claim more are skipped, not allocated: a file of a
    // few bytes could otherwise have libpng reserve up to 2 GB for one; 1 MiB is plenty.
    png_set_chunk_malloc_max(png_, std::size_t{1} << 20);
  }
  ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
  ReadStruct(const ReadStruct&) = delete;
  ReadStruct& operator=(const ReadStruct&) = delete;
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

[[noreturn]] void Fail(const PngIo& io) {
  RaiseInvalid(ImageKind::kPng, io.truncated ? std::string(vcl::msg::kTruncated) : io.error);
}

}  // namespace

void DecodePng(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  PngIo io;
  io.data = data;
  io.size = size;
  ReadStruct read(io);
  PngHeader header;
  if (!ReadHeader(read.Png(), read.Info(), &header)) Fail(io);
  PrepareBitmap(bitmap, ImageKind::kPng, header.width, header.height);
  if (header.rowBytes != std::size_t{3} * header.width)
    RaiseInvalid(ImageKind::kPng, "unexpected row layout");
  if (!ReadRows(read.Png(), header.height, bitmap.ScanLine(0), bitmap.Image().Stride,
                header.passes))
    Fail(io);
}

std::vector<std::uint8_t> EncodeGreyPng(int width, int height,
                                        const std::vector<std::uint8_t>& greys) {
  std::vector<std::uint8_t> file;
  PngIo io;
  io.output = &file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_bytep> rows;
  bool written = false;
  if (info != nullptr) {
    png_set_write_fn(png, nullptr, WriteOutput, FlushOutput);
    for (int y = 0; y < height; ++y)
      rows.push_back(const_cast<png_bytep>(greys.data()) + std::size_t(y) * std::size_t(width));
    written = WriteGrey(png, info, static_cast<png_uint_32>(width),
                        static_cast<png_uint_32>(height), rows.data());
  }
  const bool created = info != nullptr;
  png_destroy_write_struct(&png, &info);
  if (!created || io.outOfMemory) throw vcl::EOutOfMemory(vcl::msg::kOutOfMemory);
  if (!written) RaiseInvalid(ImageKind::kPng, io.error);
  return file;
}

}  // namespace velmora::formats
