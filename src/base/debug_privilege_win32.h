#pragma once
// The debug privilege, enabled only for the thread that needs it and only while the calls that
// need it run: programs the shell starts for us get the process's token, which never has it
// enabled by us.
#include <windows.h>

namespace netscry {

// Enables the named privilege in a token (disables it when enable is false); true when the
// token has the privilege and was adjusted.
bool EnablePrivilege(HANDLE token, const char* privilege_name, bool enable);

// For the scope's life the calling thread impersonates itself with a copy of the process token
// in which SeDebugPrivilege is enabled; the process token is never changed. On leaving, the
// thread runs again as it did before: under the impersonation it had, if any, else as the
// process. Silent when the privilege cannot be enabled: the calls inside then have the rights
// they would have had anyway. Opened and closed on one thread (a local variable).
class DebugPrivilegeScope {
 public:
  DebugPrivilegeScope();
  ~DebugPrivilegeScope();
  DebugPrivilegeScope(const DebugPrivilegeScope&) = delete;
  DebugPrivilegeScope& operator=(const DebugPrivilegeScope&) = delete;

 private:
  // The thread runs again as it did before the scope.
  void PutBack();

  bool impersonating_ = false;  // this scope's own impersonation is in place
  HANDLE previous_ = nullptr;   // the impersonation the thread had before it, if any
};

}  // namespace netscry
