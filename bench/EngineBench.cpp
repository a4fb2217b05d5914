// The engine's inner loops on one square image held in memory: a row's
// contribution table, adding a 24-bit and an 8-bit palette row to the sums,
// starting the sums from row 1, and the final clamp and stretch passes.
// Bytes per second count the pixel bytes read plus the sums read and written.
#include <benchmark/benchmark.h>

#include <memory>

#include "combine/FixedPoint.h"
#include "combine/PixelIndices.h"
#include "combine/Sums.h"
#include "vcl/graphics/Graphics.h"

namespace velmora {
namespace {

std::unique_ptr<vcl::TBitmap> NoiseBitmap(vcl::TPixelFormat format, int side) {
  auto bitmap = std::make_unique<vcl::TBitmap>();
  bitmap->SetPixelFormat(format);
  if (format == vcl::pf8bit) {
    std::vector<RGBQUAD> grey(256);
    for (int i = 0; i < 256; ++i) {
      grey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    }
    bitmap->SetColorTable(grey);
  }
  bitmap->SetSize(side, side);
  std::uint32_t state = 12345;
  for (int y = 0; y < side; ++y) {
    std::uint8_t* line = bitmap->ScanLine(y);
    const std::size_t bytes = bitmap->Image().Stride;
    for (std::size_t i = 0; i < bytes; ++i) {
      state = state * 1664525u + 1013904223u;
      line[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return bitmap;
}

IndexedContributions Table(PixelIndices& indices, RowPosition position) {
  return indices.Index(RowContributions(0.6L, position));
}

// The image's side is the benchmark's argument: 4096 streams from memory,
// 512 stays in the caches and shows the loops' own cost.
int Side(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void SetBytes(benchmark::State& state, std::int64_t bytesPerPixel) {
  const std::int64_t pixels = std::int64_t{Side(state)} * Side(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * pixels * bytesPerPixel);
}

void BM_RowContributions(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RowContributions(-0.25L, RowPosition::kLater));
}
BENCHMARK(BM_RowContributions);

void AddRow(benchmark::State& state, vcl::TPixelFormat format, int bytesPerPixel) {
  const auto image = NoiseBitmap(format, Side(state));
  PixelIndices indices(*image, Side(state));
  Sums sums(Side(state), Side(state));
  sums.Start(indices, Table(indices, RowPosition::kFirst));
  const IndexedContributions table = Table(indices, RowPosition::kLater);
  for (auto _ : state) sums.Add(indices, table, Side(state), Side(state));
  SetBytes(state, bytesPerPixel + 8);
}
void BM_AddRow24(benchmark::State& state) { AddRow(state, vcl::pf24bit, 3); }
void BM_AddRow8(benchmark::State& state) { AddRow(state, vcl::pf8bit, 1); }
BENCHMARK(BM_AddRow24)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddRow8)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_StartRow24(benchmark::State& state) {
  const auto image = NoiseBitmap(vcl::pf24bit, Side(state));
  PixelIndices indices(*image, Side(state));
  Sums sums(Side(state), Side(state));
  const IndexedContributions table = Table(indices, RowPosition::kFirst);
  for (auto _ : state) sums.Start(indices, table);
  SetBytes(state, 3 + 4);
}
BENCHMARK(BM_StartRow24)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

void Finish(benchmark::State& state, bool stretch) {
  auto image = NoiseBitmap(vcl::pf24bit, Side(state));
  PixelIndices indices(*image, Side(state));
  Sums sums(Side(state), Side(state));
  sums.Start(indices, Table(indices, RowPosition::kFirst));
  for (auto _ : state) {
    if (stretch) {
      sums.WriteStretched(*image);
    } else {
      sums.WriteClamped(*image, 5248);
    }
  }
  SetBytes(state, 4 + 3);
}
void BM_WriteClamped(benchmark::State& state) { Finish(state, false); }
void BM_WriteStretched(benchmark::State& state) { Finish(state, true); }
BENCHMARK(BM_WriteClamped)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteStretched)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
