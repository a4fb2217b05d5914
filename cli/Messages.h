// The texts of velmora-cli in the user's language: Japanese, the program's own texts, or
// English. One table holds every message text in both languages; a text's identifier is the
// constant it is written as in Japanese (vcl::msg::kInvalidFloat, spi::msg::kFOpenErrorSPI,
// formats::msg::kInvalidPng, cli::msg::kRowFile, ...). The engine, the class library and the
// plug-in host raise their messages in Japanese, formatted from those constants, so the tool
// tells which message an exception carries by matching its text against the table.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {

enum class Language { kJapanese, kEnglish };

// The locale variables in POSIX order (the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty; nullptr for unset): Japanese for "ja" or "ja_*" ("ja_JP.UTF-8", "ja_JP.SJIS",
// "ja.eucJP", ...), English for any other value and for none.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// Linux: the locale variables. Windows: the same variables when one is set (as tools ported
// from Linux read them), else Japanese when the user's UI language is Japanese or the ANSI
// code page is 932 (Messages_linux.cpp, Messages_win.cpp).
Language UserLanguage();

// The identifier of a raised message: the Japanese constant whose text it matches, each %s in
// it standing for any text and each %d for a number; nullptr for a message not in the table.
// Compare identifiers by their text: a constant may have a copy in each unit that uses it.
const char* MessageIdentifier(const std::string& message);
// A raised message in `language`: unchanged in Japanese; in English the text of its table
// entry with the same arguments, an argument that is itself a message of the table (the
// detail of an invalid file) translated too. A message the table does not know stays as it is.
std::string Translate(const std::string& message, Language language);
// The table: Japanese and English text of every message.
std::vector<std::pair<const char*, const char*>> MessageTable();
// One of the table's texts (given by its identifier) in `language`, formatted with `args`.
std::string Say(Language language, const char* identifier, const vcl::FormatArgs& args = {});

// The tool's own texts, Japanese; their English forms are in the table.
namespace msg {
inline constexpr const char* kRowFile = "%d 行目 (%s): %s";
inline constexpr const char* kRowNoFile = "%d 行目 (ファイル名なし): %s";
inline constexpr const char* kRowCoefficient = "%d 行目 (係数): %s";
inline constexpr const char* kConstant = "定数項: %s";
inline constexpr const char* kStretchEqual =
    "明度調整: すべての和が等しいので引き伸ばせません (%s)";
inline constexpr const char* kOutput = "出力 %s: %s";
inline constexpr const char* kTryHelp = "使い方は 'velmora-cli --help' で表示されます";
inline constexpr const char* kProgress = "%d/%d枚 %s";
// Usage errors.
inline constexpr const char* kNeedsValue = "オプション %s には値が必要です";
inline constexpr const char* kNeedsFileName = "オプション %s にはファイル名が必要です";
inline constexpr const char* kTakesNoValue = "オプション %s は値をとりません";
inline constexpr const char* kOneCharacter =
    "オプション %s には ASCII 文字 1 つを指定します ('%s' ではなく)";
inline constexpr const char* kThreadCount =
    "オプション %s には 1 以上の整数を指定します ('%s' ではなく)";
inline constexpr const char* kUnknownOption = "不明なオプション %s";
inline constexpr const char* kUnknownFormat = "出力形式 '%s' はありません (bmp, png, tiff)";
inline constexpr const char* kPairsOrTable = "COEF FILE の組と --table は一緒に使えません";
inline constexpr const char* kNoRows = "行がありません";
inline constexpr const char* kCoefficientWithoutFile = "COEF ごとに FILE が必要です";
inline constexpr const char* kOutputRequired = "-o/--output FILE が必要です";
inline constexpr const char* kRowOneIncomplete = "1 行目には係数とファイルが必要です";
}  // namespace msg

}  // namespace velmora::cli
