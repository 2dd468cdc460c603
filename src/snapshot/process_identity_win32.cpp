/*
 * Wraps the platform calls that identify a process and its file: the process walk that gives image
 * names, the path lookups, the file's version texts, the process's creation time and the file's
 * stamp. Calls that may be missing are bound at run time, and each wrapper reports a missing call
 * as a failed one (FALSE, 0, null, nullopt or empty). Win32ProcessImagePlatform hands its
 * handle-level calls to the portable lookups ProcessImagePathLimited and ProcessPathOf. Creation
 * time and file stamp join two 32-bit halves into 64-bit values, so they can be compared with
 * values kept earlier.
 */
#include "snapshot/process_identity_win32.h"

#include <tlhelp32.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/dyn_calls_win32.h"
#include "base/utf_text.h"
#include "base/wide_text_win32.h"
#include "base/wow64_redirection_win32.h"
#include "snapshot/process_path.h"
#include "snapshot/version_text.h"

namespace netscry {
namespace {

// Calls the process walk, the module list and the image path use when present.
BOOL WrapEnumProcessModules(HANDLE process, HMODULE* module, DWORD cb, LPDWORD needed) {
  // The call is fetched at each use, and a missing one reads as the call failing, so callers need
  // no separate check for it.
  const auto fn = DynEnumProcessModules();
  return fn ? fn(process, module, cb, needed) : FALSE;
}
DWORD WrapGetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR buffer, DWORD size) {
  const auto fn = DynGetModuleFileNameExW();
  return fn ? fn(process, module, buffer, size) : 0;
}
BOOL WrapProcess32First(HANDLE snapshot, PROCESSENTRY32W* entry) {
  const auto fn = DynProcess32FirstW();
  return fn ? fn(snapshot, entry) : FALSE;
}
BOOL WrapProcess32Next(HANDLE snapshot, PROCESSENTRY32W* entry) {
  const auto fn = DynProcess32NextW();
  return fn ? fn(snapshot, entry) : FALSE;
}

// The size of both path buffers, in wide characters.
constexpr DWORD kPathChars = 1025;

// The platform calls of the path lookup.
class Win32ProcessImagePlatform : public ProcessImagePlatform {
 public:
  Handle Open(std::uint32_t pid, std::uint32_t access) override {
    return reinterpret_cast<Handle>(OpenProcess(access, FALSE, pid));
  }
  std::optional<std::string> MainModulePath(Handle process) override {
    HMODULE module = nullptr;
    DWORD needed = 0;
    // There is room for one module handle only, so this takes the first module listed, the
    // program's own image; needed is not looked at.
    if (!WrapEnumProcessModules(AsHandle(process), &module, sizeof module, &needed)) return std::nullopt;
    std::vector<wchar_t> buffer(kPathChars, L'\0');
    const DWORD n = WrapGetModuleFileNameExW(AsHandle(process), module, buffer.data(), kPathChars);
    if (n == 0) return std::nullopt;
    // n is clamped to the buffer, so NarrowField never reads past it even if the call reports
    // more.
    return NarrowField(buffer.data(), std::min<DWORD>(n, kPathChars));
  }
  std::optional<std::string> ImagePath(Handle process) override {
    const auto query = DynQueryFullProcessImageNameW();
    if (!query) return std::nullopt;
    std::vector<wchar_t> buffer(kPathChars, L'\0');
    DWORD size = kPathChars;
    // On success size holds the characters written, without the terminator; a length of kPathChars
    // or more is refused rather than passed on.
    if (!query(AsHandle(process), 0, buffer.data(), &size) || size >= kPathChars) return std::nullopt;
    return NarrowField(buffer.data(), size);
  }
  void Close(Handle process) override { CloseHandle(AsHandle(process)); }

 private:
  // Handle is the portable layer's value; this cast turns back the HANDLE that Open put in.
  static HANDLE AsHandle(Handle h) { return reinterpret_cast<HANDLE>(h); }
};

}  // namespace

std::string GetProcessImagePathLimited(DWORD pid) {
  Win32ProcessImagePlatform platform;
  return ProcessImagePathLimited(pid, platform);
}

