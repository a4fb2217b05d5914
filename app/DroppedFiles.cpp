/*
 * Counts the dropped names: index 0xFFFFFFFF makes DragQueryFileA return their number.
 */
#include "app/DroppedFiles.h"

namespace velmora {

UINT DroppedFileCount(HDROP drop) { return DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0); }

}  // namespace velmora
