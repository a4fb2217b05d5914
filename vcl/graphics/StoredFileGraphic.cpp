/*
 * Keeps a graphic as the bytes of its file: Assign ends in Store, which replaces the held data
 * before it notifies, so handlers see the new content, and SaveToStream writes the same bytes back
 * without encoding.
 */
#include "vcl/graphics/StoredFileGraphic.h"

#include <utility>

namespace vcl {

TGraphicClass TStoredFileGraphic::StaticClass() {
  static const TGraphicClassInfo info{"TStoredFileGraphic", TGraphic::StaticClass(), nullptr};
  return &info;
}

void TStoredFileGraphic::SaveToStream(TStream& stream) {
  stream.WriteBuffer(stored_.Data.data(), static_cast<std::int64_t>(stored_.Data.size()));
}

void TStoredFileGraphic::Assign(TGraphic* source) {
  if (source != nullptr && !source->InheritsFrom(ClassType())) return TGraphic::Assign(source);
  Store(source != nullptr ? static_cast<TStoredFileGraphic*>(source)->stored_ : TStoredGraphic{});
}

void TStoredFileGraphic::Store(TStoredGraphic stored) {
  stored_ = std::move(stored);
  Changed();
}

}  // namespace vcl
