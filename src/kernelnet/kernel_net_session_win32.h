#pragma once
// The private real-time trace session that receives the kernel network provider's TCP events
// (Microsoft-Windows-Kernel-Network) and reads them on a thread of its own. One per running
// instance, named KernelNetSessionName(our process ID); sessions of that prefix whose process
// is gone (a crashed run) are stopped before ours starts. A real-time session outlives the
// process that started it, so Stop must run before the program ends. Every trace call is bound
// at run time.
#include <windows.h>
#include <evntrace.h>
#include <evntcons.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "kernelnet/kernel_net_decode.h"

namespace netscry {

class KernelNetSession {
 public:
  using EventSink = std::function<void(const KernelNetEvent&)>;

  KernelNetSession() = default;
  KernelNetSession(const KernelNetSession&) = delete;
  KernelNetSession& operator=(const KernelNetSession&) = delete;

  // Starts the session and its reading thread, which passes each decoded event to `sink` (on
  // that thread). Empty on success, else the status line's phrase (TablesOnlyNote); nothing is
  // left running after a failure.
  std::string Start(EventSink sink);
  // Stops the session (from any thread, any number of times); the reading thread then ends.
  void Stop();
  bool Running() const { return running_.load(); }

  // Stops the sessions of our prefix whose process no longer runs; returns how many.
  static int StopOrphanSessions();

 private:
  static void WINAPI OnEvent(PEVENT_RECORD record);
  static DWORD WINAPI ReadThread(void* self);

  EventSink sink_;
  std::vector<unsigned char> properties_;  // EVENT_TRACE_PROPERTIES and the session's name
  std::wstring name_;
  TRACEHANDLE session_ = 0;
  TRACEHANDLE trace_ = INVALID_PROCESSTRACE_HANDLE;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopped_{false};
};

}  // namespace netscry
