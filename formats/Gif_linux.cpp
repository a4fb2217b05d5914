// GIF over giflib, on the file held in memory. giflib returns its errors. Only the first image
// is read, at its own size (its place on the logical screen is ignored); its pixels are the
// colours of the local colour table, else of the global one (an index beyond it is black).
#include <gif_lib.h>

#include <cstring>

#include "formats/FormatMessages.h"
#include "formats/LibraryCodecs.h"
#include "vcl/graphics/GraphicMessages.h"

namespace velmora::formats {
namespace {

// The read cursor giflib gets back through UserData. offset stays at or below size, so the
// subtraction in ReadInput cannot wrap.
struct GifInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t offset;
  bool truncated;
};

// Hands over what is left when giflib asks for more: with 10 bytes left and 16 wanted it copies
// 10, returns 10 and sets truncated. giflib takes the short count as a read error, and Fail then
// reports the cause from the flag.
int ReadInput(GifFileType* gif, GifByteType* out, int count) {
  auto* input = static_cast<GifInput*>(gif->UserData);
  const std::size_t left = input->size - input->offset;
  std::size_t n = count < 0 ? 0 : static_cast<std::size_t>(count);
  if (n > left) {
    input->truncated = true;
    n = left;
  }
  if (n > 0) std::memcpy(out, input->data + input->offset, n);
  input->offset += n;
  return static_cast<int>(n);
}

class GifFile {
 public:
  // Opened in the body, not in the initialiser list: openError_ is initialised after gif_, which
  // would wipe the code DGifOpen had stored. giflib keeps the address of input, so input must
  // outlive this object.
  explicit GifFile(GifInput& input) { gif_ = DGifOpen(&input, ReadInput, &openError_); }
  ~GifFile() {
    int ignored = 0;
    if (gif_ != nullptr) DGifCloseFile(gif_, &ignored);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;
  GifFileType* Get() const { return gif_; }
  // A failed open leaves no handle to ask, so the code comes from openError_ then.
  int Error() const { return gif_ != nullptr ? gif_->Error : openError_; }

 private:
  GifFileType* gif_ = nullptr;
  int openError_ = 0;
};

// Truncation goes first, since giflib's own text would only describe the failed read.
// GifErrorString returns null for a code it does not know.
[[noreturn]] void Fail(const GifFile& gif, const GifInput& input) {
  if (input.truncated) RaiseInvalid(ImageKind::kGif, vcl::msg::kTruncated);
  const char* text = GifErrorString(gif.Error());
  RaiseInvalid(ImageKind::kGif, text != nullptr ? text : "?");
}

// Rows in the order the file stores them: top-down, or the four passes of an interlaced image.
std::vector<int> RowOrder(int height, bool interlaced) {
  std::vector<int> order;
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // For a height of 10 the passes give 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. A start beyond
  // the height adds nothing, so each row occurs once for small images too.
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = starts[pass]; y < height; y += steps[pass]) order.push_back(y);
  return order;
}

void ReadImage(const GifFile& file, const GifInput& input, vcl::TBitmap& bitmap) {
  GifFileType* gif = file.Get();
  // Must come before the fields of gif->Image are used: this call fills in the size, the interlace
  // flag and the local colour table.
  if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(file, input);
  const int width = gif->Image.Width;
  const int height = gif->Image.Height;
  const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
  PrepareBitmap(bitmap, ImageKind::kGif, static_cast<std::uint64_t>(width),
                static_cast<std::uint64_t>(height));
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (const int y : RowOrder(height, gif->Image.Interlace)) {
    // giflib delivers lines in stored order, so each is read first and then placed at row y.
    if (width > 0 && DGifGetLine(gif, line.data(), width) == GIF_ERROR) Fail(file, input);
    std::uint8_t* out = bitmap.ScanLine(y);
    for (int x = 0; x < width; ++x, out += 3) {
      const int index = line[static_cast<std::size_t>(x)];
      if (map == nullptr || index >= map->ColorCount) {
        out[0] = out[1] = out[2] = 0;
        continue;
      }
      const GifColorType& color = map->Colors[index];
      out[0] = color.Blue;
      out[1] = color.Green;
      out[2] = color.Red;
    }
  }
}

}  // namespace

void DecodeGif(const std::uint8_t* data, std::size_t size, vcl::TBitmap& bitmap) {
  // Declared before file, so it is destroyed after it and the callback's pointer stays valid until
  // giflib has closed.
  GifInput input{data, size, 0, false};
  GifFile file(input);
  if (file.Get() == nullptr) Fail(file, input);
  // Skips records until the first image descriptor; the end record before that means there is no
  // image.
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(file.Get(), &type) == GIF_ERROR) Fail(file, input);
    if (type == IMAGE_DESC_RECORD_TYPE) return ReadImage(file, input, bitmap);
    if (type == TERMINATE_RECORD_TYPE) RaiseInvalid(ImageKind::kGif, msg::kNoImage);
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(file.Get(), &code, &block) == GIF_ERROR) Fail(file, input);
      // The data blocks of an extension have to be read to their end, marked by a null block,
      // before giflib can find the next record type.
      while (block != nullptr)
        if (DGifGetExtensionNext(file.Get(), &block) == GIF_ERROR) Fail(file, input);
    }
  }
}

}  // namespace velmora::formats
