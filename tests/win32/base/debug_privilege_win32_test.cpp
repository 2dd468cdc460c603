// The debug privilege scope under the platform: the privilege is enabled for the thread that
// opens the scope only, never in the process token that programs started meanwhile inherit, and
// the thread's own impersonation comes back when the scope ends.
#include "base/debug_privilege_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "common/process_token.h"

#include <optional>
#include <vector>

namespace netscry {
namespace {

// The debug privilege's state in a token; nothing when the token lacks it or cannot be read.
std::optional<bool> DebugEnabledIn(HANDLE token) {
  LUID luid{};
  if (!LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &luid)) return std::nullopt;
  DWORD size = 0;
  GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
  if (size < sizeof(TOKEN_PRIVILEGES)) return std::nullopt;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) return std::nullopt;
  const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
  for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
    const LUID_AND_ATTRIBUTES& p = privileges->Privileges[i];
    if (p.Luid.LowPart == luid.LowPart && p.Luid.HighPart == luid.HighPart)
      return (p.Attributes & SE_PRIVILEGE_ENABLED) != 0;
  }
  return std::nullopt;
}

std::optional<bool> DebugEnabledInProcess(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  const std::optional<bool> enabled = DebugEnabledIn(token);
  CloseHandle(token);
  return enabled;
}

// What a thread's impersonation token says; nothing when the thread has none.
struct ThreadTokenState {
  LUID id{};
  SECURITY_IMPERSONATION_LEVEL level = SecurityAnonymous;
  std::optional<bool> debug;
};
std::optional<ThreadTokenState> ThreadToken(HANDLE thread) {
  HANDLE token = nullptr;
  if (!OpenThreadToken(thread, TOKEN_QUERY, TRUE, &token)) return std::nullopt;
  ThreadTokenState state;
  TOKEN_STATISTICS statistics{};
  DWORD size = 0;
  if (GetTokenInformation(token, TokenStatistics, &statistics, sizeof statistics, &size)) {
    state.id = statistics.TokenId;
    state.level = statistics.ImpersonationLevel;
  }
  state.debug = DebugEnabledIn(token);
  CloseHandle(token);
  return state;
}

// A worker that holds a scope open until told to end, and what it saw inside.
struct Worker {
  HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE end = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD target_pid = 0;  // opened inside the scope with the rights to end it and read its path
  std::optional<ThreadTokenState> own_token;
  bool target_opened = false;

  static DWORD WINAPI Run(void* p) {
    auto* w = static_cast<Worker*>(p);
    {
      DebugPrivilegeScope scope;
      w->own_token = ThreadToken(GetCurrentThread());
      if (HANDLE h = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, w->target_pid)) {
        w->target_opened = true;
        CloseHandle(h);
      }
      SetEvent(w->opened);
      WaitForSingleObject(w->end, 20000);
    }
    return 0;
  }
  ~Worker() {
    CloseHandle(opened);
    CloseHandle(end);
  }
};

// A program started while another thread reads with the privilege: it gets the process token.
struct SuspendedChild {
  PROCESS_INFORMATION pi{};
  bool started = false;
  SuspendedChild() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    char command[] = "child --gtest_list_tests";
    started = CreateProcessA(path, command, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si, &pi);
  }
  ~SuspendedChild() {
    if (!started) return;
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
};

TEST(DebugPrivilegeScope, EnabledForTheReadingThreadOnlyNeverInTheProcessToken) {
  ASSERT_TRUE(DebugEnabledInProcess(GetCurrentProcess()).has_value()) << "the token has no debug privilege to watch";
  testing::SetProcessDebugPrivilege(false);
  SuspendedChild target;
  ASSERT_TRUE(target.started) << GetLastError();

  Worker worker;
  worker.target_pid = target.pi.dwProcessId;
  HANDLE thread = CreateThread(nullptr, 0, &Worker::Run, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(worker.opened, 20000), WAIT_OBJECT_0);

  // While the worker's scope is open: the process token and a program started now have it
  // disabled; the worker's own token has it enabled.
  EXPECT_EQ(DebugEnabledInProcess(GetCurrentProcess()), false);
  {
    SuspendedChild started_meanwhile;
    ASSERT_TRUE(started_meanwhile.started) << GetLastError();
    EXPECT_EQ(DebugEnabledInProcess(started_meanwhile.pi.hProcess), false) << "inherited by a program started now";
  }
  const std::optional<ThreadTokenState> seen_from_outside = ThreadToken(thread);
  ASSERT_TRUE(seen_from_outside.has_value()) << "the reading thread has no token of its own";
  EXPECT_EQ(seen_from_outside->debug, true);
  EXPECT_EQ(ThreadToken(GetCurrentThread()).has_value(), false) << "another thread was changed";

  SetEvent(worker.end);
  ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  CloseHandle(thread);

  // Inside the scope the thread acted with the privilege, at a level that lets it open processes.
  ASSERT_TRUE(worker.own_token.has_value());
  EXPECT_EQ(worker.own_token->debug, true);
  EXPECT_EQ(worker.own_token->level, SecurityImpersonation);
  EXPECT_TRUE(worker.target_opened);
  EXPECT_EQ(DebugEnabledInProcess(GetCurrentProcess()), false) << "after the scope";
}

// A thread that impersonates already gets that impersonation back; one that did not is left
// without any. Scopes nest on one thread.
TEST(DebugPrivilegeScope, PutsBackWhatTheThreadWasRunningAs) {
  ASSERT_TRUE(DebugEnabledInProcess(GetCurrentProcess()).has_value()) << "the token has no debug privilege to watch";
  testing::SetProcessDebugPrivilege(false);
  struct Case {
    const char* what;
    bool impersonating;
  };
  for (const Case& c : {Case{"not impersonating", false}, Case{"impersonating at identification level", true}}) {
    SCOPED_TRACE(c.what);
    if (c.impersonating) {
      ASSERT_TRUE(ImpersonateSelf(SecurityIdentification));
    }
    const std::optional<ThreadTokenState> before = ThreadToken(GetCurrentThread());
    ASSERT_EQ(before.has_value(), c.impersonating);
    {
      DebugPrivilegeScope outer;
      const std::optional<ThreadTokenState> in_outer = ThreadToken(GetCurrentThread());
      ASSERT_TRUE(in_outer.has_value());
      EXPECT_EQ(in_outer->debug, true);
      EXPECT_EQ(in_outer->level, SecurityImpersonation);
      {
        DebugPrivilegeScope inner;
        const std::optional<ThreadTokenState> in_inner = ThreadToken(GetCurrentThread());
        ASSERT_TRUE(in_inner.has_value());
        EXPECT_EQ(in_inner->debug, true);
      }
      const std::optional<ThreadTokenState> after_inner = ThreadToken(GetCurrentThread());
      ASSERT_TRUE(after_inner.has_value());
      EXPECT_EQ(after_inner->id.LowPart, in_outer->id.LowPart);
      EXPECT_EQ(after_inner->id.HighPart, in_outer->id.HighPart);
      EXPECT_EQ(DebugEnabledInProcess(GetCurrentProcess()), false);
    }
    const std::optional<ThreadTokenState> after = ThreadToken(GetCurrentThread());
    ASSERT_EQ(after.has_value(), c.impersonating);
    if (after) {
      EXPECT_EQ(after->id.LowPart, before->id.LowPart);
      EXPECT_EQ(after->id.HighPart, before->id.HighPart);
      EXPECT_EQ(after->level, SecurityIdentification);
      EXPECT_EQ(after->debug, false);
    }
    RevertToSelf();
  }
}

}  // namespace
}  // namespace netscry
