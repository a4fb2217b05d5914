// What velmora-cli needs of its process and console, per platform
// (Console_linux.cpp, Console_win.cpp): the arguments in UTF-8, whether
// stderr is a terminal, and writing UTF-8 text so that it shows on the
// console (the wide console API on Windows) and stays UTF-8 bytes when
// redirected.
#pragma once

#include <string>
#include <vector>

namespace velmora::cli {

enum class Stream { kOut, kErr };

// The arguments after the program's name.
std::vector<std::string> CommandLineArguments(int argc, char** argv);
bool IsTerminal(Stream stream);
void WriteText(Stream stream, const std::string& utf8);

}  // namespace velmora::cli
