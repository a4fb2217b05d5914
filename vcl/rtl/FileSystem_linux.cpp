#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

const char PathDelim = '/';

bool FileExists(const String& fileName) {
  struct stat st {};
  return !fileName.empty() && stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

// Calls fill(buffer, size) with a growing buffer until the text fits;
// fill returns the length written, or -1 when the buffer was too small.
template <typename Fill>
String GrowingRead(Fill fill) {
  for (std::size_t size = 256; size <= (std::size_t{1} << 20); size *= 2) {
    std::string buffer(size, '\0');
    const long length = fill(buffer.data(), size);
    if (length >= 0) return buffer.substr(0, static_cast<std::size_t>(length));
  }
  return {};
}

}  // namespace

String GetCurrentDir() {
  return GrowingRead([](char* buffer, std::size_t size) -> long {
    return getcwd(buffer, size) != nullptr
               ? static_cast<long>(std::char_traits<char>::length(buffer))
               : -1;
  });
}

String ExecutableFileName() {
  return GrowingRead([](char* buffer, std::size_t size) -> long {
    const ssize_t length = readlink("/proc/self/exe", buffer, size);
    return length >= 0 && static_cast<std::size_t>(length) < size ? static_cast<long>(length) : -1;
  });
}

}  // namespace vcl
