/*
 * Implements ProcessActions with the Windows API. OpenToEnd opens a process with the debug
 * privilege enabled and wraps the handle in PlatformProcessToEnd, which reads the image path,
 * creation time and exit state and can terminate the process. SamePath compares paths ordinally
 * without regard to case. RevealFile and ShowFileProperties hand a path to the shell, and
 * PlatformProcesses returns one shared instance.
 */
#include "procinfo/process_actions_win32.h"

#include <memory>
#include <vector>

#include "base/debug_privilege_win32.h"
#include "base/dyn_calls_win32.h"
#include "base/wide_text_win32.h"

namespace netscry {

#if defined(_WIN64)
// Pins the structure's size for each pointer width, so the cbSize that PropertiesRequest writes is
// the size the shell reads.
static_assert(sizeof(SHELLEXECUTEINFOW) == 112, "the 64-bit layout of SHELLEXECUTEINFOW");
#else
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "the 32-bit layout of SHELLEXECUTEINFOW");
#endif

namespace {

// The access right that the header calls PROCESS_QUERY_LIMITED_INFORMATION.
constexpr DWORD kProcessQueryLimitedInformation = 0x1000;
constexpr DWORD kPathChars = 1025;  // as the snapshot's path lookup reads them

class PlatformProcessToEnd : public ProcessToEnd {
 public:
  explicit PlatformProcessToEnd(HANDLE process) : process_(process) {}
  // Owns the handle: the destructor closes it, and copying is deleted so the handle is closed
  // exactly once.
  ~PlatformProcessToEnd() override { CloseHandle(process_); }
  PlatformProcessToEnd(const PlatformProcessToEnd&) = delete;
  PlatformProcessToEnd& operator=(const PlatformProcessToEnd&) = delete;

  std::string ImagePath() override {
    const auto query = DynQueryFullProcessImageNameW();
    // When DynQueryFullProcessImageNameW yields no function, the path reads as empty.
    if (!query) return {};
    std::vector<wchar_t> buffer(kPathChars, L'\0');
    DWORD size = kPathChars;
    // On success, size holds the number of characters written. A result that reaches the whole
    // buffer (1025 or more) is treated as unreadable rather than cut short.
    if (!query(process_, 0, buffer.data(), &size) || size >= kPathChars) return {};
    return Narrow(std::wstring_view(buffer.data(), size));
  }

  std::optional<std::uint64_t> CreationTime() override {
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetProcessTimes(process_, &created, &exited, &kernel, &user)) return std::nullopt;
    // The two 32-bit halves are joined: high 1 and low 5 give 4294967301.
    return (std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
  }

  bool HasExited() override {
    DWORD code = 0;
    // A failed query counts as not exited, and so does a process whose real exit code equals
    // STILL_ACTIVE.
    return GetExitCodeProcess(process_, &code) && code != STILL_ACTIVE;
  }

  bool Terminate() override { return TerminateProcess(process_, 0) != FALSE; }

 private:
  HANDLE process_;
};

}  // namespace

OpenedProcess PlatformProcessActions::OpenToEnd(std::uint32_t pid) {
  HANDLE process = nullptr;
  DWORD error = ERROR_SUCCESS;
  {
    // The privilege scope ends with this block, so the privilege is enabled only around
    // OpenProcess and GetLastError.
    DebugPrivilegeScope debug;
    process = OpenProcess(PROCESS_TERMINATE | kProcessQueryLimitedInformation, FALSE, DWORD(pid));
    // The error is read inside the block, before the scope's cleanup on leaving it can change the
    // last error.
    if (!process) error = GetLastError();
  }
  OpenedProcess opened;
  if (process) {
    opened.result = OpenToEndResult::kOpened;
    opened.process = std::make_unique<PlatformProcessToEnd>(process);
  } else {
    // An ID that names no process is an invalid parameter; anything else is a refusal.
    opened.result = error == ERROR_INVALID_PARAMETER ? OpenToEndResult::kGone : OpenToEndResult::kRefused;
  }
  return opened;
}

bool PlatformProcessActions::SamePath(const std::string& a, const std::string& b) {
  const std::wstring wa = Widen(a), wb = Widen(b);
  // An empty path, or one that widens to nothing, never matches.
  if (wa.empty() || wb.empty()) return false;
  const auto compare = DynCompareStringOrdinal();
  // When CompareStringOrdinal is available, it compares with case ignored (TRUE). Otherwise both
  // copies are upper-cased with CharUpperBuffW and compared exactly.
  if (compare) return compare(wa.data(), int(wa.size()), wb.data(), int(wb.size()), TRUE) == CSTR_EQUAL;
  std::wstring ua = wa, ub = wb;
  CharUpperBuffW(ua.data(), DWORD(ua.size()));
  CharUpperBuffW(ub.data(), DWORD(ub.size()));
  return ua == ub;
}

void PlatformProcessActions::RevealFile(const std::string& path) {
  const std::wstring parameters = Widen(RevealParameters(path));
  // kRevealProgram is passed with its trailing blank as the file to run.
  ShellExecuteW(nullptr, L"open", Widen(kRevealProgram).c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

SHELLEXECUTEINFOW PropertiesRequest(const wchar_t* file) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // SEE_MASK_INVOKEIDLIST has the shell carry out the properties verb for the item.
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpVerb = L"properties";
  info.lpFile = file;
  return info;
}

void PlatformProcessActions::ShowFileProperties(const std::string& path) {
  const std::wstring file = Widen(path);
  SHELLEXECUTEINFOW info = PropertiesRequest(file.c_str());
  ShellExecuteExW(&info);
}

ProcessActions& PlatformProcesses() {
  // A function-local static: made on first use and shared by every caller.
  static PlatformProcessActions actions;
  return actions;
}

}  // namespace netscry
