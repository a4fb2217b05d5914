/*
 * Reads, writes and converts pixels of the supported depths through one common colour value with
 * red in the low byte. ReadRgb and WriteRgb translate between that value and the stored bytes,
 * using the channel helpers for 16 bits and the colour table for palette formats. Convert builds a
 * separate target with NewImage, picks a table if one is needed, then copies pixel by pixel, so
 * the source stays unchanged. Coordinates must already lie inside the image.
 */
#include "vcl/graphics/DibPixels.h"

#include <algorithm>
#include <bit>

#include "vcl/graphics/DibLayout.h"

namespace vcl::dib {

ChannelMasks MasksOf(const TDibImage& image) {
  return {image.RedMask, image.GreenMask, image.BlueMask};
}

namespace {

// Shifts out the trailing zeros, after which a solid run plus 1 shares no bit with the run: 0x07E0
// becomes 0x3F, and 0x3F & 0x40 is 0. A mask of 0x0A becomes 5, and 5 & 6 is 4, so it fails. A
// full 32-bit mask passes because the addition wraps to 0.
bool IsContiguous(std::uint32_t mask) {
  if (mask == 0) return true;
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

}  // namespace

bool AreValidMasks(const ChannelMasks& m, int bitCount) {
  // The shift is done in 64 bits because bitCount may be 32, which a 32-bit shift could not take.
  const std::uint64_t limit = (std::uint64_t{1} << bitCount) - 1;
  const std::uint32_t all = m.Red | m.Green | m.Blue;
  const bool disjoint = (m.Red & m.Green) == 0 && (m.Red & m.Blue) == 0 && (m.Green & m.Blue) == 0;
  return all != 0 && all <= limit && disjoint && IsContiguous(m.Red) && IsContiguous(m.Green) &&
         IsContiguous(m.Blue);
}

std::uint8_t ExpandChannel(std::uint32_t pixel, std::uint32_t mask) {
  // A zero mask has 32 trailing zeros, and shifting by 32 is undefined, so it must leave here; the
  // missing channel reads as 0.
  if (mask == 0) return 0;
  const int width = std::popcount(mask);
  const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  std::uint32_t widened = 0;
  int filled = 0;
  // Repeats the value until at least 8 bits are filled, so that full scale reaches 255. With 5
  // bits, 10101 becomes 1010110101, and dropping the 2 surplus bits gives 10101101, or 0xAD.
  while (filled < 8) {
    widened = widened << width | value;
    filled += width;
  }
  return static_cast<std::uint8_t>(widened >> (filled - 8));
}

std::uint32_t PackChannel(std::uint8_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int width = std::popcount(mask);
  // Narrowing keeps the top bits without rounding: 0xAD cut to 5 bits is 0x15, the value that
  // ExpandChannel widens to 0xAD. Reading and rewriting a channel of up to 8 bits therefore does
  // not change it.
  const std::uint32_t cut = width >= 8 ? std::uint32_t{value} << (width - 8) : value >> (8 - width);
  return (cut << std::countr_zero(mask)) & mask;
}

RGBQUAD QuadOf(std::uint32_t rgb) {
  RGBQUAD q{};
  q.rgbRed = static_cast<BYTE>(rgb & 0xFF);
  q.rgbGreen = static_cast<BYTE>(rgb >> 8 & 0xFF);
  q.rgbBlue = static_cast<BYTE>(rgb >> 16 & 0xFF);
  return q;
}

// The table must have at most 256 entries for the result to fit its type. An exact match ends the
// search early, and the strict comparison keeps the first of equally near entries.
std::uint8_t NearestIndex(const std::vector<RGBQUAD>& table, std::uint32_t rgb) {
  const int r = static_cast<int>(rgb & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb >> 16 & 0xFF);
  std::size_t best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (std::size_t i = 0; i < table.size() && bestDistance != 0; ++i) {
    const int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

// The height must not be negative, since it is converted to an unsigned size; a negative width
// makes value() throw. Row padding is part of the allocation.
TDibImage NewImage(int width, int height, int bitCount, ChannelMasks masks,
                   std::vector<RGBQUAD> table, PixelFill fill) {
  TDibImage image;
  image.Width = width;
  image.Height = height;
  image.BitCount = bitCount;
  // ReadRgb and WriteRgb use a fixed byte order at 32 bits and do not look at the masks, so other
  // masks would misdescribe the data.
  if (bitCount == 32) masks = kMasks888;
  if (bitCount == 16 || bitCount == 32) {
    image.RedMask = masks.Red;
    image.GreenMask = masks.Green;
    image.BlueMask = masks.Blue;
  }
  if (IsPaletteFormat(bitCount)) image.ColorTable = std::move(table);
  image.Stride = RowStride(width, bitCount).value();
  const std::size_t size = image.Stride * static_cast<std::size_t>(height);
  if (fill == PixelFill::kZero) {
    image.Bits.assign(size, 0);
  } else {
    image.Bits.resize(size);
  }
  return image;
}

namespace {

// The row number is widened before it is multiplied, so large images do not overflow int.
const std::uint8_t* RowOf(const TDibImage& image, int y) {
  return image.Bits.data() + image.Stride * static_cast<std::size_t>(y);
}
std::uint8_t* RowOf(TDibImage& image, int y) {
  return image.Bits.data() + image.Stride * static_cast<std::size_t>(y);
}

}  // namespace

std::uint8_t ReadIndex(const TDibImage& image, int x, int y) {
  const std::uint8_t* row = RowOf(image, y);
  switch (image.BitCount) {
    case 1:
      // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
      return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4:
      return (x & 1) != 0 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    default:
      return row[x];
  }
}

// Several pixels share a byte below 8 bits, so the neighbours' bits are read and put back. An
// index too large for the depth loses its high bits, as 18 stored at 4 bits becomes 2; the colour
// table is not consulted.
void WriteIndex(TDibImage& image, int x, int y, std::uint8_t index) {
  std::uint8_t* row = RowOf(image, y);
  switch (image.BitCount) {
    case 1: {
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
      row[x >> 3] =
          static_cast<std::uint8_t>((index & 1) != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      break;
    }
    case 4: {
      std::uint8_t& byte = row[x >> 1];
      byte = (x & 1) != 0 ? static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F))
                          : static_cast<std::uint8_t>((byte & 0x0F) | (index & 0x0F) << 4);
      break;
    }
    default:
      row[x] = index;
  }
}

std::uint32_t ReadRgb(const TDibImage& image, int x, int y) {
  const std::uint8_t* row = RowOf(image, y);
  switch (image.BitCount) {
    case 24:
    case 32: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * (image.BitCount / 8);
      // Blue is stored first, so bytes 0x10, 0x20, 0x30 give the colour value 0x102030.
      return p[2] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[0]) << 16;
    }
    case 16: {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 2;
      // Assembling the pixel from bytes, low byte first, gives the same result on any host byte
      // order.
      const std::uint32_t pixel = p[0] | static_cast<std::uint32_t>(p[1]) << 8;
      return ExpandChannel(pixel, image.RedMask) |
             static_cast<std::uint32_t>(ExpandChannel(pixel, image.GreenMask)) << 8 |
             static_cast<std::uint32_t>(ExpandChannel(pixel, image.BlueMask)) << 16;
    }
    default: {
      const std::uint8_t index = ReadIndex(image, x, y);
      return index < image.ColorTable.size() ? RgbOf(image.ColorTable[index]) : 0;
    }
  }
}

void WriteRgb(TDibImage& image, int x, int y, std::uint32_t rgb) {
  std::uint8_t* row = RowOf(image, y);
  const auto red = static_cast<std::uint8_t>(rgb & 0xFF);
  const auto green = static_cast<std::uint8_t>(rgb >> 8 & 0xFF);
  const auto blue = static_cast<std::uint8_t>(rgb >> 16 & 0xFF);
  switch (image.BitCount) {
    case 32:
      // Clears the unused fourth byte, then shares the three colour bytes' store with 24 bits.
      row[static_cast<std::size_t>(x) * 4 + 3] = 0;
      [[fallthrough]];
    case 24: {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * (image.BitCount / 8);
      p[0] = blue;
      p[1] = green;
      p[2] = red;
      break;
    }
    case 16: {
      // Pure red under 565 masks packs to 0xF800, stored as bytes 0x00, 0xF8.
      const std::uint32_t pixel = PackChannel(red, image.RedMask) |
                                  PackChannel(green, image.GreenMask) |
                                  PackChannel(blue, image.BlueMask);
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 2;
      p[0] = static_cast<std::uint8_t>(pixel & 0xFF);
      p[1] = static_cast<std::uint8_t>(pixel >> 8);
      break;
    }
    default:
      // Searches the whole table on a call without an exact match, which is why Convert remembers
      // the last colour instead of coming through here for palette targets.
      WriteIndex(image, x, y, NearestIndex(image.ColorTable, rgb));
  }
}

namespace {

std::vector<RGBQUAD> FixedTable(int bitCount) {
  std::vector<std::uint32_t> colours;
  if (bitCount == 1) {
    colours = {0x000000, 0xFFFFFF};
  } else if (bitCount == 4) {
    colours = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
               0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
  } else {
    // 3 bits of red, 3 of green, 2 of blue.
    for (std::uint32_t i = 0; i < 256; ++i) {
      // Each field is scaled to 0..255: index 0x49 has fields 2, 2 and 1, giving red 72, green 72
      // and blue 85.
      const std::uint32_t r = (i >> 5) * 255 / 7, g = (i >> 2 & 7) * 255 / 7, b = (i & 3) * 255 / 3;
      colours.push_back(r | g << 8 | b << 16);
    }
  }
  std::vector<RGBQUAD> table;
  for (std::uint32_t c : colours) table.push_back(QuadOf(c));
  return table;
}

// The image's distinct colours in order of appearance, or nothing when there
// are more than limit (or none).
std::vector<RGBQUAD> DistinctColours(const TDibImage& image, std::size_t limit) {
  std::vector<std::uint32_t> seen;
  // ReadRgb leaves the top byte 0, so this start value matches no pixel. Remembering the last
  // colour spares runs of one colour the linear search.
  std::uint32_t last = 0xFFFFFFFF;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const std::uint32_t rgb = ReadRgb(image, x, y);
      if (rgb == last || std::find(seen.begin(), seen.end(), rgb) != seen.end()) {
        last = rgb;
        continue;
      }
      // One colour beyond the limit ends the scan, which also bounds the cost of each search.
      if (seen.size() == limit) return {};
      seen.push_back(rgb);
      last = rgb;
    }
  }
  std::vector<RGBQUAD> table;
  for (std::uint32_t c : seen) table.push_back(QuadOf(c));
  return table;
}

