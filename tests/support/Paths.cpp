/*
 * Converts between UTF-8 strings and filesystem paths and moves whole files to and from byte
 * vectors. The error messages turn the path back into UTF-8, so they can name a file in any
 * script.
 */
#include "tests/support/Paths.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace test_support {

std::filesystem::path PathOf(const std::string& utf8) {
  // The char8_t string type is what tells std::filesystem that the bytes are UTF-8.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::optional<std::vector<std::uint8_t>> TryReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // The stream-buffer iterators skip no whitespace. An empty file gives an empty vector, not
  // nullopt.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::optional<std::vector<std::uint8_t>> bytes = TryReadBytes(file);
  if (!bytes) throw std::runtime_error("cannot read " + Utf8Of(file));
  return std::move(*bytes);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Utf8Of(file));
}

}  // namespace test_support
