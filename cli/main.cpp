#include "cli/Console.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
  return velmora::cli::RunTool(velmora::cli::CommandLineArguments(argc, argv));
}
