#include "combine/CombineRows.h"

#include <algorithm>

#include "combine/FixedPoint.h"
#include "combine/PixelIndices.h"
#include "combine/Sums.h"

namespace velmora {
namespace {

bool RowComplete(const CellAccessor& cells, int row) {
  return !cells(kCoefficientColumn, row).empty() && !cells(kFileColumn, row).empty();
}

// Row 1's image becomes the result: 24 bits per pixel, or 32 when it has 32.
// Its pixels are written only by the final pass, so a palette or 16-bit image
// is not converted pixel by pixel once its greys are summed: it is replaced
// by a 24-bit image of its size (the same greys a conversion would give).
void MakeResultStore(vcl::TBitmap& image) {
  const int bits = image.BitCount();
  if (bits == 24 || bits == 32) return;
  const int width = image.Width();
  const int height = image.Height();
  image.SetSize(0, 0);
  image.SetPixelFormat(vcl::pf24bit);
  image.SetSize(width, height);
}

}  // namespace

int TrimmedLastRow(const CellAccessor& cells, int lastRow) {
  int n = std::max(lastRow, 1);
  while (n > 1 && !RowComplete(cells, n)) --n;
  return n;
}

namespace rows {

IndexedContributions RowTable(const CellAccessor& cells, int row, RowPosition position,
                              const PixelIndices& image) {
  const long double coefficient = CoefficientValue(cells(kCoefficientColumn, row));
  return image.Index(RowContributions(coefficient, position));
}

}  // namespace rows

int CombineRows(const CombineRequest& request) {
  using rows::RowTable;
  const CellAccessor& cells = request.cells;
  const int rowCount = TrimmedLastRow(cells, request.lastRow);
  const std::int64_t constantUnits = ConstantUnits(ConstantValue(request.constantText));

  request.progress(1, rowCount);
  request.result.LoadFromFile(cells(kFileColumn, 1));
  vcl::TBitmap& store = *request.result.Bitmap();
  Sums sums(store.Width(), store.Height());
  if (sums.Width() > 0 && sums.Height() > 0) {
    PixelIndices first(store, sums.Width());
    sums.Start(first, RowTable(cells, 1, RowPosition::kFirst, first));
  }
  MakeResultStore(store);

  for (int row = 2; row <= rowCount; ++row) {
    request.progress(row, rowCount);
    // Only one input image in memory at a time: the previous one goes first.
    request.loadBuffer.SetGraphic(nullptr);
    request.loadBuffer.LoadFromFile(cells(kFileColumn, row));
    vcl::TBitmap& image = *request.loadBuffer.Bitmap();
    const int width = std::min(sums.Width(), image.Width());
    const int height = std::min(sums.Height(), image.Height());
    if (width <= 0 || height <= 0) continue;
    PixelIndices indices(image, width);
    sums.Add(indices, RowTable(cells, row, RowPosition::kLater, indices), width, height);
  }

  if (request.stretch) {
    sums.WriteStretched(store);
  } else {
    sums.WriteClamped(store, constantUnits);
  }
  return rowCount;
}

}  // namespace velmora
