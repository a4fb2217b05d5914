/*
 * Handles files through wide Win32 calls, converting each UTF-8 name first; without
 * MOVEFILE_COPY_ALLOWED, moving a file to another volume fails instead of copying.
 */
#include "combine/ReplaceFile.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace velmora {

bool MoveReplacing(const std::string& from, const std::string& to) {
  return MoveFileExW(vcl::Utf8ToWide(from).c_str(), vcl::Utf8ToWide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING) != 0;
}

void RemoveFileQuietly(const std::string& name) { DeleteFileW(vcl::Utf8ToWide(name).c_str()); }

unsigned long ProcessNumber() { return GetCurrentProcessId(); }

}  // namespace velmora
