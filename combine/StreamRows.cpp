#include "combine/StreamRows.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "combine/SumKernels.h"
#include "vcl/graphics/BmpCodec.h"
#include "vcl/graphics/DibLayout.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

// A strip's sums and its rows of every input stay within a core's
// second-level cache next to the result rows being written.
constexpr std::size_t kStripSumBytes = 128 * 1024;
constexpr std::size_t kStripInputBytes = 384 * 1024;
// Input rows per thread at least, unless the caller asks for a number of threads.
constexpr std::size_t kThreadInputBytes = 4 * 1024 * 1024;

struct Input {
  vcl::String file;
  vcl::bmp::BitmapLayout layout;
  IndexedContributions table{};
  int width = 0;  // the overlap with row 1's image
  int height = 0;
};

// What TPicture::LoadFromFile would read with the built-in bitmap class.
bool IsBitmapFile(const vcl::String& file) {
  vcl::String extension = vcl::ExtractFileExt(file);
  if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  return vcl::GraphicClassForExtension(extension) == vcl::TBitmap::StaticClass();
}

// As TGraphic::LoadFromFile opens it.
std::unique_ptr<vcl::TFileStream> OpenInput(const vcl::String& file) {
  return std::make_unique<vcl::TFileStream>(file, vcl::fmOpenRead | vcl::fmShareDenyNone);
}

// Whether every row up to the first that will fail can stream: a bitmap
// file without RLE, and row 1's with pixels. Nothing is reported here; the
// failing row's error comes in its turn.
bool CanStream(const CellAccessor& cells, int rowCount) {
  for (int row = 1; row <= rowCount; ++row) {
    const vcl::String file = cells(kFileColumn, row);
    if (!IsBitmapFile(file)) return false;
    vcl::bmp::BitmapLayout layout;
    try {
      const auto stream = OpenInput(file);
      layout = vcl::bmp::ReadBitmapLayout(*stream);
    } catch (const vcl::Exception&) {
      return true;
    }
    if (layout.Compressed) return false;
    if (row == 1 && (layout.Width <= 0 || layout.Height <= 0)) return false;
  }
  return true;
}

// One per processor, but a thread's start costs about as much as reading a few
// MiB: small images take fewer.
int DefaultThreads(const std::vector<Input>& inputs) {
  std::size_t bytes = 0;
  for (const Input& input : inputs) {
    bytes += input.layout.Stride * static_cast<std::size_t>(input.height);
  }
  const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp<std::size_t>(bytes / kThreadInputBytes, 1, processors));
}

PixelIndices IndicesOf(const Input& input) {
  return PixelIndices(input.layout.BitCount, input.layout.ColorTable, input.layout.Masks.Red,
                      input.width);
}

// One result line's inputs that go through the sums together: their lines
// with those of one step next to each other, and their tables side by side in
// the same order. Which inputs reach a line changes only where an image ends,
// so the order and the tables are made again only then.
class Sweep {
 public:
  explicit Sweep(std::size_t inputs) : decoded_(inputs), lines_(inputs) {}

  void Clear() { inputs_.clear(); }
  void Add(std::size_t input, PixelIndices::Line line) {
    inputs_.push_back(input);
    decoded_[inputs_.size() - 1] = line;
  }

  void Order(const std::vector<Input>& inputs) {
    if (inputs_ != orderedFor_) {
      orderedFor_ = inputs_;
      order_.resize(inputs_.size());
      for (std::size_t k = 0; k < order_.size(); ++k) order_[k] = k;
      std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return decoded_[a].Step < decoded_[b].Step;
      });
      tables_.resize(order_.size() * 256);
      for (std::size_t k = 0; k < order_.size(); ++k) {
        const IndexedContributions& table = inputs[inputs_[order_[k]]].table;
        std::copy(table.begin(), table.end(),
                  tables_.begin() + static_cast<std::ptrdiff_t>(256 * k));
      }
    }
    for (std::size_t k = 0; k < order_.size(); ++k) lines_[k] = decoded_[order_[k]];
  }

  const PixelIndices::Line* Lines() const { return lines_.data(); }
  const std::int32_t* Tables() const { return tables_.data(); }
  int Count() const { return static_cast<int>(order_.size()); }

 private:
  std::vector<std::size_t> inputs_;  // this line's, in row order
  std::vector<PixelIndices::Line> decoded_;
  std::vector<std::size_t> orderedFor_;
  std::vector<std::size_t> order_;  // positions in inputs_, by step
  std::vector<std::int32_t> tables_;
  std::vector<PixelIndices::Line> lines_;
};

// Where one strip's result rows are written: row i of the strip (0 its top)
// at top + step i.
struct StripRows {
  std::uint8_t* top;
  std::ptrdiff_t step;
  std::uint8_t* Row(int i) const { return top + step * i; }
};

