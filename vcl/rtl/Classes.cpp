/*
 * Implements the portable half of the string list, streams and component tree. Checked transfers
 * (ReadBuffer, WriteBuffer, CopyFrom) are built on the virtual Read, Write and Seek, so a stream
 * class supplies those and inherits the rest. TMemoryStream keeps a logical size and position over
 * a byte vector that may be larger than its content. Components register with an owner that
 * deletes them, and ReadLayout sets the loading flag on the root first, lets constructors inherit
 * it, then walks the tree to notify or, on failure, to clear it.
 */
#include "vcl/rtl/Classes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "vcl/rtl/CorePlatform.h"

namespace vcl {

// ---- TStringList ----------------------------------------------------------------------------

void TStringList::CheckIndex(int index, int limit) const {
  // The limit is exclusive: Insert passes Count() + 1, so an index equal to Count() appends, while
  // access and deletion pass Count().
  if (index < 0 || index >= limit) throw EListError(Format(msg::kListIndexError, {index}));
}

const String& TStringList::operator[](int index) const {
  CheckIndex(index, Count());
  return items_[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const String& text) {
  CheckIndex(index, Count());
  items_[static_cast<std::size_t>(index)] = text;
}

int TStringList::Add(const String& text) {
  items_.push_back(text);
  return Count() - 1;
}

void TStringList::Insert(int index, const String& text) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, text);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

int TStringList::IndexOf(const String& text) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(items_[static_cast<std::size_t>(i)], text)) return i;
  }
  return -1;
}

// ---- TStream --------------------------------------------------------------------------------

std::int64_t TStream::Size() {
  // Measuring moves the position to the end, so it is saved first and restored afterwards.
  const std::int64_t position = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(position, TSeekOrigin::soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) { throw EStreamError(msg::kStreamSetSize); }

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A count of 0 succeeds without calling Read; a negative one raises before the buffer is
  // touched.
  if (count < 0 || (count > 0 && Read(buffer, count) != count)) throw EReadError(msg::kReadError);
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count < 0 || (count > 0 && Write(buffer, count) != count)) {
    throw EWriteError(msg::kWriteError);
  }
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Checked after the Size() call as well, so a source that reports a negative size raises here
  // instead of sizing the buffer with it.
  if (count < 0) throw EReadError(msg::kReadError);
  constexpr std::int64_t kChunk = 64 * 1024;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min(count, kChunk)));
  // 150000 bytes move as 65536, 65536 and 18928. If the source ends early, ReadBuffer raises, but
  // the chunks before that are already written.
  for (std::int64_t left = count; left > 0;) {
    const std::int64_t n = std::min(left, kChunk);
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

// ---- TMemoryStream --------------------------------------------------------------------------

namespace {

// Tests against the limit moved by b, so the check itself cannot overflow: with a at the maximum
// and b = 1, a > maximum - 1 holds and the sum is refused.
bool AddOverflows(std::int64_t a, std::int64_t b) {
  return b > 0 ? a > std::numeric_limits<std::int64_t>::max() - b
               : a < std::numeric_limits<std::int64_t>::min() - b;
}

}  // namespace

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  if (position_ < 0 || count <= 0 || position_ >= size_) return 0;
  const std::int64_t n = std::min(count, size_ - position_);
  std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (position_ < 0 || count <= 0) return 0;
  if (AddOverflows(position_, count)) throw EOutOfMemory(msg::kOutOfMemory);
  const std::int64_t end = position_ + count;
  // Growing here also fills a gap left by seeking past the end: with size 4 and position 10,
  // writing 2 bytes sets the size to 12 and zeroes bytes 4 to 11 before the copy.
  if (end > size_) SetSize(end);
  std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ = end;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                            : origin == TSeekOrigin::soCurrent ? position_
                                                               : size_;
  // A position before the start is kept but transfers nothing, as the library's.
  if (!AddOverflows(base, offset)) position_ = base + offset;
  return position_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  if (size < 0) throw EStreamError(msg::kStreamSetSize);
  if (size > size_) {
    // Bytes between the old and the new end read as zero, also after a shrink.
    if (static_cast<std::uint64_t>(size) > data_.max_size()) throw EOutOfMemory(msg::kOutOfMemory);
    const auto newSize = static_cast<std::size_t>(size);
    try {
      if (newSize > data_.size()) {
        // At least doubles the block so that many small writes rarely reallocate: with 100 bytes
        // held, a request for 101 allocates 200. The vector's size is therefore no measure of the
        // content; size_ is.
        data_.resize(std::max(newSize, std::min(data_.size() * 2, data_.max_size())));
      }
    } catch (const std::bad_alloc&) {
      throw EOutOfMemory(msg::kOutOfMemory);
    } catch (const std::length_error&) {
      throw EOutOfMemory(msg::kOutOfMemory);
    }
    std::fill(data_.begin() + size_, data_.begin() + size, 0);
  }
  // Assigned only after the allocation succeeded, so a failed growth leaves size and position as
  // they were. Shrinking keeps the block, which Clear releases.
  size_ = size;
  if (position_ > size_) position_ = size_;
}

