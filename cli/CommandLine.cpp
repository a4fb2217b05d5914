/*
 * Turns the tool's arguments into a CommandLine, or throws a UsageError at the first thing wrong
 * with them. ParseCommandLine walks the arguments once through an ArgumentCursor, gathers what is
 * not an option as row cells and lets small converters check the option values. CheckRows then
 * tests the combination as a whole, which is only possible after the last argument. OutputFormatOf
 * works on the parsed result, and UsageText supplies the help in the language asked for.
 */
#include "cli/CommandLine.h"

#include <cctype>

namespace velmora::cli {
namespace {

// "-0.5", "-.5", "-,5" and "-" are coefficients, not options.
bool LooksLikeOption(const std::string& argument) {
  // An empty argument is no option either, so it can stand for an empty cell. "--" does count as
  // one, which is how it reaches its own test in ParseCommandLine.
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(std::isdigit(static_cast<unsigned char>(next)) || next == '.' || next == ',');
}

// Reads the arguments front to back, so that an option can consume the one after it. It keeps a
// reference, so the vector must outlive it, and Next does not check the end: ask AtEnd first.
class ArgumentCursor {
 public:
  explicit ArgumentCursor(const std::vector<std::string>& arguments) : arguments_(arguments) {}
  bool AtEnd() const { return index_ >= arguments_.size(); }
  const std::string& Next() { return arguments_[index_++]; }
  // The value of an option: after '=' in "--name=value", else the next argument.
  std::string ValueOf(const std::string& option, const std::optional<std::string>& inlineValue) {
    // An inline value counts even when it is empty: "--table=" yields an empty text and leaves the
    // next argument alone.
    if (inlineValue) return *inlineValue;
    if (AtEnd()) throw UsageError(msg::kNeedsValue, {option});
    // The next argument is taken whatever it looks like, so "-c -0.5" works, and "-o --quiet"
    // names the output "--quiet".
    return Next();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
};

// The size is in bytes, so a non-ASCII character, which takes two or more bytes in UTF-8, is
// refused like a longer text.
char SingleCharacter(const std::string& option, const std::string& value) {
  if (value.size() != 1) {
    throw UsageError(msg::kOneCharacter, {option, value});
  }
  return value[0];
}

// Accepts plain digits only, without sign or spaces. Zero doubles as the mark of a bad value, so
// an empty text, "0" and "4x" all end in the same error.
int ThreadCount(const std::string& option, const std::string& value) {
  int count = 0;
  for (const char c : value) {
    // Testing before the multiplication keeps count far from overflow. The largest value accepted
    // is 99999: for "123456" count is 12345 when the 6 arrives, which is above 9999, so the text
    // is refused.
    if (!std::isdigit(static_cast<unsigned char>(c)) || count > 9999) {
      count = 0;
      break;
    }
    count = count * 10 + (c - '0');
  }
  if (count < 1) throw UsageError(msg::kThreadCount, {option, value});
  return count;
}

OutputFormat ParseOutputFormat(const std::string& value) {
  if (vcl::SameText(value, "bmp")) return OutputFormat::kBmp;
  if (vcl::SameText(value, "png")) return OutputFormat::kPng;
  if (vcl::SameText(value, "tiff") || vcl::SameText(value, "tif")) return OutputFormat::kTiff;
  throw UsageError(msg::kUnknownFormat, {value});
}

// The order of the checks decides which message a command line with several mistakes gets. With
// "0.5 a.bmp 0.3" there are three cells, so the last coefficient lacks its file. Empty cells are
// let through here, since they still count as arguments.
void CheckRows(const CommandLine& command) {
  if (command.table && !command.pairs.empty()) {
    throw UsageError(msg::kPairsOrTable);
  }
  if (!command.table && command.pairs.empty()) throw UsageError(msg::kNoRows);
  if (command.pairs.size() % 2 != 0) throw UsageError(msg::kCoefficientWithoutFile);
  if (command.output.empty()) throw UsageError(msg::kOutputRequired);
}

}  // namespace

// When an option is repeated the last value wins, except for plug-in folders, which add up in the
// order given.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  ArgumentCursor cursor(arguments);
  bool optionsEnded = false;
  while (!cursor.AtEnd()) {
    const std::string argument = cursor.Next();
    // Coefficients and files go into the same list, and only their position tells them apart: even
    // indices are coefficients, odd ones files. After "--" everything lands here, a second "--"
    // included.
    if (optionsEnded || !LooksLikeOption(argument)) {
      command.pairs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument;
    std::optional<std::string> inlineValue;
    // Only names with two dashes are split, at the first '=': "--output=a=b.png" gives the value
    // "a=b.png". "-o=x" stays whole and ends as an unknown option.
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    // This list must agree with the branches below. An option missing here would have its
    // "--name=value" form refused; one listed without reading its value would silently drop it.
    const bool takesValue = name == "-o" || name == "--output" || name == "-c" ||
                            name == "--constant" || name == "--table" ||
                            name == "--decimal-separator" || name == "-p" || name == "--plugins" ||
                            name == "--format" || name == "--threads";
    if (!takesValue && inlineValue) throw UsageError(msg::kTakesNoValue, {name});

    // Help and version return at once: later arguments are not looked at and CheckRows is skipped,
    // so they need no rows or output. A mistake before them is still raised.
    if (name == "--help") {
      command.action = Action::kHelp;
      return command;
    } else if (name == "--version") {
      command.action = Action::kVersion;
      return command;
    } else if (name == "-o" || name == "--output") {
      command.output = cursor.ValueOf(name, inlineValue);
      // Without this test an empty name would pass as a missing option and get the message of
      // CheckRows instead.
      if (command.output.empty()) throw UsageError(msg::kNeedsFileName, {name});
    } else if (name == "-c" || name == "--constant") {
      // Kept as text; nothing here checks that it is a number.
      command.constant = cursor.ValueOf(name, inlineValue);
    } else if (name == "--table") {
      command.table = cursor.ValueOf(name, inlineValue);
    } else if (name == "--decimal-separator") {
      command.decimalSeparator = SingleCharacter(name, cursor.ValueOf(name, inlineValue));
    } else if (name == "--format") {
      command.format = ParseOutputFormat(cursor.ValueOf(name, inlineValue));
    } else if (name == "--threads") {
      command.threads = ThreadCount(name, cursor.ValueOf(name, inlineValue));
    } else if (name == "-p" || name == "--plugins") {
      command.pluginFolders.push_back(cursor.ValueOf(name, inlineValue));
    } else if (name == "-s" || name == "--stretch") {
      command.stretch = true;
    } else if (name == "-q" || name == "--quiet") {
      command.quiet = true;
    } else {
      throw UsageError(msg::kUnknownOption, {name});
    }
  }
  CheckRows(command);
  return command;
}

// An explicit --format wins over the extension. Any other extension, or none at all, gives a BMP.
OutputFormat OutputFormatOf(const CommandLine& command) {
  if (command.format) return *command.format;
  const std::string extension = vcl::ExtractFileExt(command.output);
  if (vcl::SameText(extension, ".png")) return OutputFormat::kPng;
  if (vcl::SameText(extension, ".tif") || vcl::SameText(extension, ".tiff"))
    return OutputFormat::kTiff;
  return OutputFormat::kBmp;
}

namespace {

// Describes the same options as the English text in UsageText, so a changed option has to be
// edited in both.
const char* const kJapaneseUsage =
    "使い方: velmora-cli [オプション] 係数 ファイル [係数 ファイル ...]\n"
    "        velmora-cli [オプション] --table 行.tsv\n"
    "\n"
    "グレースケール画像を重み付きで足し合わせます。結果の各画素は、各行の係数と\n"
    "その行のファイルのその画素の濃淡値 (赤の値) の積の和に定数項を加えたもので、\n"
    "固定小数点 (濃淡値の 1/256) で求めます。和は 0..255 に切り詰めるか、--stretch\n"
    "では最小が 0、最大が 255 になるよう引き伸ばします。結果の大きさは 1 行目の画像\n"
    "の大きさで、ほかの行の画像は左上の隅をそろえて重ねます。\n"
    "\n"
    "行は 係数 ファイル の組を順に並べたもの (空の引数は空のセル)、または 行.tsv の\n"
    "各行 (係数、タブ、ファイル名。ファイル名は表のフォルダーからの相対) です。最後\n"
    "の方のセルが欠けた行は使いません。最後のそろった行より前に欠けた行があると、\n"
    "そこで止まります。\n"
    "\n"
    "オプション:\n"
    "  -o, --output ファイル      結果 (必須。できあがってから置き換えます): .png は\n"
    "                             8 ビットのグレースケール PNG、.tif/.tiff はグレー\n"
    "                             スケールの TIFF、それ以外は BMP\n"
    "      --format bmp|png|tiff  拡張子にかかわらず結果の形式を決めます\n"
    "  -c, --constant 値          定数項 (濃淡値の単位。既定はなし、0)\n"
    "  -s, --stretch              明度調整: 切り詰めずに引き伸ばします\n"
    "      --table 行.tsv         行を表のファイルから読みます\n"
    "      --decimal-separator C  数値の小数点の記号 (既定は地域の設定)\n"
    "  -p, --plugins フォルダー   Susie プラグイン (*.spi) のフォルダー。複数指定可\n"
    "  -q, --quiet                進み具合を表示しません\n"
    "      --threads N            合成に使うスレッドの数 (既定はプロセッサーごとに 1、\n"
    "                             小さな画像では少なく)\n"
    "      --help                 この説明\n"
    "      --version              版\n"
    "\n"
    "ファイル: BMP、PNG、JPEG、TIFF、GIF (最初の画像の赤の値。16 ビットの値は上位\n"
    "バイト)、またはプラグインの形式 (プラグインが優先します)。メッセージは日本語の\n"
    "ロケール (LC_ALL、LC_MESSAGES、LANG。Windows でこれらがなければユーザーの表示\n"
    "言語) では日本語、それ以外では英語です。\n"
    "\n"
    "係数は '-' で始まってもかまいません。'-' で始まるファイルの前には -- を置きます。\n"
    "終了コード: 0 完了、1 エラーで止まった (メッセージは標準エラー出力)、2 使い方の\n"
    "誤り。\n";

}  // namespace

std::string UsageText(Language language) {
  if (language == Language::kJapanese) return kJapaneseUsage;
  return "usage: velmora-cli [options] COEF FILE [COEF FILE ...]\n"
         "       velmora-cli [options] --table ROWS.tsv\n"
         "\n"
         "Combines greyscale images by a weighted sum. Each pixel of the result is the\n"
         "sum over the rows of COEF times the grey level (the red channel) of FILE at\n"
         "that pixel, plus the constant, in fixed point (1/256 grey level); the sum is\n"
         "clamped to 0..255 or, with --stretch, stretched so that the smallest becomes 0\n"
         "and the largest 255. Row 1's image gives the result's size; the images of the\n"
         "other rows are aligned at the top-left corner.\n"
         "\n"
         "Rows are the COEF FILE pairs in order (an empty argument is an empty cell), or\n"
         "the lines of ROWS.tsv: a coefficient, a tab and a file name, relative to the\n"
         "table's folder. Rows missing a cell at the end are left out; an incomplete row\n"
         "before the last complete one stops the run.\n"
         "\n"
         "options:\n"
         "  -o, --output FILE          the result (required; replaced only when it is\n"
         "                             ready): an 8-bit greyscale PNG for .png, a greyscale\n"
         "                             TIFF for .tif/.tiff, else a BMP\n"
         "      --format bmp|png|tiff  the result's format, whatever its extension\n"
         "  -c, --constant TEXT        constant term in grey levels (default: none, 0)\n"
         "  -s, --stretch              brightness adjustment: stretch instead of clamping\n"
         "      --table ROWS.tsv       read the rows from a table file\n"
         "      --decimal-separator C  decimal separator of the numbers (default: the\n"
         "                             locale's)\n"
         "  -p, --plugins DIR          a folder of Susie plug-ins (*.spi); repeatable\n"
         "  -q, --quiet                no progress display\n"
         "      --threads N            threads for the combination (default: one per\n"
         "                             processor, fewer for small images)\n"
         "      --help                 this text\n"
         "      --version              the version\n"
         "\n"
         "FILE: BMP, PNG, JPEG, TIFF or GIF (the first image; the red samples, 16-bit\n"
         "samples by their high byte), or a format of a plug-in, which takes precedence.\n"
         "Messages are in Japanese under a Japanese locale (LC_ALL, LC_MESSAGES, LANG;\n"
         "on Windows without them, the user's UI language), else in English.\n"
         "\n"
         "A COEF may begin with '-'; use -- before a FILE that does. Exit status: 0 done,\n"
         "1 the run stopped on an error (its message on stderr), 2 a usage error.\n";
}

}  // namespace velmora::cli
