// Writing the result without risking the user's file: the BMP (or what a
// writer makes of the result) goes to a temporary file in the destination's
// folder and is renamed over the destination only once it is complete.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "combine/ResultRows.h"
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

// The same BMP file as SaveResult writes, made from the streaming engine's
// strips as they come: the header at Begin, each strip at its place. The
// errors are SaveResult's and come at Commit, after the run: a file that
// cannot be created or written keeps the run going (its rows are dropped),
// so that an error of the run itself is the one reported, as when the result
// is saved after the run. Without Commit the temporary file is removed.
class ResultBitmapFile : public ResultRows {
 public:
  explicit ResultBitmapFile(std::string fileName);
  ~ResultBitmapFile() override;
  ResultBitmapFile(const ResultBitmapFile&) = delete;
  ResultBitmapFile& operator=(const ResultBitmapFile&) = delete;

  void Begin(const vcl::TDibImage& shape) override;
  void Put(int first, int count, const std::uint8_t* bottomUp) override;
  // Raises the first error, or moves the finished file over the destination.
  void Commit();

 private:
  template <class Step>
  void Guarded(Step step);

  std::string fileName_;
  std::string temporary_;
  std::mutex mutex_;  // Put comes from several threads
  std::unique_ptr<vcl::TFileStream> file_;
  std::exception_ptr error_;
  std::int64_t pixelOffset_ = 0;
  std::size_t stride_ = 0;
  int height_ = 0;
};

}  // namespace velmora