class Pass {
 public:
  // The result's rows go to the rows of `bitmap` (stride bytes apart), or to
  // `sink` strip by strip when there is no bitmap.
  Pass(const std::vector<Input>& inputs, int threads, std::uint8_t* bitmap, std::size_t stride,
       ResultRows* sink)
      : inputs_(inputs),
        pixels_(bitmap),
        sink_(sink),
        stride_(stride),
        width_(inputs.front().width),
        height_(inputs.front().height),
        threads_(threads) {
    std::int64_t bound = 0;
    for (const Input& input : inputs) bound += kernels::LargestMagnitude(input.table);
    narrow_ = bound <= std::numeric_limits<std::int32_t>::max();
    const std::size_t sumBytes = narrow_ ? sizeof(std::int32_t) : sizeof(std::int64_t);
    std::size_t rowBytes = 0;
    for (const Input& input : inputs) rowBytes += input.layout.Stride;
    const std::size_t rows =
        std::min(kStripSumBytes / (sumBytes * static_cast<std::size_t>(width_)),
                 kStripInputBytes / rowBytes);
    stripRows_ =
        static_cast<int>(std::clamp<std::size_t>(rows, 1, static_cast<std::size_t>(height_)));
    strips_ = (height_ + stripRows_ - 1) / stripRows_;
  }

  // Every strip's sums to `finish(sums, rowCount, extremes, rows)`, the
  // strips spread over the threads; the first error of any thread is raised.
  // When `writes`, finish has written the strip's result rows to `rows`.
  template <class Finish>
  void Run(Finish finish, std::int64_t& lo, std::int64_t& hi, bool writes) {
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr error;
    std::mutex mutex;
    lo = std::numeric_limits<std::int64_t>::max();
    hi = std::numeric_limits<std::int64_t>::min();
    const auto work = [&] {
      std::int64_t low = std::numeric_limits<std::int64_t>::max();
      std::int64_t high = std::numeric_limits<std::int64_t>::min();
      try {
        if (narrow_) {
          Strips<std::int32_t>(next, stop, finish, low, high, writes);
        } else {
          Strips<std::int64_t>(next, stop, finish, low, high, writes);
        }
      } catch (...) {
        stop = true;
        const std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      lo = std::min(lo, low);
      hi = std::max(hi, high);
    };
    const int count = std::min(threads_, strips_);
    std::vector<std::thread> helpers;
    for (int i = 1; i < count; ++i) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (error) std::rethrow_exception(error);
  }

 private:
  template <class Sum, class Finish>
  void Strips(std::atomic<int>& next, const std::atomic<bool>& stop, Finish& finish,
              std::int64_t& lo, std::int64_t& hi, bool writes) {
    std::vector<std::unique_ptr<vcl::TFileStream>> streams;
    std::vector<PixelIndices> indices;
    for (const Input& input : inputs_) {
      streams.push_back(OpenInput(input.file));
      indices.push_back(IndicesOf(input));
    }
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const Input& input : inputs_) {
      blocks.emplace_back(input.layout.Stride * static_cast<std::size_t>(stripRows_));
    }
    std::vector<Sum> sums(static_cast<std::size_t>(width_) * static_cast<std::size_t>(stripRows_));
    // A sink's strip, bottom row first; the bytes that pad its rows stay 0
    // unless row 1's file gives them.
    std::vector<std::uint8_t> strip(
        sink_ != nullptr && writes ? stride_ * static_cast<std::size_t>(stripRows_) : 0);
    Sweep sweep(inputs_.size());
    // From the bottom of the image up: the order in which a bottom-up file
    // holds the rows, both the inputs and a sink's file.
    for (int taken = next++; taken < strips_ && !stop; taken = next++) {
      const int first = (strips_ - 1 - taken) * stripRows_;
      const int rows = std::min(stripRows_, height_ - first);
      StripRows out{nullptr, 0};  // none while the extremes are made
      if (writes && sink_ == nullptr) {
        out = {pixels_ + stride_ * static_cast<std::size_t>(first),
               static_cast<std::ptrdiff_t>(stride_)};
      } else if (writes) {
        out = {strip.data() + stride_ * static_cast<std::size_t>(rows - 1),
               -static_cast<std::ptrdiff_t>(stride_)};
      }
      for (std::size_t k = 0; k < inputs_.size(); ++k) {
        const int count = RowsOf(inputs_[k], first, rows);
        if (count <= 0) continue;
        vcl::bmp::ReadBitmapRows(*streams[k], inputs_[k].layout, first, count, blocks[k].data());
        if (k == 0 && writes) KeepPadding(inputs_[k], blocks[k].data(), count, out);
      }
      for (int i = 0; i < rows; ++i) {
        Sum* line = sums.data() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(i);
        // Inputs as wide as row 1's image go through the sums together; narrower ones after.
        sweep.Clear();
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
          const Input& input = inputs_[k];
          const int count = RowsOf(input, first, rows);
          if (i >= count || input.width != width_) continue;
          sweep.Add(k, indices[k].Decode(blocks[k].data() + input.layout.BlockRowOffset(count, i)));
        }
        sweep.Order(inputs_);
        kernels::AddLines<true>(line, sweep.Lines(), sweep.Tables(), sweep.Count(), width_);
        for (std::size_t k = 0; k < inputs_.size(); ++k) {
          const Input& input = inputs_[k];
          const int count = RowsOf(input, first, rows);
          if (i >= count || input.width == width_) continue;
          const auto pixels =
              indices[k].Decode(blocks[k].data() + input.layout.BlockRowOffset(count, i));
          kernels::ApplyLine<false>(line, pixels, input.width, input.table);
        }
      }
      finish(sums.data(), rows, lo, hi, out);
      if (sink_ != nullptr && writes) sink_->Put(first, rows, strip.data());
    }
  }

  // How many of a strip's rows an input has: fewer where its image ends.
  static int RowsOf(const Input& input, int first, int rows) {
    return std::min(rows, input.height - first);
  }

  // Row 1's image of 24 bits is the row-by-row engine's result store, which keeps the bytes
  // that pad its rows as the file has them; so does this result.
  void KeepPadding(const Input& row1, const std::uint8_t* block, int count,
                   const StripRows& out) const {
    const std::size_t used = static_cast<std::size_t>(width_) * 3;
    if (row1.layout.BitCount != 24 || used == stride_) return;
    for (int i = 0; i < count; ++i) {
      std::memcpy(out.Row(i) + used, block + row1.layout.BlockRowOffset(count, i) + used,
                  stride_ - used);
    }
  }

  const std::vector<Input>& inputs_;
  std::uint8_t* pixels_;
  ResultRows* sink_;
  std::size_t stride_;
  int width_;
  int height_;
  int threads_;
  bool narrow_ = true;
  int stripRows_ = 1;
  int strips_ = 0;
};

}  // namespace

