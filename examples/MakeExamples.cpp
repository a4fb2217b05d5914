// Draws the example images beside the example tables: 8-bit grey BMPs of
// 160 x 120, written through the class library. Deterministic, so every run
// of the examples gives the same results.
//
//   light.bmp, dark.bmp         a star field with hot pixels and amplifier glow,
//                               and the dark frame of the same sensor
//   exposure_1.bmp, _2.bmp      two exposures of a nebula while a comet moves
//   noisy_1.bmp .. noisy_4.bmp  four very noisy frames of one test chart
//
// usage: velmora-examples [FOLDER]   (default: the current folder)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/SysUtils.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  double Uniform() {  // 0 <= u < 1
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }
  double Noise(double spread) { return (Uniform() + Uniform() + Uniform() - 1.5) * spread; }

 private:
  std::uint32_t state_;
};

using Drawing = std::function<double(int x, int y)>;

void Save(const std::string& folder, const std::string& name, const Drawing& level) {
  vcl::TBitmap bitmap;
  bitmap.SetPixelFormat(vcl::pf8bit);
  std::vector<RGBQUAD> greys(256);
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<BYTE>(i);
    greys[static_cast<std::size_t>(i)] = RGBQUAD{g, g, g, 0};
  }
  bitmap.SetColorTable(greys);
  bitmap.SetSize(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::uint8_t* line = bitmap.ScanLine(y);
    for (int x = 0; x < kWidth; ++x) {
      const double v = std::round(level(x, y));
      line[x] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    }
  }
  bitmap.SaveToFile(folder + name);
}

double Spot(int x, int y, double cx, double cy, double radius, double peak) {
  const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
  return peak * std::exp(-d2 / (2 * radius * radius));
}

// What the sensor adds to every frame: a warm corner and a few hot pixels.
double SensorPattern(int x, int y) {
  const double glow = 45.0 * std::exp(-((kWidth - x) + y) / 28.0);
  const bool hot = (x * 7 + y * 13) % 211 == 0;
  return 16 + glow + (hot ? 170 : 0);
}

void StarField(const std::string& folder) {
  struct Star {
    double x, y, radius, peak;
  };
  std::vector<Star> stars;
  Random random(7);
  for (int i = 0; i < 60; ++i) {
    const double r = random.Uniform();
    stars.push_back({random.Uniform() * kWidth, random.Uniform() * kHeight, 0.6 + 1.4 * r * r,
                     50 + 180 * random.Uniform()});
  }
  Random lightNoise(11), darkNoise(13);
  Save(folder, "light.bmp", [&](int x, int y) {
    double v = SensorPattern(x, y) + lightNoise.Noise(5);
    for (const Star& s : stars) v += Spot(x, y, s.x, s.y, s.radius, s.peak);
    return v;
  });
  Save(folder, "dark.bmp", [&](int x, int y) { return SensorPattern(x, y) + darkNoise.Noise(5); });
}

double Nebula(int x, int y) {
  return 60 + 35 * std::sin(x / 17.0) * std::cos(y / 23.0) + Spot(x, y, 95, 55, 30, 70);
}

void Exposures(const std::string& folder) {
  Random noise(17);
  const double tail[2][2] = {{40, 30}, {70, 48}};  // the comet's head, first and second frame
  for (int frame = 0; frame < 2; ++frame) {
    const double cx = tail[frame][0], cy = tail[frame][1];
    Save(folder, "exposure_" + std::to_string(frame + 1) + ".bmp", [&](int x, int y) {
      double v = Nebula(x, y) + noise.Noise(3) + Spot(x, y, cx, cy, 2.0, 120);
      for (int k = 1; k <= 6; ++k)
        v += Spot(x, y, cx - 3.0 * k, cy - 2.0 * k, 1.5 + 0.3 * k, 40.0 / k);
      return v;
    });
  }
}

double Chart(int x, int y) {
  const double cx = x - kWidth / 2.0, cy = y - kHeight / 2.0;
  const double ring = std::fmod(std::hypot(cx, cy), 20.0) < 10.0 ? 60 : 0;
  const double bars = x < 40 ? (y / 15) * 28.0 : 0;
  return 80 + ring + bars;
}

void NoisyFrames(const std::string& folder) {
  Random noise(23);
  for (int frame = 1; frame <= 4; ++frame) {
    Save(folder, "noisy_" + std::to_string(frame) + ".bmp",
         [&](int x, int y) { return Chart(x, y) + noise.Noise(70); });
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: velmora-examples [FOLDER]\n");
    return 2;
  }
  const std::string folder = argc == 2 ? vcl::IncludeTrailingPathDelimiter(argv[1]) : "";
  try {
    StarField(folder);
    Exposures(folder);
    NoisyFrames(folder);
  } catch (const vcl::Exception& error) {
    std::fprintf(stderr, "%s\n", error.Message().c_str());
    return 1;
  }
  return 0;
}
