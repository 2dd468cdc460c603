#pragma once
// The connection watcher: the one reader of the endpoint tables, on a thread of its own. While
// the log records it reads at the interval in force (LogInterval, stretched to ten times the
// last read's duration); the main list's refresh posts its read to it and gets that same read's
// snapshot. With the log off it reads only when asked. Nothing waits for it: work is queued and
// the thread is woken; the program ends with ExitProcess, which stops a read in flight.
//
// The system's own connection events are a second source: their session's thread hands them
// over in batches posted to this thread, where the recorder merges them with the table reads.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connlog/conn_recorder.h"
#include "kernelnet/kernel_net_session_win32.h"
#include "snapshot/endpoint_tables_win32.h"

namespace netscry {

// The log file over CreateFileW (appending, never truncating), WriteFile and FlushFileBuffers.
class Win32AppendFiles : public AppendFileSystem {
 public:
  Opened OpenAppend(const std::string& path) override;
};

// The file time in the user's local time (SystemTimeToTzSpecificLocalTime: the rule of the
// time's own date).
LocalTime LocalTimeOfFileTime(std::uint64_t file_time);

class ConnWatcher {
 public:
  explicit ConnWatcher(ErrorTextOf error_text = {});
  ConnWatcher(const ConnWatcher&) = delete;
  ConnWatcher& operator=(const ConnWatcher&) = delete;

  // Starts the thread (detached). False when it could not be made.
  bool Start();

  // Settings, from any thread; they take effect at the next read. Turning recording on reads now.
  void Configure(bool recording, int log_interval, std::size_t limit, const std::string& log_file);

  // Runs `work` on the watcher's thread, after the work queued before it, waking it now.
  void Post(std::function<void()> work);

  // One read of the tables into the arrays (a table that cannot be read keeps its entries) and,
  // while recording, its events. On the watcher's thread (from posted work), or on any thread
  // before Start. Returns the file time taken just before the tables.
  std::uint64_t TakeSnapshot(FileRecArray& tcp, FileRecArray& udp);

  // After a read that recorded events, `message` is posted to `target` (from any thread; null
  // target: none).
  void SetNotify(HWND target, UINT message);

  // Starts the kernel network events' session, on the watcher's thread (queued like any work).
  // Where it cannot run, the recorder's status carries why and the tables alone are read.
  void StartKernelEvents();
  // Stops that session (any thread, any number of times): before the program ends.
  void StopKernelEvents();

  ConnRecorder& Recorder() { return recorder_; }
  const ConnRecorder& Recorder() const { return recorder_; }
  // The time between two reads now (ms); with recording off, 0.
  std::uint64_t IntervalInForce() const { return interval_in_force_.load(); }

 private:
  static DWORD WINAPI ThreadProc(void* self);
  void Run();
  void StartKernelEventsNow();
  void TakeKernelEvents();
  void Notify(std::size_t events);

  Win32AppendFiles files_;
  ConnRecorder recorder_;
  Win32EndpointTables tables_;  // keeps each table's last size
  FileRecArray poll_tcp_, poll_udp_;  // the watcher's own reads between the list's

  std::mutex mutex_;  // guards the queue and the settings below
  std::deque<std::function<void()>> queue_;
  int log_interval_ = 1000;
  bool recording_ = true;
  HWND notify_target_ = nullptr;
  UINT notify_message_ = 0;

  KernelNetSession kernel_;
  std::mutex kernel_mutex_;  // guards the batch
  std::vector<KernelNetEvent> kernel_batch_;

  HANDLE wake_ = nullptr;
  std::atomic<std::uint64_t> due_{0};  // GetTickCount64 of the next timed read (0: now)
  std::atomic<std::uint64_t> interval_in_force_{0};
};

}  // namespace netscry
