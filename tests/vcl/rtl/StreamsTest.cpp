/*
 * Checks the memory and file streams through their shared interface: positions, sizes, growth,
 * copying and the errors they raise. Read and Write report how many bytes they moved, while
 * ReadBuffer and WriteBuffer raise when they cannot move them all. The helpers below write a text
 * at the current position and fetch the content back for comparison. File tests close a stream by
 * leaving its block before they look at the file or open it again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "tests/support/Paths.h"
#include "tests/support/TempFolder.h"
#include "vcl/rtl/Classes.h"

namespace {

std::string ReadAll(vcl::TStream& stream) {
  std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
  // Size does not depend on the position, but reading does, so the stream is rewound first;
  // afterwards it stands at its end.
  stream.SetPosition(0);
  stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

// Takes the bytes straight from the memory block, so the position stays where the test left it.
std::string Content(vcl::TMemoryStream& stream) {
  return std::string(static_cast<const char*>(stream.Memory()),
                     static_cast<std::size_t>(stream.Size()));
}

void WriteText(vcl::TStream& stream, const std::string& text) {
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

TEST(MemoryStream, GrowsAsItIsWritten) {
  vcl::TMemoryStream stream;
  EXPECT_EQ(stream.Size(), 0);
  std::string big(100000, 'q');
  WriteText(stream, "head");
  WriteText(stream, big);
  EXPECT_EQ(stream.Size(), 100004);
  EXPECT_EQ(stream.Position(), 100004);
  EXPECT_EQ(ReadAll(stream), "head" + big);
}

TEST(MemoryStream, SeekPastTheEndReadsNothingAndWritingThereFillsWithZeros) {
  vcl::TMemoryStream stream;
  WriteText(stream, "ab");
  // Size 2 plus 3 gives position 5. Seeking alone leaves the size at 2; the write of "c" then
  // fills bytes 2 to 4 with zeros and makes the size 6.
  EXPECT_EQ(stream.Seek(3, vcl::TSeekOrigin::soEnd), 5);
  char byte = 'x';
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(stream.Size(), 2);
  WriteText(stream, "c");
  EXPECT_EQ(Content(stream), std::string("ab\0\0\0c", 6));
  EXPECT_EQ(stream.Seek(-2, vcl::TSeekOrigin::soCurrent), 4);
  // A seek before the start is not refused but returns the negative position, and reads and writes
  // from there move 0 bytes.
  EXPECT_EQ(stream.Seek(-10, vcl::TSeekOrigin::soBeginning), -10);
  EXPECT_EQ(stream.Read(&byte, 1), 0);
  EXPECT_EQ(stream.Write("z", 1), 0);
}

TEST(MemoryStream, SetSizeCutsAndExtendsWithZeros) {
  vcl::TMemoryStream stream;
  WriteText(stream, "abcdef");
  stream.SetSize(2);
  // The cut pulls the position back from 6 to the new end. Growing again leaves it at 2, and the
  // new bytes are zeros, not the former "cde".
  EXPECT_EQ(stream.Position(), 2);
  stream.SetSize(5);
  EXPECT_EQ(Content(stream), std::string("ab\0\0\0", 5));
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_THROW(stream.SetSize(-1), vcl::EStreamError);
  stream.Clear();
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.Position(), 0);
}

TEST(MemoryStream, ShortTransfersRaise) {
  vcl::TMemoryStream stream;
  WriteText(stream, "abc");
  stream.SetPosition(1);
  char buffer[8];
  // Only two bytes are left after position 1, so a request for three raises.
  EXPECT_THROW(stream.ReadBuffer(buffer, 3), vcl::EReadError);
  // Set again so that the next read does not depend on where the failed one left the position.
  stream.SetPosition(1);
  EXPECT_NO_THROW(stream.ReadBuffer(buffer, 2));
  EXPECT_EQ(std::string(buffer, 2), "bc");
  EXPECT_THROW(stream.ReadBuffer(buffer, -1), vcl::EReadError);
  try {
    stream.ReadBuffer(buffer, 1);
    ADD_FAILURE() << "read past the end";
  } catch (const vcl::EReadError& e) {
    EXPECT_EQ(e.Message(), "ストリームの読み込みエラー");
  }
  // One below the largest 64-bit value, so adding ten bytes would overflow the position; this has
  // to end in an exception and not in a wrapped size.
  stream.SetPosition(std::numeric_limits<std::int64_t>::max() - 1);
  EXPECT_THROW(stream.WriteBuffer("0123456789", 10), vcl::EOutOfMemory);
}

TEST(MemoryStream, LoadFromStreamTakesTheWholeSourceFromItsStart) {
  vcl::TMemoryStream source;
  WriteText(source, "0123456789");
  source.SetPosition(7);
  vcl::TMemoryStream target;
  WriteText(target, "old content that is longer");
  // Neither the source position of 7 nor the longer old content may show in the result.
  target.LoadFromStream(source);
  EXPECT_EQ(Content(target), "0123456789");
}

TEST(MemoryStream, CopyFromCopiesCountBytesOrTheWholeSource) {
  vcl::TMemoryStream source;
  WriteText(source, "abcdefgh");
  source.SetPosition(2);
  vcl::TMemoryStream target;
  // A positive count copies from the current source position, here "cde" from position 2. A count
  // of 0 means the whole source from its start, whatever the position, so it returns 8.
  EXPECT_EQ(target.CopyFrom(source, 3), 3);
  EXPECT_EQ(Content(target), "cde");
  EXPECT_EQ(target.CopyFrom(source, 0), 8);
  EXPECT_EQ(Content(target), "cdeabcdefgh");
  source.SetPosition(6);
  // Two bytes remain after position 6, so a copy of three raises instead of stopping short.
  EXPECT_THROW(target.CopyFrom(source, 3), vcl::EReadError);
}

TEST(MemoryStream, SavesToAndLoadsFromFiles) {
  test_support::TempFolder scratch;
  vcl::TMemoryStream stream;
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  WriteText(stream, std::string("BM\0\x01\xFF", 5));
  stream.SaveToFile(scratch.Path() + "保存.bmp");
  EXPECT_EQ(scratch.Read("保存.bmp"), std::string("BM\0\x01\xFF", 5));
  vcl::TMemoryStream loaded;
  loaded.LoadFromFile(scratch.Path() + "保存.bmp");
  EXPECT_EQ(Content(loaded), std::string("BM\0\x01\xFF", 5));
  EXPECT_THROW(loaded.LoadFromFile(scratch.Path() + "absent.bmp"), vcl::EFOpenError);
}

TEST(FileStream, OpenReadsAndCreateReplaces) {
  test_support::TempFolder scratch;
  const std::string name = scratch.Write("data.bin", "original content");
  {
    vcl::TFileStream stream(name, vcl::fmOpenRead);
    EXPECT_EQ(stream.FileName(), name);
    EXPECT_EQ(ReadAll(stream), "original content");
    // On a stream opened for reading, Write reports 0 bytes, and WriteBuffer turns that into an
    // exception.
    EXPECT_EQ(stream.Write("x", 1), 0);
    EXPECT_THROW(stream.WriteBuffer("x", 1), vcl::EWriteError);
  }
  EXPECT_EQ(scratch.Read("data.bin"), "original content");
  {
    vcl::TFileStream stream(name, vcl::fmCreate);
    EXPECT_EQ(stream.Size(), 0);
    WriteText(stream, "new");
  }
  EXPECT_EQ(scratch.Read("data.bin"), "new");
  {
    vcl::TFileStream stream(name, vcl::fmOpenReadWrite);
    stream.Seek(0, vcl::TSeekOrigin::soEnd);
    WriteText(stream, "er");
    stream.SetPosition(0);
    char buffer[16];
    // The buffer has room for 16 bytes, but the file holds "new" and the appended "er", so Read
    // returns 5 without an error.
    EXPECT_EQ(stream.Read(buffer, sizeof buffer), 5);
    EXPECT_THROW(stream.ReadBuffer(buffer, 1), vcl::EReadError);
  }
  EXPECT_EQ(scratch.Read("data.bin"), "newer");
}

TEST(FileStream, SetSizeCutsAndExtends) {
  test_support::TempFolder scratch;
  vcl::TFileStream stream(scratch.Path() + "sized.bin", vcl::fmCreate);
  WriteText(stream, "abcdef");
  stream.SetSize(3);
  // As with memory streams, cutting moves the position to the new end and extending leaves it
  // there.
  EXPECT_EQ(stream.Position(), 3);
  stream.SetSize(5);
  EXPECT_EQ(stream.Position(), 3);
  EXPECT_EQ(ReadAll(stream), std::string("abc\0\0", 5));
}

// Opening and creating fail with different exception classes, and each handler checks that the
// mode fits its class. A folder can be neither opened nor replaced as a file.
TEST(FileStream, FailuresNameTheFile) {
  test_support::TempFolder scratch;
  const std::string missing = scratch.Path() + "absent.bmp";
  const std::string folder = scratch.MakeFolder("folder");
  const std::string noFolder = scratch.Path() + "no folder" + vcl::PathDelim + "new.bmp";
  struct Case {
    std::string name;
    std::uint16_t mode;
    std::string message;
  };
  const Case cases[] = {
      {missing, vcl::fmOpenRead, "ファイル " + missing + " は開けません"},
      {folder, vcl::fmOpenRead, "ファイル " + folder + " は開けません"},
      {noFolder, vcl::fmCreate, "ファイル " + noFolder + " を作成できません"},
      {folder, vcl::fmCreate, "ファイル " + folder + " を作成できません"},
  };
  for (const Case& c : cases) {
    try {
      vcl::TFileStream stream(c.name, c.mode);
      ADD_FAILURE() << c.name << " opened";
    } catch (const vcl::EFOpenError& e) {
      EXPECT_NE(c.mode, vcl::fmCreate) << c.name;
      EXPECT_EQ(e.Message(), c.message);
    } catch (const vcl::EFCreateError& e) {
      EXPECT_EQ(c.mode, vcl::fmCreate) << c.name;
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(FileStream, UnicodeNames) {
  test_support::TempFolder scratch;
  const std::string name = scratch.Path() + "結果画像 ü 😀.bmp";
  {
    vcl::TFileStream stream(name, vcl::fmCreate);
    WriteText(stream, "pixels");
  }
  EXPECT_EQ(scratch.Read("結果画像 ü 😀.bmp"), "pixels");
  vcl::TFileStream stream(name, vcl::fmOpenRead | vcl::fmShareDenyWrite);
  EXPECT_EQ(ReadAll(stream), "pixels");
}

TEST(FileStream, OffsetsBeyondTwoGibibytes) {
  test_support::TempFolder scratch;
  const std::string name = scratch.Path() + "large.bin";
  // The offset is 4294979641, which does not fit in 32 bits; cut to 32 bits it would become 12345
  // and the size check below would fail.
  const std::int64_t far = (std::int64_t{1} << 32) + 12345;  // past 4 GiB as well
  {
    vcl::TFileStream stream(name, vcl::fmCreate);
    EXPECT_EQ(stream.Seek(far, vcl::TSeekOrigin::soBeginning), far);
    WriteText(stream, "end");
  }
  vcl::TFileStream stream(name, vcl::fmOpenRead);
  EXPECT_EQ(stream.Size(), far + 3);
  EXPECT_EQ(stream.Seek(-3, vcl::TSeekOrigin::soEnd), far);
  char buffer[3];
  stream.ReadBuffer(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "end");
}

}  // namespace
