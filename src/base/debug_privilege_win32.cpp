#include "base/debug_privilege_win32.h"

#include "base/wide_text_win32.h"

namespace netscry {

bool EnablePrivilege(HANDLE token, const char* privilege_name, bool enable) {
  TOKEN_PRIVILEGES privileges{};
  if (!LookupPrivilegeValueW(nullptr, Widen(privilege_name).c_str(), &privileges.Privileges[0].Luid)) return false;
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  // A call that fails outright must not pass for success, whatever the last error was before;
  // one that succeeds without the privilege says so in the last error.
  SetLastError(ERROR_SUCCESS);
  const BOOL adjusted = AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr);
  return adjusted && GetLastError() == ERROR_SUCCESS;
}

DebugPrivilegeScope::DebugPrivilegeScope() {
  // The thread's own impersonation, opened as the process whatever it impersonates, is set aside
  // first: the copy below is made from the process token, which a thread impersonating at a low
  // level could not open.
  if (OpenThreadToken(GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, &previous_)) {
    RevertToSelf();
  } else {
    previous_ = nullptr;
  }
  // At this level the calls inside open processes and files as the process would.
  impersonating_ = ImpersonateSelf(SecurityImpersonation) != FALSE;
  if (!impersonating_) {
    PutBack();
    return;
  }
  HANDLE token = nullptr;
  if (OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, TRUE, &token)) {
    EnablePrivilege(token, "SeDebugPrivilege", true);
    CloseHandle(token);
  }
}

DebugPrivilegeScope::~DebugPrivilegeScope() {
  // The copy goes with the impersonation: nothing in it needs putting back.
  if (impersonating_) PutBack();
}

void DebugPrivilegeScope::PutBack() {
  if (previous_) {
    SetThreadToken(nullptr, previous_);
    CloseHandle(previous_);
    previous_ = nullptr;
  } else {
    RevertToSelf();
  }
}

}  // namespace netscry
