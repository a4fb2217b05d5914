// TIFF over libtiff, on the file held in memory. libtiff returns its errors; its handlers only
// note the first message. The first image (directory) is read strip by strip or tile by tile,
// and each sample is taken as stored: grey (either polarity), palette and RGB with 1, 2, 4, 8
// or 16 bits per unsigned sample, interleaved or in planes, extra samples (alpha) ignored.
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "formats/FormatMessages.h"
#include "formats/LibraryCodecs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

struct TiffFile {
  const std::uint8_t* data = nullptr;           // reading
  std::vector<std::uint8_t>* output = nullptr;  // writing
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  char error[256] = {};
};

int OnError(TIFF*, void* user, const char* module, const char* format, va_list args) {
  auto* file = static_cast<TiffFile*>(user);
  if (file->error[0] == '\0') {
    char text[200];
    std::vsnprintf(text, sizeof text, format, args);
    std::snprintf(file->error, sizeof file->error, "%s: %s", module ? module : "TIFF", text);
  }
  return 1;  // handled: nothing goes to stderr
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t count) {
  auto* file = static_cast<TiffFile*>(handle);
  if (file->data == nullptr || count < 0) return 0;
  const std::uint64_t left = file->position < file->size ? file->size - file->position : 0;
  const std::uint64_t n = std::min<std::uint64_t>(left, static_cast<std::uint64_t>(count));
  std::memcpy(buffer, file->data + file->position, n);
  file->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t count) {
  auto* file = static_cast<TiffFile*>(handle);
  if (file->output == nullptr || count < 0) return 0;
  const std::uint64_t end = file->position + static_cast<std::uint64_t>(count);
  try {
    if (end > file->output->size()) file->output->resize(end);
  } catch (...) {
    return 0;
  }
  std::memcpy(file->output->data() + file->position, buffer, static_cast<std::size_t>(count));
  file->position = end;
  file->size = std::max(file->size, end);
  return count;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<TiffFile*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = file->size;
  file->position = base + offset;
  return file->position;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<TiffFile*>(handle)->size; }

class Tiff {
 public:
  Tiff(TiffFile& file, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr) throw vcl::EOutOfMemory(vcl::msg::kOutOfMemory);
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, &file);
    tiff_ = TIFFClientOpenExt("memory", mode, &file, ReadProc, WriteProc, SeekProc, CloseProc,
                              SizeProc, nullptr, nullptr, options);
    TIFFOpenOptionsFree(options);
  }
  ~Tiff() { Close(); }
  Tiff(const Tiff&) = delete;
  Tiff& operator=(const Tiff&) = delete;
  TIFF* Get() const { return tiff_; }
  void Close() {
    if (tiff_ != nullptr) TIFFClose(tiff_);
    tiff_ = nullptr;
  }

 private:
  TIFF* tiff_ = nullptr;
};

[[noreturn]] void Fail(const TiffFile& file) {
  RaiseInvalid(ImageKind::kTiff,
               file.error[0] != '\0' ? std::string(file.error) : std::string(vcl::msg::kTruncated));
}

// How the samples of the first directory are laid out and what they mean.
struct Layout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
  int colors = 0;                    // colour samples per pixel: 1 or 3
  const std::uint16_t* map[3] = {};  // palette: red, green, blue entries
};

Layout ReadLayout(TIFF* tiff, const TiffFile& file) {
  Layout layout;
  std::uint16_t format = SAMPLEFORMAT_UINT;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) ||
      !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) ||
      !TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
    Fail(file);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  switch (layout.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_PALETTE:
      layout.colors = 1;
      break;
    case PHOTOMETRIC_RGB:
      layout.colors = 3;
      break;
    default:
      RaiseInvalid(ImageKind::kTiff, vcl::Format(msg::kColorModel, {layout.photometric}));
  }
  const bool bitsKnown = layout.bits == 1 || layout.bits == 2 || layout.bits == 4 ||
                         layout.bits == 8 ||
                         (layout.bits == 16 && layout.photometric != PHOTOMETRIC_PALETTE);
  if (!bitsKnown || format != SAMPLEFORMAT_UINT)
    RaiseInvalid(ImageKind::kTiff, vcl::Format(msg::kSampleBits, {layout.bits}));
  if (layout.samples < layout.colors)
    RaiseInvalid(ImageKind::kTiff, vcl::Format(msg::kSampleCount, {layout.samples}));
  if (layout.photometric == PHOTOMETRIC_PALETTE &&
      !TIFFGetField(tiff, TIFFTAG_COLORMAP, &layout.map[0], &layout.map[1], &layout.map[2]))
    Fail(file);
  return layout;
}

// Interleaved samples come in one plane, all of a pixel's samples side by side; separate ones in
// a plane per colour sample, one sample a pixel.
int PlanesOf(const Layout& layout) {
  return layout.planar == PLANARCONFIG_CONTIG ? 1 : layout.colors;
}
std::uint64_t SamplesPerPlanePixel(const Layout& layout) {
  return layout.planar == PLANARCONFIG_CONTIG ? layout.samples : 1;
}

