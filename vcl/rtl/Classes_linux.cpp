// TFileStream on Linux: a file descriptor. POSIX files know no share modes, so only the
// access bits of the mode count (see CorePlatform.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vcl/rtl/Classes.h"
#include "vcl/rtl/CorePlatform.h"

namespace vcl {

struct TFileStream::Handle {
  int fd;
  ~Handle() { close(fd); }
};

namespace {

int OpenDescriptor(const String& fileName, std::uint16_t mode) {
  if (mode == fmCreate) return open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
  if ((mode & 3) == 3) return -1;
  const int fd = open(fileName.c_str(), kAccess[mode & 3] | O_CLOEXEC);
  // Folders open for reading here but are no files to stream, as on Windows.
  struct stat st {};
  if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    return -1;
  }
  return fd;
}

// One read or write, repeated when a signal interrupted it.
template <typename Call>
std::int64_t Retrying(Call call) {
  for (;;) {
    const ssize_t n = call();
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

TFileStream::TFileStream(const String& fileName, std::uint16_t mode) : fileName_(fileName) {
  const int fd = OpenDescriptor(fileName, mode);
  if (fd < 0) detail::RaiseFileStreamError(fileName, mode);
  handle_.reset(new Handle{fd});
}

TFileStream::~TFileStream() = default;

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  auto* bytes = static_cast<char*>(buffer);
  return detail::TransferAll(count, [&](std::int64_t done, std::int64_t n) {
    return Retrying([&] { return read(handle_->fd, bytes + done, static_cast<std::size_t>(n)); });
  });
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  return detail::TransferAll(count, [&](std::int64_t done, std::int64_t n) {
    return Retrying([&] { return write(handle_->fd, bytes + done, static_cast<std::size_t>(n)); });
  });
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  static constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  return lseek(handle_->fd, static_cast<off_t>(offset), kWhence[static_cast<int>(origin)]);
}

void TFileStream::SetSize(std::int64_t size) {
  const std::int64_t position = Position();
  if (size < 0 || ftruncate(handle_->fd, static_cast<off_t>(size)) != 0) {
    throw EStreamError(msg::kStreamSetSize);
  }
  if (position > size) SetPosition(size);
}

}  // namespace vcl
