// The combination engine: one run over the rows of a table of coefficients
// and image files, summing each row's weighted grey levels in fixed point and
// turning the sums into a grey picture, by clamping or by a brightness
// stretch. It touches no window: it reads the table through a cell accessor,
// loads images through the two pictures it is given and reports progress
// through a callback.
#pragma once

#include <functional>

#include "combine/PixelIndices.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {

inline constexpr int kCoefficientColumn = 1;
inline constexpr int kFileColumn = 2;

// Text of cell (column, row), rows counted from 1; "" for a cell never written.
using CellAccessor = std::function<vcl::String(int column, int row)>;
// Called with (k, N) just before the file of row k is loaded.
using RowProgress = std::function<void(int row, int rowCount)>;

// What one run combines and where it writes. The pictures are the caller's and
// outlive the call.
struct CombineRequest {
  CellAccessor cells;
  int lastRow;  // the last row to consider, before trimming
  vcl::String constantText;
  bool stretch;               // brightness stretch instead of clamping
  vcl::TPicture& result;      // gets row 1's image, then the sums, then the result
  vcl::TPicture& loadBuffer;  // holds rows 2..N in turn, each replacing the one before
  RowProgress progress;
};

// N: lastRow lowered to the last row with both cells filled; row 1 ends the
// search. A run trims before anything can fail, so a caller that keeps the
// last row across runs, failed ones too, lowers it with this first.
int TrimmedLastRow(const CellAccessor& cells, int lastRow);

// Runs rows 1..N of the request and returns N. Precondition: both cells of
// row 1 are filled. On success `result` holds a bitmap of row 1's size whose
// pixels are greys g x 0x010101, 24 bits per pixel (32 when row 1's image had
// 32). Errors stop the run at once with their message: a text that is not a
// number (EConvertError), a file that cannot be loaded (the picture's
// errors), and EDivByZero when stretching sums that are all equal.
int CombineRows(const CombineRequest& request);

// The steps that the streaming engine (combine/StreamRows.h) takes as this
// one does.
namespace rows {
// Row `row`'s table for its image. The coefficient is converted only now,
// after the row's file has loaded and only for a row with pixels to combine.
IndexedContributions RowTable(const CellAccessor& cells, int row, RowPosition position,
                              const PixelIndices& image);
}  // namespace rows

}  // namespace velmora
