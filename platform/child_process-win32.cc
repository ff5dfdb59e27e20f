#include "platform/child_process.h"

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/command_line-win32.h"
#include "platform/exit_codes.h"
#include "platform/host_file.h"
#include "platform/wide_text-win32.h"
#include "platform/windows_error-win32.h"

namespace rux {

namespace {

// What CreateProcessW starts without a shell, tried in this order on a
// name without its extension.
constexpr const wchar_t* ProgramExtensions[] = {L"", L".exe", L".com"};

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool HoldsPath(std::wstring_view program) {
  return program.find_first_of(L"\\/:") != std::wstring_view::npos;
}

// "C:\DIR" and "\\SERVER\SHARE": an entry of PATH that does not depend on
// the current directory.
bool IsAbsolute(std::wstring_view entry) {
  return (entry.size() >= 3 && entry[1] == L':' && (entry[2] == L'\\' || entry[2] == L'/')) ||
         entry.starts_with(L"\\\\");
}

// The file that `program` names: the path itself when it holds one, else
// the name in each absolute entry of PATH, in order; each with the
// extensions that CreateProcessW can start. Nothing when none exists.
std::optional<std::wstring> Locate(const std::wstring& program) {
  std::vector<std::wstring> directories;
  if (HoldsPath(program)) {
    directories.emplace_back();
  } else {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    std::wstring path(size, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
    std::wstring_view rest = path;
    while (!rest.empty()) {
      const std::size_t semicolon = rest.find(L';');
      const std::wstring_view entry = rest.substr(0, semicolon);
      if (IsAbsolute(entry)) {
        std::wstring directory(entry);
        if (directory.back() != L'\\' && directory.back() != L'/') directory.push_back(L'\\');
        directories.push_back(std::move(directory));
      }
      rest.remove_prefix(semicolon == std::wstring_view::npos ? rest.size() : semicolon + 1);
    }
  }
  for (const std::wstring& directory : directories) {
    for (const wchar_t* extension : ProgramExtensions) {
      std::wstring candidate = directory + program + extension;
      if (IsFile(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

// A copy of `handle` that the child inherits; the caller closes it.
HANDLE Inheritable(HANDLE handle) {
  HANDLE copy = nullptr;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                       DUPLICATE_SAME_ACCESS)) {
    return nullptr;
  }
  return copy;
}

// The console window's own output, so that the child's words reach the
// user whatever our standard output is; our standard error without one.
HANDLE OpenOutput(ChildOutput output) {
  if (output == ChildOutput::Terminal) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherited, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) return console;
  }
  return Inheritable(GetStdHandle(STD_ERROR_HANDLE));
}

// Ctrl-C and Ctrl-Break reach every program of the console: while the
// child runs they are its to act on, not ours.
BOOL WINAPI LeaveToChild(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

int StartError(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return Number(RunError::FileNotFound);
    case ERROR_ACCESS_DENIED:
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
    case ERROR_BAD_FORMAT:
      return Number(RunError::AccessDenied);
    default:
      return DosNumberFor(code, FileOp::Open);
  }
}

}  // namespace

int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             ChildOutput output) {
  const std::optional<std::wstring> wideProgram = WideFromUtf8(program);
  if (!wideProgram || wideProgram->empty()) return Number(RunError::FileNotFound);
  const std::optional<std::wstring> located = Locate(*wideProgram);
  if (!located) return Number(RunError::FileNotFound);
  std::vector<std::wstring> words = {*located};
  for (const std::string& argument : arguments) {
    const std::optional<std::wstring> word = WideFromUtf8(argument);
    if (!word) return Number(RunError::AccessDenied);
    words.push_back(*word);
  }
  std::wstring commandLine = QuotedCommandLine(words);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
  startup.hStdOutput = OpenOutput(output);
  startup.hStdError = startup.hStdOutput;
  PROCESS_INFORMATION child = {};
  SetConsoleCtrlHandler(LeaveToChild, TRUE);
  const BOOL started = CreateProcessW(located->c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      0, nullptr, nullptr, &startup, &child);
  const DWORD code = started ? 0 : GetLastError();
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput}) {
    if (handle != nullptr) CloseHandle(handle);
  }
  if (started) {
    CloseHandle(child.hThread);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hProcess);
  }
  SetConsoleCtrlHandler(LeaveToChild, FALSE);
  return started ? 0 : StartError(code);
}

}  // namespace rux
