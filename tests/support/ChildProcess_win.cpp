/*
 * Starts a program with CreateProcessW and captures its output through inheritable file handles.
 * Windows passes a single command line and one environment block, so RunChild first joins the
 * quoted arguments and the changed variables into those forms. It waits without a time limit, then
 * closes the files before CapturedResult reads them.
 */
#include <algorithm>
#include <cwchar>
#include <stdexcept>

#include "tests/support/ChildProcess.h"
#include "tests/support/Paths.h"
#include "vcl/rtl/TextConv.h"
#include "win32/Win32.h"

namespace test_support {
namespace {

// One argument quoted so that CommandLineToArgvW gives it back unchanged:
// backslashes double only before a quote (or the closing quote).
std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    // Backslashes are held back until the next character shows whether they must be doubled.
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n + 1, the last one escaping the quote: one backslash
    // and a quote turn into three backslashes and a quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // A trailing backslash would otherwise escape the closing quote and join this argument to the
  // next.
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

// Owns a capture file whose handle a child can inherit; copying is deleted because two owners
// would close the same handle twice.
class InheritedFile {
 public:
  explicit InheritedFile(const std::wstring& name) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle_ = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    // After a throw here the destructor does not run, so an invalid handle is never passed to
    // CloseHandle.
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a capture file");
  }
  ~InheritedFile() { CloseHandle(handle_); }
  InheritedFile(const InheritedFile&) = delete;
  InheritedFile& operator=(const InheritedFile&) = delete;
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// This process's environment block with the changes, sorted as Windows keeps it.
std::wstring EnvironmentBlock(const Environment& changes) {
  std::vector<std::wstring> variables;
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* variable = block; *variable != L'\0'; variable += wcslen(variable) + 1) {
    const std::wstring text = variable;
    // The search starts at index 1 because Windows keeps entries for drive folders whose names
    // begin with an equals sign, such as "=C:"; a search from 0 would give them an empty name.
    const std::wstring name = text.substr(0, text.find(L'=', 1));
    bool changed = false;
    for (const auto& change : changes)
      changed = changed || _wcsicmp(vcl::Utf8ToWide(change.first).c_str(), name.c_str()) == 0;
    if (!changed) variables.push_back(text);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : changes)
    if (!value.empty()) variables.push_back(vcl::Utf8ToWide(name + "=" + value));
  std::sort(variables.begin(), variables.end(), [](const std::wstring& a, const std::wstring& b) {
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
  });
  std::wstring joined;
  for (const std::wstring& variable : variables) joined += variable + L'\0';
  return joined + L'\0';
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& scratchFolder, const Environment& environment) {
  const std::string outName = scratchFolder + "\\child.out";
  const std::string errName = scratchFolder + "\\child.err";
  // With no application name passed, CreateProcessW takes the program from the first token, and
  // the quotes keep a path with spaces whole.
  std::wstring commandLine = Quoted(vcl::Utf8ToWide(program));
  for (const std::string& argument : arguments)
    commandLine += L" " + Quoted(vcl::Utf8ToWide(argument));
  DWORD code = 0;
  {
    InheritedFile out(vcl::Utf8ToWide(outName));
    InheritedFile err(vcl::Utf8ToWide(errName));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out.Handle();
    startup.hStdError = err.Handle();
    PROCESS_INFORMATION process{};
    std::wstring variables = EnvironmentBlock(environment);
    // Handle inheritance must be TRUE for the child to receive the capture files. The command line
    // is passed as a writable buffer because CreateProcessW may modify it.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT, variables.data(), nullptr, &startup,
                        &process)) {
      throw std::runtime_error("cannot start " + program);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // Read after the wait, since a running process would report STILL_ACTIVE.
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
  return CapturedResult(static_cast<int>(code), outName, errName);
}

}  // namespace test_support
