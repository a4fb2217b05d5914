#include "cli/Console.h"
#include "cli/MemoryReuse.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
  velmora::cli::KeepFreedMemoryForReuse();
  return velmora::cli::RunTool(velmora::cli::CommandLineArguments(argc, argv));
}
