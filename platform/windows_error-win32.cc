#include "platform/windows_error-win32.h"

#include <windows.h>

#include <cerrno>

#include "platform/exit_codes.h"
#include "platform/wide_text-win32.h"

namespace rux {

int DosNumberFor(unsigned long code, FileOp op) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
      // Creating a file never misses its final component: the directory
      // is gone.
      return Number(op == FileOp::Create ? RunError::PathNotFound : RunError::FileNotFound);
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return Number(RunError::PathNotFound);
    case ERROR_TOO_MANY_OPEN_FILES:
      return Number(RunError::TooManyOpenFiles);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_CANT_ACCESS_FILE:
      return Number(RunError::AccessDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE:
      return Number(RunError::DiskFull);
    case ERROR_WRITE_PROTECT:
      return Number(RunError::WriteProtected);
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE:
      return Number(RunError::DriveNotReady);
    case ERROR_WRITE_FAULT:
      return Number(RunError::WriteFault);
    case ERROR_READ_FAULT:
      return Number(RunError::ReadFault);
    case ERROR_CRC:
    case ERROR_SECTOR_NOT_FOUND:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE:
      // The device failed: which of the three depends on what it was doing.
      if (op == FileOp::Write || op == FileOp::Close) return Number(RunError::WriteFault);
      if (op == FileOp::Read) return Number(RunError::ReadFault);
      return Number(RunError::GeneralFailure);
    default:
      return Number(RunError::GeneralFailure);
  }
}

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view message(text != nullptr ? text : L"", length);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
    message.remove_suffix(1);
  }
  std::string utf8 = Utf8FromWide(message);
  LocalFree(text);
  if (utf8.empty()) utf8 = "Windows error " + std::to_string(code);
  return utf8;
}

namespace {

// The errno values of the C runtime that tell a situation of their own,
// with the Windows error code for it; the first of an errno is the one it
// stands for.
constexpr struct {
  int err;
  DWORD code;
} ErrnoCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOENT, ERROR_PATH_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EEXIST, ERROR_ALREADY_EXISTS},
    {EEXIST, ERROR_FILE_EXISTS},
    {ENOSPC, ERROR_DISK_FULL},
    {EFBIG, ERROR_FILE_TOO_LARGE},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
    {EIO, ERROR_IO_DEVICE},
    {EBADF, ERROR_INVALID_HANDLE},
    {EPIPE, ERROR_NO_DATA},
    {EPIPE, ERROR_BROKEN_PIPE},
    // What wine gives for a pipe whose reader has gone.
    {EPIPE, ERROR_PIPE_NOT_CONNECTED},
};

}  // namespace

int ErrnoFor(unsigned long code) {
  for (const auto& known : ErrnoCodes) {
    if (known.code == code) return known.err;
  }
  // Another code for the same situation: the errno of the first code that
  // the programs report with the same number.
  const int number = DosNumberFor(code, FileOp::Open);
  if (number == Number(RunError::GeneralFailure)) return EIO;
  for (const auto& known : ErrnoCodes) {
    if (DosNumberFor(known.code, FileOp::Open) == number) return known.err;
  }
  return EIO;
}

unsigned long CodeForErrno(int err) {
  for (const auto& known : ErrnoCodes) {
    if (known.err == err) return known.code;
  }
  return ERROR_INVALID_FUNCTION;  // no situation of ours: a general failure
}

}  // namespace rux
