/*
 * Writes the result under a temporary name and replaces the destination by a single rename at the
 * end, either from a whole picture in one call or from strips that arrive in any order. The strip
 * path runs Begin, then Put, then Commit; the first exception is stored, turns later steps into
 * no-ops and surfaces in Commit.
 */
#include "combine/ResultFile.h"

#include "combine/ReplaceFile.h"
#include "vcl/graphics/BmpCodec.h"
#include "vcl/rtl/Classes.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora {
namespace {

[[noreturn]] void CannotCreate(const std::string& fileName) {
  throw vcl::EFCreateError(vcl::Format(vcl::msg::kFCreateError, {fileName}));
}

// Beside the destination, so that the rename stays on one volume.
std::string TemporaryFor(const std::string& fileName) {
  return fileName + ".velmora-" + std::to_string(ProcessNumber()) + ".tmp";
}

}  // namespace

void SaveResult(vcl::TPicture& result, const std::string& fileName) {
  SaveResult(result, fileName,
             [](vcl::TBitmap& bitmap, vcl::TStream& file) { bitmap.SaveToStream(file); });
}

void SaveResult(vcl::TPicture& result, const std::string& fileName, const ResultWriter& write) {
  const std::string temporary = TemporaryFor(fileName);
  try {
    // Straight into the file: the temporary file already keeps a failed
    // write away from the destination, so no copy in memory is needed.
    vcl::TFileStream file(temporary, vcl::fmCreate);
    write(*result.Bitmap(), file);
  } catch (const vcl::EFCreateError&) {
    // Unwinding has already closed the stream, which lives inside the try block. The new error
    // names the destination, not the temporary file.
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

// Built from the member, since the parameter is moved from by then; fileName_ must stay declared
// before temporary_.
ResultBitmapFile::ResultBitmapFile(std::string fileName)
    : fileName_(std::move(fileName)), temporary_(TemporaryFor(fileName_)) {}

ResultBitmapFile::~ResultBitmapFile() {
  // Null after Commit or when creation failed.
  if (file_ == nullptr) return;
  file_.reset();
  RemoveFileQuietly(temporary_);
}

template <class Step>
void ResultBitmapFile::Guarded(Step step) {
  // Also keeps Put from using a null file_ after a failed Begin. Takes no lock itself.
  if (error_) return;
  try {
    step();
  } catch (...) {
    error_ = std::current_exception();
  }
}

void ResultBitmapFile::Begin(const vcl::TDibImage& shape) {
  stride_ = shape.Stride;
  height_ = shape.Height;
  Guarded([&] {
    file_ = std::make_unique<vcl::TFileStream>(temporary_, vcl::fmCreate);
    const std::vector<std::uint8_t> start = vcl::bmp::EncodeFileStart(shape);
    pixelOffset_ = static_cast<std::int64_t>(start.size());
    file_->WriteBuffer(start.data(), pixelOffset_);
  });
}

void ResultBitmapFile::Put(int first, int count, const std::uint8_t* bottomUp) {
  // Seek and write share one file position, so both need the lock.
  const std::lock_guard lock(mutex_);
  Guarded([&] {
    // Row y is file row height - 1 - y: the strip's bottom row comes first.
    const int fileRow = height_ - first - count;
    // With height 10, first 4 and count 3, fileRow is 3, where image row 6 belongs.
    const std::int64_t at = pixelOffset_ + static_cast<std::int64_t>(stride_) * fileRow;
    if (file_->Seek(at, vcl::TSeekOrigin::soBeginning) != at) {
      throw vcl::EWriteError(vcl::msg::kWriteError);
    }
    file_->WriteBuffer(bottomUp, static_cast<std::int64_t>(stride_) * count);
  });
}

void ResultBitmapFile::Commit() {
  file_.reset();  // closed before the rename
  // Read without the lock: every Put must have returned.
  if (error_) {
    RemoveFileQuietly(temporary_);
    try {
      std::rethrow_exception(error_);
    } catch (const vcl::EFCreateError&) {
      CannotCreate(fileName_);
    }
  }
  if (!MoveReplacing(temporary_, fileName_)) {
    RemoveFileQuietly(temporary_);
    CannotCreate(fileName_);
  }
}

}  // namespace velmora
