#include "cli/Tool.h"

#include <new>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Plugins.h"
#include "cli/ProgressLine.h"
#include "cli/RowTable.h"
#include "combine/CombineRows.h"
#include "combine/ResultFile.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace velmora::cli {
namespace {

int UsageFailure(const std::string& problem) {
  WriteText(Stream::kErr, "velmora-cli: " + problem + "\n\n" + UsageText());
  return kExitUsage;
}

int RunFailure(const std::string& message) {
  WriteText(Stream::kErr, vcl::TApplication::ErrorBoxText(message) + "\n");
  return kExitFailed;
}

RowTable Rows(const CommandLine& command) {
  return command.table ? ReadRowTable(*command.table) : RowsFromPairs(command.pairs);
}

void Combine(const CommandLine& command, const RowTable& rows) {
  vcl::TPicture result;
  vcl::TPicture loadBuffer;
  int lastRow = rows.RowCount();
  ProgressLine progress(!command.quiet && IsTerminal(Stream::kErr));
  CombineRows(
      [&rows](int column, int row) { return rows.Cell(column, row); }, lastRow, command.constant,
      command.stretch, result, loadBuffer,
      [&](int row, int rowCount) { progress.Show(row, rowCount, rows.Cell(kFileColumn, row)); });
  progress.Clear();
  SaveResult(result, command.output);
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments) {
  CommandLine command;
  try {
    command = ParseCommandLine(arguments);
  } catch (const UsageError& error) {
    return UsageFailure(error.what());
  }
  if (command.action == Action::kHelp) {
    WriteText(Stream::kOut, UsageText());
    return kExitDone;
  }
  if (command.action == Action::kVersion) {
    WriteText(Stream::kOut, std::string(kVersionText) + "\n");
    return kExitDone;
  }

  vcl::InitLocaleSettings();
  if (command.decimalSeparator) vcl::SetDecimalSeparator(*command.decimalSeparator);
  try {
    const PluginHost plugins = UsePluginFolders(command.pluginFolders);
    const RowTable rows = Rows(command);
    // The program starts no run without row 1; neither does the tool.
    if (!rows.RowComplete(1)) return UsageFailure("row 1 needs a coefficient and a file");
    Combine(command, rows);
  } catch (const vcl::EAbort&) {
    return kExitFailed;  // a silent stop: no message, as in the program
  } catch (const vcl::Exception& error) {
    return RunFailure(error.Message());
  } catch (const std::bad_alloc&) {
    return RunFailure(vcl::msg::kOutOfMemory);
  }
  return kExitDone;
}

}  // namespace velmora::cli
