#include "cli/Tool.h"

#include <cstring>
#include <new>

#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/Messages.h"
#include "cli/Plugins.h"
#include "cli/ProgressLine.h"
#include "cli/RowTable.h"
#include "combine/CombineRows.h"
#include "combine/ResultFile.h"
#include "combine/StreamRows.h"
#include "formats/Formats.h"
#include "vcl/graphics/Graphics.h"
#include "vcl/rtl/SysUtils.h"

namespace velmora::cli {
namespace {

// Where a run was when it stopped: before the first row (plug-ins, table, constant), at a row
// (loading its file, then its coefficient; after the last one the final pass), or saving.
struct RunPlace {
  enum Stage { kSetUp, kRow, kSaving } stage = kSetUp;
  int row = 0;
};

void WriteError(Language language, const std::string& text) {
  // In Japanese the program's text, with the full stop its error box adds.
  const std::string line = "velmora-cli: " + text;
  WriteText(Stream::kErr,
            (language == Language::kJapanese ? vcl::ErrorBoxText(line) : line) + "\n");
}

int UsageFailure(Language language, const UsageError& error) {
  WriteText(Stream::kErr,
            "velmora-cli: " + error.Message(language) + "\n" + Say(language, msg::kTryHelp) + "\n");
  return kExitUsage;
}

// The error line's text: the message in the user's language, and what it concerns.
std::string ErrorText(Language language, const std::string& message, const RunPlace& place,
                      const CommandLine& command, const RowTable& rows, bool createError) {
  const std::string text = Translate(message, language);
  const char* identifier = MessageIdentifier(message);
  // By text: the same constant may stand at different addresses in different units.
  const auto is = [identifier](const char* other) {
    return identifier != nullptr && std::strcmp(identifier, other) == 0;
  };
  switch (place.stage) {
    case RunPlace::kSetUp:
      // The constant is converted before the first row; nothing else there is a number.
      if (is(vcl::msg::kInvalidFloat)) return Say(language, msg::kConstant, {text});
      return text;
    case RunPlace::kRow: {
      if (is(vcl::msg::kInvalidFloat))
        return Say(language, msg::kRowCoefficient, {place.row, text});
      if (is(vcl::msg::kDivByZero) && command.stretch)
        return Say(language, msg::kStretchEqual, {text});
      const std::string file = rows.Cell(kFileColumn, place.row);
      if (file.empty()) return Say(language, msg::kRowNoFile, {place.row, text});
      return Say(language, msg::kRowFile, {place.row, file, text});
    }
    case RunPlace::kSaving:
      break;
  }
  // A file that cannot be created is named in the message already.
  return createError ? text : Say(language, msg::kOutput, {command.output, text});
}

RowTable Rows(const CommandLine& command) {
  return command.table ? ReadRowTable(*command.table) : RowsFromPairs(command.pairs);
}

void Save(const CommandLine& command, vcl::TPicture& result) {
  const OutputFormat format = OutputFormatOf(command);
  if (format == OutputFormat::kBmp) return SaveResult(result, command.output);
  const formats::ImageKind kind =
      format == OutputFormat::kPng ? formats::ImageKind::kPng : formats::ImageKind::kTiff;
  SaveResult(result, command.output, [kind](vcl::TBitmap& bitmap, vcl::TStream& file) {
    formats::SaveGreyImage(bitmap, kind, file);
  });
}

void Combine(const CommandLine& command, const RowTable& rows, Language language, RunPlace& place) {
  vcl::TPicture result;
  vcl::TPicture loadBuffer;
  ProgressLine progress(!command.quiet && IsTerminal(Stream::kErr), language);
  const CombineRequest request{
      .cells = [&rows](int column, int row) { return rows.Cell(column, row); },
      .lastRow = rows.RowCount(),
      .constantText = command.constant,
      .stretch = command.stretch,
      .result = result,
      .loadBuffer = loadBuffer,
      .progress =
          [&](int row, int rowCount) {
            place = {RunPlace::kRow, row};
            progress.Show(row, rowCount, rows.Cell(kFileColumn, row));
          },
  };
  const auto saving = [&] {
    progress.Clear();
    place = {RunPlace::kSaving, 0};
  };
  // Bitmap files stream, straight into the file when it is a BMP; any other
  // row takes the whole run back to row by row.
  if (OutputFormatOf(command) == OutputFormat::kBmp) {
    ResultBitmapFile file(command.output);
    if (StreamRows(request, command.threads, &file)) {
      saving();
      return file.Commit();
    }
  } else if (StreamRows(request, command.threads)) {
    saving();
    return Save(command, result);
  }
  CombineRows(request);
  saving();
  Save(command, result);
}

}  // namespace

int RunTool(const std::vector<std::string>& arguments) {
  const Language language = UserLanguage();
  CommandLine command;
  try {
    command = ParseCommandLine(arguments);
  } catch (const UsageError& error) {
    return UsageFailure(language, error);
  }
  if (command.action == Action::kHelp) {
    WriteText(Stream::kOut, UsageText(language));
    return kExitDone;
  }
  if (command.action == Action::kVersion) {
    WriteText(Stream::kOut, std::string(kVersionText) + "\n");
    return kExitDone;
  }

  vcl::InitLocaleSettings();
  if (command.decimalSeparator) vcl::SetDecimalSeparator(*command.decimalSeparator);
  RowTable rows;
  RunPlace place;
  try {
    // Registered before the plug-ins, so that a plug-in claiming an extension takes it over.
    const formats::ImageFormats imageFormats;
    const PluginHost plugins = UsePluginFolders(command.pluginFolders);
    rows = Rows(command);
    // The program starts no run without row 1; neither does the tool.
    if (!rows.RowComplete(1)) return UsageFailure(language, UsageError(msg::kRowOneIncomplete));
    Combine(command, rows, language, place);
  } catch (const vcl::EAbort&) {
    return kExitFailed;  // a silent stop: no message, as in the program
  } catch (const vcl::Exception& error) {
    const bool createError = dynamic_cast<const vcl::EFCreateError*>(&error) != nullptr;
    WriteError(language, ErrorText(language, error.Message(), place, command, rows, createError));
    return kExitFailed;
  } catch (const std::bad_alloc&) {
    WriteError(language, ErrorText(language, vcl::msg::kOutOfMemory, place, command, rows, false));
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace velmora::cli
