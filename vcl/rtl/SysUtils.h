// Run-time routines of the class library: the exception family, message
// formatting, text-to-number conversion, file names and directory search.
// Texts are UTF-8 std::string throughout; nothing here owns global state
// except the locale's decimal separator, read once at start-up.
// SysUtils.cpp holds the portable routines but one: StrToFloat has its own
// file, StrToFloat.cpp. What the platform supplies is listed in
// CorePlatform.h.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace vcl {

using String = std::string;

// Base of every exception the system raises or catches; carries its message.
class Exception : public std::exception {
 public:
  explicit Exception(String message);
  const String& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  String message_;
};

#define VCL_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
   public:                                \
    using Base::Base;                     \
  }

VCL_DECLARE_EXCEPTION(EConvertError, Exception);
// Silent exception: cancels an operation without an error box.
VCL_DECLARE_EXCEPTION(EAbort, Exception);
VCL_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
VCL_DECLARE_EXCEPTION(EInvalidOperation, Exception);
VCL_DECLARE_EXCEPTION(EListError, Exception);
VCL_DECLARE_EXCEPTION(EOutOfMemory, Exception);
VCL_DECLARE_EXCEPTION(ERegistryException, Exception);
VCL_DECLARE_EXCEPTION(EStreamError, Exception);
VCL_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
VCL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
VCL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
VCL_DECLARE_EXCEPTION(EReadError, EStreamError);
VCL_DECLARE_EXCEPTION(EWriteError, EStreamError);
// Hardware faults turned into exceptions (for instance inside a plug-in).
VCL_DECLARE_EXCEPTION(EExternal, Exception);
VCL_DECLARE_EXCEPTION(EAccessViolation, EExternal);
VCL_DECLARE_EXCEPTION(EIntError, EExternal);
VCL_DECLARE_EXCEPTION(EDivByZero, EIntError);
VCL_DECLARE_EXCEPTION(EMathError, EExternal);
VCL_DECLARE_EXCEPTION(EZeroDivide, EMathError);

// Message texts of the class library, Japanese as the program shows them.
namespace msg {
inline constexpr const char* kInvalidFloat = "'%s' は浮動小数点数ではありません";
inline constexpr const char* kFOpenError = "ファイル %s は開けません";
inline constexpr const char* kFCreateError = "ファイル %s を作成できません";
inline constexpr const char* kReadError = "ストリームの読み込みエラー";
inline constexpr const char* kWriteError = "ストリームの書き込みエラー";
inline constexpr const char* kUnknownExtension = "拡張子 .%s の画像形式は処理できません";
inline constexpr const char* kDivByZero = "ゼロによる除算";
inline constexpr const char* kListIndexError = "リストのインデックスが範囲を超えています (%d)";
inline constexpr const char* kInvalidFormat = "書式 '%s' が無効か、引数と合っていません";
inline constexpr const char* kInvalidRegType = "'%s' のデータ型が無効です";
inline constexpr const char* kOutOfMemory = "メモリが足りません";
inline constexpr const char* kStreamSetSize = "ストリームのサイズを変更できません";
}  // namespace msg

// Format("%s: %d", {"a", 3}). Supports %s, %d and %%; an argument of the
// wrong kind or a missing one raises EConvertError, as the library does.
using FormatArg = std::variant<String, std::int64_t>;
class FormatArgs {
 public:
  FormatArgs(std::initializer_list<FormatArg> args) : args_(args) {}
  const std::vector<FormatArg>& Items() const { return args_; }

 private:
  std::vector<FormatArg> args_;
};
String Format(const String& format, const FormatArgs& args);

String IntToStr(std::int64_t value);

// How an error message reads in the error box: with "." appended when its last byte sorts after
// '.' (so after any non-ASCII character as well). The command-line tool writes its Japanese
// errors the same way.
String ErrorBoxText(const String& message);

// Decimal separator of the user's locale; read by InitLocaleSettings() at
// start-up (and on first use if nobody called it), settable for tests.
char DecimalSeparator();
void SetDecimalSeparator(char separator);
void InitLocaleSettings();

// Text to 80-bit extended: optional blanks, sign, digits with the locale's
// decimal separator, optional exponent E/e with sign, optional blanks.
// Correctly rounded (ties to even) on every target. Anything else raises
// EConvertError with msg::kInvalidFloat.
long double StrToFloat(const String& text);
bool TryStrToFloat(const String& text, long double& value);

// ASCII-only case mapping and comparison, as the library's file-name rules.
String UpperCase(const String& text);
String LowerCase(const String& text);
bool SameText(const String& a, const String& b);

// File names. Separators are '\', '/' and ':' on every target.
String ExtractFilePath(const String& fileName);  // up to and including the last separator
String ExtractFileName(const String& fileName);  // after the last separator
// From the last '.', dot included; "" if a separator follows it.
String ExtractFileExt(const String& fileName);
// Adds PathDelim unless the path is empty or already ends in '\' or '/'.
String IncludeTrailingPathDelimiter(const String& path);
extern const char PathDelim;  // '\' on Windows, '/' elsewhere

bool FileExists(const String& fileName);
String GetCurrentDir();
// Full path of the running executable.
String ExecutableFileName();

// Directory search by mask, as find-first/find-next: the entries of one folder
// whose names match the mask (case-insensitive '*' and '?'), in the order the
// system delivers them. Entries with only normal, read-only, archive and
// attributes in `attr` are listed; hidden entries (and on Linux dot files),
// system entries and folders only when their attribute is in `attr`.
inline constexpr int faReadOnly = 0x01;
inline constexpr int faHidden = 0x02;
inline constexpr int faSysFile = 0x04;
inline constexpr int faDirectory = 0x10;
inline constexpr int faArchive = 0x20;
inline constexpr int faAnyFile = 0x3F;

struct TSearchRec {
  String Name;
  int Attr = 0;
  std::int64_t Size = 0;
};
std::vector<TSearchRec> FindFiles(const String& folderAndMask, int attr);
// '*' stands for any run of characters, '?' for exactly one; ASCII letters
// match in either case. No DOS rules: "*.*" wants a dot in the name.
bool MatchesMask(const String& name, const String& mask);

}  // namespace vcl
