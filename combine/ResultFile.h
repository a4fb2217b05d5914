// Writing the result without risking the user's file: the BMP goes to a
// temporary file in the destination's folder and is renamed over the
// destination only once it is complete.
#pragma once

#include <string>

#include "vcl/Graphics.h"

namespace velmora {

// Raises EFCreateError ("ファイル %s を作成できません" with `fileName`) when the
// file cannot be written; the destination is then as it was.
void SaveResult(vcl::TPicture& result, const std::string& fileName);

}  // namespace velmora
