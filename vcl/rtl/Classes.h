// Lists, streams and components of the class library.
// TComponent owns the components created with it as owner and frees them in
// reverse order of creation; streams own their file or memory block.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace vcl {

// Root of the class tree; virtual destruction for everything owned by pointer.
class TObject {
 public:
  virtual ~TObject() = default;
};

// Events are method references: a callable bound to its object.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TStringList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const String& operator[](int index) const;  // bad index raises EListError
  const String& Strings(int index) const { return (*this)[index]; }
  void Put(int index, const String& text);
  int Add(const String& text);
  void Insert(int index, const String& text);
  void Delete(int index);
  void Clear() { items_.clear(); }
  int IndexOf(const String& text) const;  // ASCII case ignored, -1 if absent
  void Assign(const TStringList& other) { items_ = other.items_; }
  const std::vector<String>& Items() const { return items_; }

 private:
  void CheckIndex(int index, int limit) const;
  std::vector<String> items_;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Transfer up to count bytes; return how many moved.
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size);  // EStreamError unless the stream can resize

  // All or nothing: a short transfer raises EReadError / EWriteError.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies count bytes from source's position, or the whole source from its
  // start when count is 0. Returns the bytes copied.
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
};

// Grows as it is written; bytes between the old end and a new one read as
// zero. A position past the end reads nothing; one before the start moves
// nothing either way. Sizes it cannot allocate raise EOutOfMemory.
class TMemoryStream : public TStream {
 public:
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return size_; }
  void SetSize(std::int64_t size) override;

  void* Memory() { return data_.data(); }
  const void* Memory() const { return data_.data(); }
  void Clear();
  // Replaces the content by the whole of `stream` (from its first byte).
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const String& fileName);
  void SaveToStream(TStream& stream);
  void SaveToFile(const String& fileName);

 private:
  std::vector<std::uint8_t> data_;  // capacity may exceed size_
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;
};

// File modes as the library's: open read-only, or create (replace) for writing.
inline constexpr std::uint16_t fmOpenRead = 0x0000;
inline constexpr std::uint16_t fmOpenWrite = 0x0001;
inline constexpr std::uint16_t fmOpenReadWrite = 0x0002;
inline constexpr std::uint16_t fmShareCompat = 0x0000;  // as exclusive on Windows
inline constexpr std::uint16_t fmShareExclusive = 0x0010;
inline constexpr std::uint16_t fmShareDenyWrite = 0x0020;
inline constexpr std::uint16_t fmShareDenyRead = 0x0030;
inline constexpr std::uint16_t fmShareDenyNone = 0x0040;
inline constexpr std::uint16_t fmCreate = 0xFFFF;

class TFileStream : public TStream {
 public:
  // Raises EFOpenError (msg::kFOpenError) or, for fmCreate, EFCreateError.
  TFileStream(const String& fileName, std::uint16_t mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;
  const String& FileName() const { return fileName_; }

 private:
  struct Handle;  // platform file handle, in the backend file
  String fileName_;
  std::unique_ptr<Handle> handle_;
};

enum TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csDesigning = 1u << 1,
  csDestroying = 1u << 2,
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;  // frees owned components, last created first
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const String& Name() const { return name_; }
  void SetName(const String& name) { name_ = name; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const;

  unsigned ComponentState() const { return state_; }
  bool Designing() const { return (state_ & csDesigning) != 0; }
  // Marks this component and those it owns as being in a designer.
  void SetDesigning(bool designing);

  // Stored layouts: BeginLoading marks the component csLoading before its
  // properties are set; Loaded() runs once they are all read and clears it.
  void BeginLoading() { state_ |= csLoading; }
  virtual void Loaded();

  // Detaches a component from this owner without freeing it.
  void RemoveComponent(TComponent* component);
  void InsertComponent(TComponent* component);

 private:
  TComponent* owner_ = nullptr;
  String name_;
  unsigned state_ = 0;
  std::vector<TComponent*> components_;  // owned, in order of creation
};

// Reads a stored layout: `build` creates the owned components and sets their
// properties. Root is marked csLoading, and so is each component created
// meanwhile with a loading owner. Then every loading component gets Loaded(),
// those it owns first (in order of creation), root last; csLoading is cleared
// just before each call. When build or a Loaded throws, none stays loading.
// With `loadedFailed`, a Loaded that throws is reported by calling it inside
// the handler of that exception, and the other components still get theirs.
void ReadLayout(TComponent& root, const std::function<void()>& build,
                const std::function<void()>& loadedFailed = {});

}  // namespace vcl
