#pragma once
// A 32-bit program on 64-bit Windows sees SysWOW64 when it names System32; a path another
// process reported (a 64-bit one's file) must be read from the real file, so redirection is off
// around the read. Nothing happens where the system has no redirection.
#include <windows.h>

#include "base/dyn_calls_win32.h"

namespace netscry {

class Wow64RedirectionOff {
 public:
  Wow64RedirectionOff() {
    if (const auto disable = DynWow64DisableWow64FsRedirection()) active_ = disable(&old_) != FALSE;
  }
  ~Wow64RedirectionOff() {
    if (!active_) return;
    if (const auto revert = DynWow64RevertWow64FsRedirection()) revert(old_);
  }
  Wow64RedirectionOff(const Wow64RedirectionOff&) = delete;
  Wow64RedirectionOff& operator=(const Wow64RedirectionOff&) = delete;

 private:
  PVOID old_ = nullptr;
  bool active_ = false;
};

}  // namespace netscry
