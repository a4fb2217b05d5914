// Runs a fuzz harness over the files of its seed corpus (VELMORA_FUZZ_CORPUS, or the files and
// folders given as arguments), once each, in name order: the harness's checks then hold on every
// build, the Windows one too. A failed check ends the program abnormally.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return {path};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) inputs.emplace_back(argv[i]);
  } else {
    inputs.emplace_back(VELMORA_FUZZ_CORPUS);
  }
  std::size_t count = 0;
  for (const auto& input : inputs) {
    for (const auto& file : FilesOf(input)) {
      std::ifstream stream(file, std::ios::binary);
      if (!stream) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return 1;
      }
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++count;
    }
  }
  std::printf("%zu inputs\n", count);
  return count > 0 ? 0 : 1;
}
