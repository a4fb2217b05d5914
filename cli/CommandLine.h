// The command line of velmora-cli, parsed into what a run needs. Parsing
// only reads the arguments; a malformed command line raises UsageError,
// which the tool reports in one line and a pointer to --help.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/Messages.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {

inline constexpr const char* kVersionText = "velmora-cli 1.11";

// One of the usage texts of cli::msg with its arguments.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const char* identifier, vcl::FormatArgs args = {})
      : std::runtime_error(vcl::Format(identifier, args)), identifier_(identifier), args_(args) {}
  std::string Message(Language language) const { return Say(language, identifier_, args_); }

 private:
  const char* identifier_;
  vcl::FormatArgs args_;
};

enum class Action { kRun, kHelp, kVersion };
enum class OutputFormat { kBmp, kPng, kTiff };

struct CommandLine {
  Action action = Action::kRun;
  std::vector<std::string> pairs;    // COEF FILE COEF FILE ...
  std::optional<std::string> table;  // --table ROWS.tsv instead of pairs
  std::string output;
  std::optional<OutputFormat> format;  // --format; else by the output's extension
  std::string constant;
  bool stretch = false;
  bool quiet = false;
  int threads = 0;  // --threads; 0: one per processor
  std::optional<char> decimalSeparator;
  std::vector<std::string> pluginFolders;
};

// arguments: without the program's name. A COEF may begin with '-' when a
// digit, '.' or ',' follows; "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// --format, else ".png" for PNG, ".tif" or ".tiff" for TIFF (any letter case), else BMP.
OutputFormat OutputFormatOf(const CommandLine& command);

// The help text, in the language of the messages.
std::string UsageText(Language language);

}  // namespace velmora::cli
