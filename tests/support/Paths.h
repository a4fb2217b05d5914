// UTF-8 texts of paths, as the class library takes file names, and whole files read and written
// through the standard library, independently of the streams under test. A std::string path
// goes through PathOf: the narrow std::filesystem conversion would mangle a name in another
// script on Windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The file's bytes; throws if it cannot be read.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);
// The file's bytes, or nullopt if there is no file to read.
std::optional<std::vector<std::uint8_t>> TryReadBytes(const std::filesystem::path& file);
// Writes the file anew; throws if it cannot be written.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
