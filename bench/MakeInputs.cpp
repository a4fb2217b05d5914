// Writes deterministic benchmark inputs: COUNT grey images of SIZE x SIZE, or
// of WIDTHxHEIGHT (default 8 of 4096 x 4096), as 24-bit BMPs in OUTDIR/big24 and the same
// greys as 8-bit palette BMPs in OUTDIR/big8. Each image has its own content
// (ramps, noise, rings, checkers, waves, blocks, discs); the grey is the red
// channel and green and blue differ from it, as in the peers' inputs.
//
// usage: velmora-bench-inputs OUTDIR [SIZE|WIDTHxHEIGHT [COUNT]]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A xorshift generator: the same seed gives the same bytes on each run, which keeps the input
// files repeatable. The order of the Next calls is therefore part of an image's content.
class Noise {
 public:
  // The shifts in Next turn a zero state into zero for ever; the + 1 keeps seed 0 from starting
  // there.
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint8_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint8_t>(state_ >> 24);
  }

 private:
  std::uint64_t state_;
};

// Values outside 0..255 are cut off, the others rounded with halves away from zero: 127.5 becomes
// 128.
std::uint8_t Clamp(double v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

// Returns w * h greys, top row first and without padding. The pattern is chosen by k modulo 8 but
// the noise is seeded by k itself, so k = 2 and k = 10 are both noise, with different bytes.
std::vector<std::uint8_t> Pattern(int k, int w, int h) {
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
  Noise noise(static_cast<std::uint64_t>(1000 + k));
  // One grey per 8 x 8 block. The + 1 gives a partly filled last block its entry: w = 10 needs
  // columns 0 and 1, and 10 / 8 + 1 is 2. The blocks are drawn for every k, so the noise of the
  // other patterns starts after them.
  std::vector<std::uint8_t> blocks(static_cast<std::size_t>(w / 8 + 1) * (h / 8 + 1));
  for (auto& b : blocks) b = noise.Next();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double v = 0;
      switch (k % 8) {
        case 0:
          // Dividing by w - 1 makes the last column exactly 255; main refuses sides below 2, which
          // would make this divisor, or the one for the rows, zero.
          v = x * 255.0 / (w - 1);
          break;
        case 1:
          v = 255.0 - y * 255.0 / (h - 1);
          break;
        case 2:
          v = noise.Next();
          break;
        case 3:
          v = 127.5 + 127.5 * std::sin(std::hypot(x - w / 2.0, y - h / 2.0) / 9.0);
          break;
        case 4:
          v = ((x / 64 + y / 64) % 2) * 255.0;
          break;
        case 5:
          // The two sines add up to at most 2 either way, and 63.75 * 2 = 127.5, so the value
          // stays within 0..255.
          v = 127.5 + 63.75 * (std::sin(x / 23.0) + std::sin((x + y) / 37.0));
          break;
        case 6:
          v = blocks[static_cast<std::size_t>(y / 8) * (w / 8 + 1) + x / 8];
          break;
        default: {
          const double dx = x - w * 0.3, dy = y - h * 0.6;
          // Inside the disc the grey is 200, outside 128, each with noise of -6..6. The radius is
          // a quarter of the side for a square image: 1024 for 4096.
          v = (dx * dx + dy * dy < w * h / 16.0 ? 200.0 : 128.0) + (noise.Next() % 13) - 6;
        }
      }
      grey[static_cast<std::size_t>(y) * w + x] = Clamp(v);
    }
  }
  return grey;
}

// BMP fields are little-endian, so the low byte goes first; bits above the 16th are dropped.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

void WriteBmp(const std::filesystem::path& file, const std::vector<std::uint8_t>& grey, int w,
              int h, int bits) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3) / 4
  // * 4 = 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(w) * (bits / 8) + 3) / 4 * 4;
  const std::uint32_t colours = bits == 8 ? 256 : 0;
  // The two headers take 14 + 40 bytes and each palette entry 4, so the pixels start at 54, or at
  // 1078 for 8 bits.
  const std::uint32_t offset = 54 + 4 * colours;
  std::vector<std::uint8_t> out;
  out.reserve(offset + static_cast<std::size_t>(stride) * h);
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + stride * static_cast<std::uint32_t>(h));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, 0);
  Put32(out, stride * static_cast<std::uint32_t>(h));
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, colours);
  Put32(out, 0);
  // Entry i has blue, green and red all equal to i, so a pixel's palette index is its grey.
  for (std::uint32_t i = 0; i < colours; ++i) Put32(out, i * 0x010101u);
  for (int y = h - 1; y >= 0; --y) {  // bottom-up
    const std::size_t start = out.size();
    for (int x = 0; x < w; ++x) {
      const std::uint8_t g = grey[static_cast<std::size_t>(y) * w + x];
      if (bits == 8) {
        out.push_back(g);
      } else {
        out.push_back(static_cast<std::uint8_t>(x + 3 * y));  // blue
        out.push_back(static_cast<std::uint8_t>(255 - g));    // green
        out.push_back(g);                                     // red
      }
    }
    // Fills the row up to the stride with zeros, counted from where this row started.
    out.resize(start + stride, 0);
  }
  std::ofstream stream(file, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // A file that could not be opened also fails the write, so one check covers both.
  if (!stream) {
    std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: velmora-bench-inputs OUTDIR [SIZE|WIDTHxHEIGHT [COUNT]]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::string size = argc > 2 ? argv[2] : "4096";
  // The conversion stops at the first character that is not a digit, so "640x480" gives 640 here
  // and 480 after the 'x'. Text without a number gives 0, which the check below refuses.
  const int width = std::atoi(size.c_str());
  const std::size_t by = size.find('x');
  const int height = by == std::string::npos ? width : std::atoi(size.c_str() + by + 1);
  const int count = argc > 3 ? std::atoi(argv[3]) : 8;
  if (width < 2 || height < 2 || count < 1) {
    std::fprintf(stderr, "WIDTH and HEIGHT must be at least 2 and COUNT at least 1\n");
    return 2;
  }
  std::filesystem::create_directories(out / "big24");
  std::filesystem::create_directories(out / "big8");
  for (int k = 0; k < count; ++k) {
    const auto grey = Pattern(k, width, height);
    const std::string name = "in_" + std::to_string(k) + ".bmp";
    WriteBmp(out / "big24" / name, grey, width, height, 24);
    WriteBmp(out / "big8" / name, grey, width, height, 8);
  }
  return 0;
}
