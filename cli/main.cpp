/*
 * Restricts the DLL search before RunTool can load plug-ins, then returns its exit status.
 */
#include "cli/Console.h"
#include "cli/MemoryReuse.h"
#include "cli/Tool.h"
#include "spi/DllSearch.h"

int main(int argc, char** argv) {
  spi::RestrictDllSearch();
  velmora::cli::KeepFreedMemoryForReuse();
  return velmora::cli::RunTool(velmora::cli::CommandLineArguments(argc, argv));
}
