/*
 * Starts a program with posix_spawn, its output directed into two files in the scratch folder and
 * its input taken from /dev/null. RunChild blocks until the child ends, then has CapturedResult
 * read the files. Both files have fixed names, so runs that overlap need separate scratch folders.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"

extern char** environ;

namespace test_support {

namespace {

std::vector<std::string> ChildEnvironment(const Environment& changes) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    const std::string name = text.substr(0, text.find('='));
    bool changed = false;
    // Inherited entries that the caller changes are left out here, so the new value added below is
    // the sole one and an empty value removes the variable.
    for (const auto& change : changes) changed = changed || change.first == name;
    if (!changed) variables.push_back(text);
  }
  for (const auto& [name, value] : changes)
    if (!value.empty()) variables.push_back(name + "=" + value);
  return variables;
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& scratchFolder, const Environment& environment) {
  const std::string outName = scratchFolder + "/child.out";
  const std::string errName = scratchFolder + "/child.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outName.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errName.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> texts{program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers are taken once texts is complete, since a later insertion could move the strings.
  // The same holds for envp.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = ChildEnvironment(environment);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn returns the error number itself, and it takes program as a path without searching
  // PATH.
  const int failed =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + program);
  int status = 0;
  // A wait interrupted by a signal returns -1 and is simply repeated.
  while (waitpid(child, &status, 0) < 0) {
  }
  // A child killed by a signal reports 128 plus its number, as shells do: SIGSEGV (11) gives 139.
  return CapturedResult(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), outName,
                        errName);
}

}  // namespace test_support
