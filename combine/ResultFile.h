// Writing the result without risking the user's file: the BMP (or what a
// writer makes of the result) goes to a temporary file in the destination's
// folder and is renamed over the destination only once it is complete.
#pragma once

#include <functional>
#include <string>

#include "vcl/graphics/Graphics.h"

namespace velmora {

// Raises EFCreateError ("ファイル %s を作成できません" with `fileName`) when the
// file cannot be written; the destination is then as it was.
void SaveResult(vcl::TPicture& result, const std::string& fileName);

// Writes the result's bitmap into the (temporary) file; what it raises is
// raised after the temporary file is gone.
using ResultWriter = std::function<void(vcl::TBitmap& result, vcl::TStream& file)>;
// The same through `write` instead of the BMP writer.
void SaveResult(vcl::TPicture& result, const std::string& fileName, const ResultWriter& write);

}  // namespace velmora