// The reserved byte of the entries is ignored; tables of different length differ.
bool SameTable(const std::vector<RGBQUAD>& a, const std::vector<RGBQUAD>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const RGBQUAD& p, const RGBQUAD& q) { return RgbOf(p) == RgbOf(q); });
}

std::vector<RGBQUAD> ChooseTable(const TDibImage& source, int bitCount) {
  const std::size_t max = MaxColorCount(bitCount);
  // Keeping the whole table in its order, unused entries included, lets Convert copy indices
  // directly. A larger table can still convert exactly if the pixels use few enough of its
  // colours.
  if (IsPaletteFormat(source.BitCount) && source.ColorTable.size() <= max) return source.ColorTable;
  auto distinct = DistinctColours(source, max);
  return distinct.empty() ? FixedTable(bitCount) : distinct;
}

}  // namespace

TDibImage Convert(const TDibImage& source, int bitCount, ChannelMasks masks) {
  const bool toPalette = IsPaletteFormat(bitCount);
  // The default zero fill matters, because the pixel writes below do not touch row padding.
  TDibImage target = NewImage(source.Width, source.Height, bitCount, masks,
                              toPalette ? ChooseTable(source, bitCount) : std::vector<RGBQUAD>{});
  // Copying indices keeps duplicate table entries apart; a search by colour would merge them into
  // the first.
  const bool keepIndices = toPalette && IsPaletteFormat(source.BitCount) &&
                           SameTable(source.ColorTable, target.ColorTable);
  // An index beyond the source table reads as black; it gets the entry
  // nearest to black.
  const std::uint8_t blackIndex = toPalette ? NearestIndex(target.ColorTable, 0) : 0;
  // Black and its index form a valid starting pair, so a first black pixel needs no search.
  std::uint32_t lastRgb = 0;
  std::uint8_t lastIndex = blackIndex;
  for (int y = 0; y < source.Height; ++y) {
    for (int x = 0; x < source.Width; ++x) {
      if (keepIndices) {
        const std::uint8_t index = ReadIndex(source, x, y);
        WriteIndex(target, x, y, index < target.ColorTable.size() ? index : blackIndex);
      } else if (toPalette) {
        const std::uint32_t rgb = ReadRgb(source, x, y);
        if (rgb != lastRgb) {
          lastRgb = rgb;
          lastIndex = NearestIndex(target.ColorTable, rgb);
        }
        WriteIndex(target, x, y, lastIndex);
      } else {
        WriteRgb(target, x, y, ReadRgb(source, x, y));
      }
    }
  }
  return target;
}

}  // namespace vcl::dib