bool CheckPSAPILoaded() { return DynModule(DynLibrary::Psapi) != nullptr; }

bool InitToolHelp() { return DynCreateToolhelp32Snapshot() != nullptr; }

HANDLE CreateProcessSnapshot() {
  const auto create = DynCreateToolhelp32Snapshot();
  return create ? create(TH32CS_SNAPPROCESS, 0) : nullptr;
}

std::string GetProcessName(HANDLE process_snapshot, DWORD pid) {
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // The wide layout: 556 bytes in 32-bit programs, 568 in 64-bit ones (pointer-sized fields).
  static_assert(sizeof(PROCESSENTRY32W) == (sizeof(void*) == 8 ? 568 : 556));
  // A null or invalid snapshot gives an empty name, the same answer as a pid that is not found.
  if (process_snapshot == nullptr || process_snapshot == INVALID_HANDLE_VALUE) return {};
  for (BOOL ok = WrapProcess32First(process_snapshot, &entry); ok; ok = WrapProcess32Next(process_snapshot, &entry)) {
    // The walk stops at the first match; szExeFile holds MAX_PATH wide characters, and NarrowField
    // is given that bound.
    if (entry.th32ProcessID == pid) return NarrowField(entry.szExeFile, MAX_PATH);
  }
  return {};
}

std::unordered_map<std::uint32_t, std::string> GetProcessImageNames(HANDLE process_snapshot) {
  std::unordered_map<std::uint32_t, std::string> names;
  if (process_snapshot == nullptr || process_snapshot == INVALID_HANDLE_VALUE) return names;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  // emplace keeps the first entry for a pid, should the walk list one twice.
  for (BOOL ok = WrapProcess32First(process_snapshot, &entry); ok; ok = WrapProcess32Next(process_snapshot, &entry))
    names.emplace(std::uint32_t(entry.th32ProcessID), NarrowField(entry.szExeFile, MAX_PATH));
  return names;
}

std::string GetProcessPath(DWORD pid) {
  Win32ProcessImagePlatform platform;
  return ProcessPathOf(pid, platform);
}

void GetFileVersionText(const std::string& path, std::string& description, std::string& company) {
  description.clear();
  company.clear();
  if (path.empty()) return;
  // Redirection stays off while this object lives, so both version calls read the file at the path
  // as given.
  Wow64RedirectionOff redirection_off;
  DWORD ignored = 0;
  const std::wstring wide_path = Widen(path);
  const DWORD size = GetFileVersionInfoSizeW(wide_path.c_str(), &ignored);
  // A size of zero means no version block or an unreadable file; both texts then stay empty, as
  // after a failed read.
  if (size == 0) return;
  std::vector<std::uint8_t> block(size, 0);
  if (!GetFileVersionInfoW(wide_path.c_str(), 0, size, block.data())) return;
  // The block is walked by our own reader rather than VerQueryValueW, whose reported length of a
  // text is characters on Windows but bytes under Wine, and whose walk we cannot bound.
  ReadVersionText(block, Utf16ToUtf8, description, company);
}

std::optional<std::uint64_t> GetProcessCreationTime(DWORD pid) {
  HANDLE process = OpenProcess(kProcessQueryLimited, FALSE, pid);
  // Where the limited right is refused (systems older than Vista do not know it), the full
  // query right is asked for.
  if (!process) process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return std::nullopt;
  FILETIME created{}, exited{}, kernel{}, user{};
  const BOOL ok = GetProcessTimes(process, &created, &exited, &kernel, &user);
  CloseHandle(process);
  if (!ok) return std::nullopt;
  // The halves are joined with the high one on top: high 1 and low 2 give 4294967298.
  return (std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::optional<FileStamp> GetFileStamp(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // The same file the version read opens: a 64-bit process's file is not in SysWOW64.
  Wow64RedirectionOff redirection_off;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // Last-write time and size are each joined the same way, so a change in either gives a different
  // stamp.
  return FileStamp{(std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
                   (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

}  // namespace netscry
