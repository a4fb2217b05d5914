// The command line of velmora-cli, parsed into what a run needs. Parsing
// only reads the arguments; a malformed command line raises UsageError,
// which the tool reports with its usage text.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::cli {

inline constexpr const char* kVersionText = "velmora-cli 1.11";

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Action { kRun, kHelp, kVersion };

struct CommandLine {
  Action action = Action::kRun;
  std::vector<std::string> pairs;    // COEF FILE COEF FILE ...
  std::optional<std::string> table;  // --table ROWS.tsv instead of pairs
  std::string output;
  std::string constant;
  bool stretch = false;
  bool quiet = false;
  std::optional<char> decimalSeparator;
  std::vector<std::string> pluginFolders;
};

// arguments: without the program's name. A COEF may begin with '-' when a
// digit, '.' or ',' follows; "--" ends the options.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();

}  // namespace velmora::cli
