#include "combine/ResultFile.h"

#include "combine/ReplaceFile.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

[[noreturn]] void CannotCreate(const std::string& fileName) {
  throw vcl::EFCreateError(vcl::Format(vcl::msg::kFCreateError, {fileName}));
}

}  // namespace

void SaveResult(vcl::TPicture& result, const std::string& fileName) {
  SaveResult(result, fileName,
             [](vcl::TBitmap& bitmap, vcl::TStream& file) { bitmap.SaveToStream(file); });
}

void SaveResult(vcl::TPicture& result, const std::string& fileName, const ResultWriter& write) {
  // Beside the destination, so that the rename stays on one volume.
  const std::string temporary = fileName + ".velmora-" + std::to_string(ProcessNumber()) + ".tmp";
  try {
    // Straight into the file: the temporary file already keeps a failed
    // write away from the destination, so no copy in memory is needed.
    vcl::TFileStream file(temporary, vcl::fmCreate);
    write(*result.Bitmap(), file);
  } catch (const vcl::EFCreateError&) {
    RemoveFileQuietly(temporary);
    CannotCreate(fileName);
  } catch (...) {
    RemoveFileQuietly(temporary);
    throw;
  }
  if (!MoveReplacing(temporary, fileName)) {
    RemoveFileQuietly(temporary);
    CannotCreate(fileName);
  }
}

}  // namespace velmora
