#pragma once
// Switching the debug privilege in the whole process's token, for tests that must see the
// program leave that token alone.
#include <windows.h>

#include <gtest/gtest.h>

#include "base/debug_privilege_win32.h"

namespace netscry::testing {

inline void SetProcessDebugPrivilege(bool enable) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  EnablePrivilege(token, "SeDebugPrivilege", enable);
  CloseHandle(token);
}

}  // namespace netscry::testing