std::optional<int> StreamRows(const CombineRequest& request, int threads, ResultRows* sink) {
  const CellAccessor& cells = request.cells;
  const int rowCount = TrimmedLastRow(cells, request.lastRow);
  if (!CanStream(cells, rowCount)) return std::nullopt;
  const std::int64_t constantUnits = ConstantUnits(ConstantValue(request.constantText));

  std::vector<Input> inputs;
  vcl::TDibImage shape;  // the result's, as CombineRows makes it: row 1's size, 24 or 32 bits
  for (int row = 1; row <= rowCount; ++row) {
    request.progress(row, rowCount);
    Input input;
    input.file = cells(kFileColumn, row);
    {
      const auto stream = OpenInput(input.file);
      input.layout = vcl::bmp::ReadBitmapLayout(*stream);
    }
    if (row == 1) {
      input.width = input.layout.Width;
      input.height = input.layout.Height;
      input.table = rows::RowTable(cells, 1, RowPosition::kFirst, IndicesOf(input));
      shape.Width = input.width;
      shape.Height = input.height;
      shape.BitCount = input.layout.BitCount == 32 ? 32 : 24;
      if (sink == nullptr) {
        vcl::TBitmap* store = request.result.Bitmap();
        store->SetSize(0, 0);
        store->SetPixelFormat(shape.BitCount == 32 ? vcl::pf32bit : vcl::pf24bit);
        store->SetSize(shape.Width, shape.Height);
      }
    } else {
      const Input& first = inputs.front();
      input.width = std::min(first.width, input.layout.Width);
      input.height = std::min(first.height, input.layout.Height);
      if (input.width <= 0 || input.height <= 0) continue;
      input.table = rows::RowTable(cells, row, RowPosition::kLater, IndicesOf(input));
    }
    inputs.push_back(std::move(input));
  }

  if (threads < 1) threads = DefaultThreads(inputs);
  const int width = shape.Width;
  const bool wide = shape.BitCount == 32;
  const std::optional<std::size_t> stride = vcl::dib::RowStride(shape.Width, shape.BitCount);
  if (!stride) throw std::bad_alloc();  // as the result bitmap of that size would
  shape.Stride = *stride;
  // Rows are written by the threads side by side: the image is unshared once, here.
  std::uint8_t* const pixels = sink == nullptr ? request.result.Bitmap()->ScanLine(0) : nullptr;
  Pass pass(inputs, threads, pixels, shape.Stride, sink);
  const auto write = [&](const auto level) {
    return
        [&, level](const auto* sums, int rows, std::int64_t&, std::int64_t&, const StripRows& out) {
          for (int i = 0; i < rows; ++i) {
            kernels::WriteRow(out.Row(i), wide,
                              sums + static_cast<std::size_t>(width) * static_cast<std::size_t>(i),
                              width, level);
          }
        };
  };
  std::int64_t lo = 0, hi = 0;
  if (!request.stretch) {
    if (sink != nullptr) sink->Begin(shape);
    pass.Run(write(kernels::ClampLevel{constantUnits}), lo, hi, true);
    return rowCount;
  }
  pass.Run(
      [width](const auto* sums, int rows, std::int64_t& low, std::int64_t& high, const StripRows&) {
        kernels::Extremes(sums, static_cast<std::size_t>(width) * static_cast<std::size_t>(rows),
                          low, high);
      },
      lo, hi, false);
  if (hi == lo) throw vcl::EDivByZero(vcl::msg::kDivByZero);
  if (sink != nullptr) sink->Begin(shape);
  pass.Run(write(kernels::StretchLevel(lo, hi)), lo, hi, true);
  return rowCount;
}

}  // namespace velmora