void TMemoryStream::Clear() {
  data_.clear();
  data_.shrink_to_fit();
  size_ = 0;
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
  stream.SetPosition(0);
  const std::int64_t count = stream.Size();
  // Sizing first lets the read go straight into the block. The position is not rewound; it is only
  // pulled back when it lies past the new end.
  SetSize(count);
  if (count > 0) stream.ReadBuffer(data_.data(), count);
}

void TMemoryStream::LoadFromFile(const String& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TMemoryStream::SaveToStream(TStream& stream) {
  if (size_ > 0) stream.WriteBuffer(data_.data(), size_);
}

void TMemoryStream::SaveToFile(const String& fileName) {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}

// ---- TFileStream (the handle itself lives in FileStream_*.cpp) ------------------------------

void detail::RaiseFileStreamError(const String& fileName, std::uint16_t mode) {
  if (mode == fmCreate) throw EFCreateError(Format(msg::kFCreateError, {fileName}));
  throw EFOpenError(Format(msg::kFOpenError, {fileName}));
}

// ---- TComponent -----------------------------------------------------------------------------

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) {
    // Created while the owner's layout is read: part of that layout.
    if ((owner->state_ & csLoading) != 0) state_ |= csLoading;
    // Registers with the owner, which also passes on csDesigning; the loading flag is set
    // separately above because InsertComponent does not carry it.
    owner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Detaching before the delete clears the child's owner_, so its destructor does not call back
    // into this list. A component deleted directly still has its owner and removes itself below.
    RemoveComponent(last);
    delete last;
  }
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount()) {
    throw EListError(Format(msg::kListIndexError, {index}));
  }
  return components_[static_cast<std::size_t>(index)];
}

void TComponent::SetDesigning(bool designing) {
  if (designing) {
    state_ |= csDesigning;
  } else {
    state_ &= ~static_cast<unsigned>(csDesigning);
  }
  for (TComponent* component : components_) component->SetDesigning(designing);
}

void TComponent::Loaded() { state_ &= ~static_cast<unsigned>(csLoading); }

void TComponent::RemoveComponent(TComponent* component) {
  const auto it = std::find(components_.begin(), components_.end(), component);
  if (it == components_.end()) return;
  components_.erase(it);
  component->owner_ = nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // Inserting again under the same owner is a no-op, which keeps the list free of duplicates and a
  // component from being deleted twice. One held by another owner is detached there first.
  if (component == nullptr || component->owner_ == this) return;
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
  // Only switches designing on; a component already marked keeps the flag under an owner that is
  // not designing.
  if (Designing()) component->SetDesigning(true);
}

namespace {

// Loaded for every component of the tree still marked csLoading: the owned
// ones first, in order of creation, then the owner. The flag is cleared
// before each call, so Loaded overrides already see the component loaded.
void NotifyLoaded(TComponent& component, const std::function<void()>& loadedFailed) {
  // The count is read anew on each pass, so a component appended by some Loaded override is
  // reached too.
  for (int i = 0; i < component.ComponentCount(); ++i) {
    TComponent& child = *component.Components(i);
    if ((child.ComponentState() & csLoading) != 0) NotifyLoaded(child, loadedFailed);
  }
  // The qualified call bypasses overrides and just clears the flag; the virtual call below runs
  // the override.
  component.TComponent::Loaded();
  if (!loadedFailed) {
    component.Loaded();
    return;
  }
  try {
    component.Loaded();
  } catch (...) {
    loadedFailed();
  }
}

void ClearLoading(TComponent& component) {
  // Descends into children whether or not they are marked, since a loading component may sit below
  // one that is already done. Overrides are not run.
  for (int i = 0; i < component.ComponentCount(); ++i) ClearLoading(*component.Components(i));
  if ((component.ComponentState() & csLoading) != 0) component.TComponent::Loaded();
}

}  // namespace

void ReadLayout(TComponent& root, const std::function<void()>& build,
                const std::function<void()>& loadedFailed) {
  // Must precede build: constructors copy the flag from their owner at creation.
  root.BeginLoading();
  try {
    build();
    NotifyLoaded(root, loadedFailed);
  } catch (...) {
    // A failed layout leaves no component waiting for its Loaded.
    ClearLoading(root);
    throw;
  }
}

}  // namespace vcl
