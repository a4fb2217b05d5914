// The run-time library's file and locale routines on Linux (see CorePlatform.h):
// POSIX calls, UTF-8 names as they are.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <memory>
#include <string>

#include "vcl/rtl/CorePlatform.h"
#include "vcl/rtl/SysUtils.h"

// ---- Files and folders ----------------------------------------------------------------------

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

// ---- Directory search -----------------------------------------------------------------------

namespace vcl::detail {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Attributes in the Windows sense: a leading '.' hides a name, except the
// "." and ".." entries that every folder listing holds.
int AttributesOf(const char* name, const struct stat& st) {
  int attr = 0;
  const bool dotEntry = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
  if (name[0] == '.' && !dotEntry) attr |= faHidden;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  return attr;
}

}  // namespace

std::vector<TSearchRec> ListFolder(const String& folder, const String& /*mask*/) {
  std::vector<TSearchRec> entries;
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
  if (!dir) return entries;
  while (const dirent* entry = readdir(dir.get())) {
    struct stat st {};
    // A dangling link still lists, as the link itself.
    if (fstatat(dirfd(dir.get()), entry->d_name, &st, 0) != 0 &&
        fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    TSearchRec rec;
    rec.Name = entry->d_name;
    rec.Attr = AttributesOf(entry->d_name, st);
    rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    entries.push_back(std::move(rec));
  }
  return entries;
}

}  // namespace vcl::detail

// ---- Locale ---------------------------------------------------------------------------------

namespace vcl::detail {

char ReadUserDecimalSeparator() {
  // Switch to the user's numeric settings only long enough to read them, so
  // the C library keeps formatting and parsing numbers with '.'.
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  char separator = '.';
  if (std::setlocale(LC_NUMERIC, "") != nullptr) {
    const char* point = std::localeconv()->decimal_point;
    if (point != nullptr && point[0] != '\0' && point[1] == '\0' &&
        static_cast<unsigned char>(point[0]) < 0x80) {
      separator = point[0];
    }
  }
  std::setlocale(LC_NUMERIC, previous.c_str());
  return separator;
}

}  // namespace vcl::detail