// Sample `index` of a row of packed samples (most significant bits first).
std::uint32_t SampleAt(const std::uint8_t* row, std::size_t index, int bits) {
  if (bits == 8) return row[index];
  if (bits == 16) {
    std::uint16_t value;
    std::memcpy(&value, row + 2 * index, 2);  // libtiff has put it in the machine's order
    return value;
  }
  const std::size_t bit = index * static_cast<std::size_t>(bits);
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

std::uint8_t Level(std::uint32_t sample, int bits) {
  if (bits == 16) return HighByte(static_cast<std::uint16_t>(sample));
  if (bits == 8) return static_cast<std::uint8_t>(sample);
  return static_cast<std::uint8_t>(sample * 255 / ((1u << bits) - 1));
}

// Converts `count` pixels starting at the given rows of each plane (one row for interleaved
// samples, one per colour sample for planes) into blue, green, red.
void ConvertPixels(const Layout& layout, const std::uint8_t* const planes[3], std::uint32_t count,
                   std::uint8_t* out) {
  const bool contig = layout.planar == PLANARCONFIG_CONTIG;
  for (std::uint32_t x = 0; x < count; ++x, out += 3) {
    std::uint32_t values[3] = {};
    for (int c = 0; c < layout.colors; ++c) {
      values[c] = contig ? SampleAt(planes[0], std::size_t(x) * layout.samples + c, layout.bits)
                         : SampleAt(planes[c], x, layout.bits);
    }
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
      for (int c = 0; c < 3; ++c) out[2 - c] = HighByte(layout.map[c][values[0]]);
    } else if (layout.colors == 3) {
      for (int c = 0; c < 3; ++c) out[2 - c] = Level(values[c], layout.bits);
    } else {
      std::uint8_t grey = Level(values[0], layout.bits);
      if (layout.photometric == PHOTOMETRIC_MINISWHITE)
        grey = static_cast<std::uint8_t>(255 - grey);
      out[0] = out[1] = out[2] = grey;
    }
  }
}

// Blocks of the image: strips (the full width, RowsPerStrip rows) or tiles.
struct Blocks {
  std::uint32_t width = 0, length = 0;  // pixels of one block
  std::uint32_t across = 1, down = 0;   // blocks per plane
  tmsize_t rowBytes = 0, bytes = 0;     // of one plane's block
  tmsize_t bufferBytes = 0;             // of one plane's block: its rows that can lie in the image
};

// What the blocks of all planes may take while one is decoded: as much as an image of the size
// limit needs with four 16-bit samples a pixel. A few bytes can claim thousands of samples a
// pixel or a tile far wider than the image; even its rows within the image would then take
// gigabytes.
std::uint64_t BlockByteLimit() { return static_cast<std::uint64_t>(PixelLimit()) * 8; }

Blocks BlocksOf(TIFF* tiff, const Layout& layout, const TiffFile& file) {
  Blocks blocks;
  if (TIFFIsTiled(tiff)) {
    if (!TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blocks.width) ||
        !TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blocks.length) || blocks.width == 0 ||
        blocks.length == 0)
      Fail(file);
    blocks.rowBytes = TIFFTileRowSize(tiff);
    blocks.bytes = TIFFTileSize(tiff);
    blocks.across = (layout.width + blocks.width - 1) / blocks.width;
  } else {
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    blocks.width = layout.width;
    blocks.length = std::min(std::max<std::uint32_t>(rowsPerStrip, 1), layout.height);
    blocks.rowBytes = TIFFScanlineSize(tiff);
    blocks.bytes = TIFFStripSize(tiff);
  }
  blocks.down = (layout.height + blocks.length - 1) / blocks.length;
  const std::uint32_t rowsInImage = std::min(blocks.length, layout.height);
  if (blocks.rowBytes <= 0 || blocks.bytes <= 0) Fail(file);
  const std::uint64_t rowBytes = static_cast<std::uint64_t>(blocks.rowBytes);
  const std::uint64_t rowsOfPlanes =
      std::uint64_t{std::max<std::uint32_t>(rowsInImage, 1)} * PlanesOf(layout);
  if (rowBytes > BlockByteLimit() / rowsOfPlanes)
    RaiseInvalid(ImageKind::kTiff,
                 vcl::Format(msg::kBlockTooLarge, {static_cast<std::int64_t>(rowBytes)}));
  // Every row of a block, as the layout counts it, must lie within what libtiff decodes.
  const std::uint64_t samplesPerRow = std::uint64_t{blocks.width} * SamplesPerPlanePixel(layout);
  const std::uint64_t needed = (samplesPerRow * layout.bits + 7) / 8;
  if (rowBytes < needed || static_cast<std::uint64_t>(blocks.bytes) < rowBytes * rowsInImage)
    Fail(file);
  blocks.bufferBytes = static_cast<tmsize_t>(rowBytes * rowsInImage);
  return blocks;
}

