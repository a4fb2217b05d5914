// Runs a fuzz harness over the files of its seed corpus (VELMORA_FUZZ_CORPUS, or the files and
// folders given as arguments), once each, in name order: the harness's checks then hold on every
// build, the Windows one too. A failed check ends the program abnormally.
//
// The file names say what the code under test must make of a seed (FuzzOutcome.h):
//   found-*    found by the fuzzer: taken or refused, either is right
//   refused-*  made by hand to be refused
//   any other  made by hand as a valid input, which must be taken
// so a regression that refuses valid input fails here, not only one that crashes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzOutcome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using velmora::fuzz::Outcome;

std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return {path};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// What the name of a seed promises, or kNone when either outcome is right.
Outcome Promised(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  if (StartsWith(name, "found-")) return Outcome::kNone;
  return StartsWith(name, "refused-") ? Outcome::kRefused : Outcome::kAccepted;
}

const char* Describe(Outcome outcome) {
  return outcome == Outcome::kAccepted ? "taken" : "refused";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> inputs;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) inputs.emplace_back(argv[i]);
  } else {
    inputs.emplace_back(VELMORA_FUZZ_CORPUS);
  }
  std::size_t count = 0, broken = 0;
  for (const auto& input : inputs) {
    for (const auto& file : FilesOf(input)) {
      std::ifstream stream(file, std::ios::binary);
      if (!stream) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return 1;
      }
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
      velmora::fuzz::TakeReport();
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++count;
      const Outcome outcome = velmora::fuzz::TakeReport();
      const Outcome promised = Promised(file);
      if (outcome == Outcome::kNone) {
        std::fprintf(stderr, "%s: the harness reported no outcome\n", file.string().c_str());
        ++broken;
      } else if (promised != Outcome::kNone && outcome != promised) {
        std::fprintf(stderr, "%s: %s, but its name says it must be %s\n", file.string().c_str(),
                     Describe(outcome), Describe(promised));
        ++broken;
      }
    }
  }
  std::printf("%zu inputs, %zu not as their names say\n", count, broken);
  return count > 0 && broken == 0 ? 0 : 1;
}
