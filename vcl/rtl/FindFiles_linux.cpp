#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "vcl/rtl/CorePlatform.h"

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
