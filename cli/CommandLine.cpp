#include "cli/CommandLine.h"

#include <cctype>

namespace velmora::cli {
namespace {

// "-0.5", "-.5", "-,5" and "-" are coefficients, not options.
bool LooksLikeOption(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(std::isdigit(static_cast<unsigned char>(next)) || next == '.' || next == ',');
}

class ArgumentCursor {
 public:
  explicit ArgumentCursor(const std::vector<std::string>& arguments) : arguments_(arguments) {}
  bool AtEnd() const { return index_ >= arguments_.size(); }
  const std::string& Next() { return arguments_[index_++]; }
  // The value of an option: after '=' in "--name=value", else the next argument.
  std::string ValueOf(const std::string& option, const std::optional<std::string>& inlineValue) {
    if (inlineValue) return *inlineValue;
    if (AtEnd()) throw UsageError(msg::kNeedsValue, {option});
    return Next();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t index_ = 0;
};

char SingleCharacter(const std::string& option, const std::string& value) {
  if (value.size() != 1) {
    throw UsageError(msg::kOneCharacter, {option, value});
  }
  return value[0];
}

int ThreadCount(const std::string& option, const std::string& value) {
  int count = 0;
  for (const char c : value) {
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

void CheckRows(const CommandLine& command) {
  if (command.table && !command.pairs.empty()) {
    throw UsageError(msg::kPairsOrTable);
  }
  if (!command.table && command.pairs.empty()) throw UsageError(msg::kNoRows);
  if (command.pairs.size() % 2 != 0) throw UsageError(msg::kCoefficientWithoutFile);
  if (command.output.empty()) throw UsageError(msg::kOutputRequired);
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  ArgumentCursor cursor(arguments);
  bool optionsEnded = false;
  while (!cursor.AtEnd()) {
    const std::string argument = cursor.Next();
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
    if (const auto equals = argument.find('=');
        argument.starts_with("--") && equals != std::string::npos) {
      name = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    const bool takesValue = name == "-o" || name == "--output" || name == "-c" ||
                            name == "--constant" || name == "--table" ||
                            name == "--decimal-separator" || name == "-p" || name == "--plugins" ||
                            name == "--format" || name == "--threads";
    if (!takesValue && inlineValue) throw UsageError(msg::kTakesNoValue, {name});

    if (name == "--help") {
      command.action = Action::kHelp;
      return command;
    } else if (name == "--version") {
      command.action = Action::kVersion;
      return command;
    } else if (name == "-o" || name == "--output") {
      command.output = cursor.ValueOf(name, inlineValue);
      if (command.output.empty()) throw UsageError(msg::kNeedsFileName, {name});
    } else if (name == "-c" || name == "--constant") {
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

OutputFormat OutputFormatOf(const CommandLine& command) {
  if (command.format) return *command.format;
  const std::string extension = vcl::ExtractFileExt(command.output);
  if (vcl::SameText(extension, ".png")) return OutputFormat::kPng;
  if (vcl::SameText(extension, ".tif") || vcl::SameText(extension, ".tiff"))
    return OutputFormat::kTiff;
  return OutputFormat::kBmp;
}

std::string UsageText() {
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
         "                             processor)\n"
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