// Some decoders (CCITT fax on a bad code word) report a whole block decoded yet leave rows of it
// unwritten: the part of each row that is read is cleared first, so such rows come out as zero
// samples, never as what the heap held before. Only that part: a block may be far wider or
// longer than the image, and its other pages stay untouched.
void ClearReadPart(std::uint8_t* buffer, const Blocks& blocks, std::uint32_t rows,
                   std::size_t readBytes) {
  for (std::uint32_t r = 0; r < rows; ++r)
    std::memset(buffer + std::size_t(r) * std::size_t(blocks.rowBytes), 0, readBytes);
}

}  // namespace

void DecodeTiff(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  TiffFile file;
  file.data = data;
  file.size = size;
  Tiff tiff(file, "rm");  // "m": no memory mapping, every read through ReadProc
  if (tiff.Get() == nullptr) Fail(file);
  const Layout layout = ReadLayout(tiff.Get(), file);
  PrepareBitmap(bitmap, ImageKind::kTiff, layout.width, layout.height);
  const Blocks blocks = BlocksOf(tiff.Get(), layout, file);
  const int planes = PlanesOf(layout);
  // Only a block's rows within the image are decoded (libtiff stops at the size it is given).
  // Not cleared as a whole: a block that a small file cannot fill keeps its pages untouched
  // until libtiff fails; only the part of each row that is read is (ClearReadPart).
  std::vector<std::unique_ptr<std::uint8_t[]>> buffers;
  for (int p = 0; p < planes; ++p)
    buffers.emplace_back(new std::uint8_t[static_cast<std::size_t>(blocks.bufferBytes)]);
  // What is read of each row of a block: the block's own width, cut at the image's right edge.
  const std::uint64_t samplesPerPixel = SamplesPerPlanePixel(layout);
  const auto bytesFor = [&](std::uint32_t pixels) {
    return static_cast<std::size_t>((pixels * samplesPerPixel * layout.bits + 7) / 8);
  };
  const bool tiled = TIFFIsTiled(tiff.Get());
  const std::uint32_t blocksPerPlane = blocks.across * blocks.down;
  for (std::uint32_t down = 0; down < blocks.down; ++down) {
    const std::uint32_t top = down * blocks.length;
    const std::uint32_t rows = std::min(blocks.length, layout.height - top);
    for (std::uint32_t across = 0; across < blocks.across; ++across) {
      const std::uint32_t left = across * blocks.width;
      const std::uint32_t count = std::min(blocks.width, layout.width - left);
      const std::size_t readBytes = bytesFor(count);
      for (int p = 0; p < planes; ++p) {
        const std::uint32_t block =
            down * blocks.across + across + std::uint32_t(p) * blocksPerPlane;
        ClearReadPart(buffers[p].get(), blocks, rows, readBytes);
        const tmsize_t wanted = blocks.rowBytes * tmsize_t(rows);
        const tmsize_t got =
            tiled ? TIFFReadEncodedTile(tiff.Get(), block, buffers[p].get(), wanted)
                  : TIFFReadEncodedStrip(tiff.Get(), block, buffers[p].get(), wanted);
        if (got < 0 || got < wanted) Fail(file);
      }
      for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint8_t* rowStarts[3] = {};
        for (int p = 0; p < planes; ++p)
          rowStarts[p] = buffers[p].get() + std::size_t(r) * std::size_t(blocks.rowBytes);
        ConvertPixels(layout, rowStarts, count,
                      bitmap.ScanLine(static_cast<int>(top + r)) + std::size_t(left) * 3);
      }
    }
  }
}

std::vector<std::uint8_t> EncodeGreyTiff(int width, int height,
                                         const std::vector<std::uint8_t>& greys) {
  std::vector<std::uint8_t> output;
  TiffFile file;
  file.output = &output;
  Tiff tiff(file, "w");
  bool written = tiff.Get() != nullptr;
  if (written) {
    TIFF* t = tiff.Get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    for (int y = 0; y < height && written; ++y) {
      auto* row = const_cast<std::uint8_t*>(greys.data()) + std::size_t(y) * std::size_t(width);
      written = TIFFWriteScanline(t, row, static_cast<std::uint32_t>(y), 0) == 1;
    }
    written = written && TIFFWriteDirectory(t) == 1;
    tiff.Close();
  }
  if (!written) {
    if (file.error[0] == '\0') throw vcl::EOutOfMemory(vcl::msg::kOutOfMemory);
    RaiseInvalid(ImageKind::kTiff, file.error);
  }
  output.resize(static_cast<std::size_t>(file.size));
  return output;
}

}  // namespace velmora::formats
