/*
 * Carries out the export file system over Win32 handles. CreateNew opens a file only when no file
 * has the name, and wraps the handle; Write, Flush and Close on it then report Windows error
 * codes. Replace renames one file over another and Remove deletes one.
 */
#include "connlist/export_files_win32.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "base/wide_text_win32.h"

namespace netscry {
namespace {

// A failed call's code, never 0: a 0 would read as success.
std::uint32_t LastError() {
  const DWORD e = GetLastError();
  return e != 0 ? e : ERROR_GEN_FAILURE;
}

class Win32ExportFile : public ExportFile {
 public:
  explicit Win32ExportFile(HANDLE file) : file_(file) {}
  // Close swaps INVALID_HANDLE_VALUE in, so a file already closed is not closed a second time
  // here.
  ~Win32ExportFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  Win32ExportFile(const Win32ExportFile&) = delete;
  Win32ExportFile& operator=(const Win32ExportFile&) = delete;

  std::uint32_t Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a DWORD count, so at most 2^30 bytes go per call: 3 GiB is written as
      // three 1 GiB calls.
      const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), std::size_t(1) << 30));
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), chunk, &written, nullptr)) return LastError();
      // A call that succeeds without writing anything would make this loop repeat forever, so it
      // returns ERROR_WRITE_FAULT instead.
      if (written == 0) return ERROR_WRITE_FAULT;
      bytes.remove_prefix(std::min<std::size_t>(written, bytes.size()));
    }
    return 0;
  }
  std::uint32_t Flush() override { return FlushFileBuffers(file_) ? 0 : LastError(); }
  std::uint32_t Close() override {
    const HANDLE file = std::exchange(file_, INVALID_HANDLE_VALUE);
    return CloseHandle(file) ? 0 : LastError();
  }

 private:
  HANDLE file_;
};

}  // namespace

ExportFileSystem::Created Win32ExportFileSystem::CreateNew(const std::string& path) {
  const HANDLE file =
      CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const std::uint32_t error = LastError();
    // exists tells WriteFileReplacing to try the next temporary name; both codes are taken to mean
    // the name is already in use.
    return {nullptr, error, error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS};
  }
  return {std::make_unique<Win32ExportFile>(file), 0, false};
}

std::uint32_t Win32ExportFileSystem::Replace(const std::string& from, const std::string& to) {
  return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

std::uint32_t Win32ExportFileSystem::Remove(const std::string& path) {
  return DeleteFileW(Widen(path).c_str()) ? 0 : LastError();
}

}  // namespace netscry
