/*
 * Runs the recorder on a thread of its own under Windows. Run waits on an auto-reset event until
 * the next timed read or the merger's next settle time. It then runs the work other threads
 * posted, records what has settled, and takes a timed read when one is due. Configure, Post and
 * SetNotify hand state over under a mutex and wake the thread. Kernel events gather in a batch
 * under a second mutex and are taken on this thread. A message is posted to the notify window
 * after anything records events.
 */
#include "connlog/conn_watcher_win32.h"

#include "base/debug_privilege_win32.h"
#include "base/wide_text_win32.h"
#include "connlog/watch_interval.h"
#include "snapshot/process_lookups_win32.h"

namespace netscry {
namespace {

class Win32AppendFile : public AppendFile {
 public:
  explicit Win32AppendFile(HANDLE h) : h_(h) {}
  ~Win32AppendFile() override { CloseHandle(h_); }
  std::uint32_t Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      // WriteFile takes a DWORD count, so a large buffer goes out in chunks of at most 0x10000000
      // bytes until every byte is written.
      const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : DWORD(bytes.size());
      DWORD written = 0;
      if (!WriteFile(h_, bytes.data(), chunk, &written, nullptr)) return GetLastError();
      // A write that succeeds without writing anything would loop forever, so it is returned as a
      // failure.
      if (written == 0) return ERROR_WRITE_FAULT;
      bytes.remove_prefix(written);
    }
    return 0;
  }
  std::uint32_t Flush() override { return FlushFileBuffers(h_) ? 0 : GetLastError(); }

 private:
  HANDLE h_;
};

std::uint64_t SystemFileTime() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

}  // namespace

AppendFileSystem::Opened Win32AppendFiles::OpenAppend(const std::string& path) {
  // Appending only: the data already there cannot be overwritten through this handle. Others
  // may read the log while it is written.
  HANDLE h = CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {nullptr, GetLastError(), 0};
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(h, &size)) {
    const DWORD error = GetLastError();
    CloseHandle(h);
    return {nullptr, error, 0};
  }
  return {std::make_unique<Win32AppendFile>(h), 0, std::uint64_t(size.QuadPart)};
}

LocalTime LocalTimeOfFileTime(std::uint64_t file_time) {
  FILETIME ft{DWORD(file_time), DWORD(file_time >> 32)};
  SYSTEMTIME utc{}, local{};
  // If the file time cannot be converted, the UTC breakdown is used, and if the local conversion
  // fails, the UTC fields are used.
  if (!FileTimeToSystemTime(&ft, &utc)) return UtcTimeOf(file_time);
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

ConnWatcher::ConnWatcher(ErrorTextOf error_text)
    : recorder_(files_, LocalTimeOfFileTime, std::move(error_text)),
      wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

bool ConnWatcher::Start() {
  if (!wake_) return false;
  HANDLE thread = CreateThread(nullptr, 0, &ThreadProc, this, 0, nullptr);
  if (!thread) return false;
  // Only the handle is closed; the thread keeps running and is not joined.
  CloseHandle(thread);
  return true;
}

void ConnWatcher::Configure(bool recording, int log_interval, std::size_t limit, const std::string& log_file) {
  {
    std::lock_guard lock(mutex_);
    recording_ = recording;
    log_interval_ = ClampLogInterval(log_interval);
  }
  const bool was = recorder_.Recording();
  recorder_.SetRecording(recording);
  recorder_.SetLimit(limit);
  recorder_.SetLogFile(log_file);
  if (!recording) interval_in_force_ = 0;
  // Zeroing due_ makes the first loop after recording is turned on take a read at once.
  if (recording && !was) due_ = 0;
  if (wake_) SetEvent(wake_);
}

void ConnWatcher::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  SetEvent(wake_);
}

void ConnWatcher::SetNotify(HWND target, UINT message) {
  std::lock_guard lock(mutex_);
  notify_target_ = target;
  notify_message_ = message;
}

std::uint64_t ConnWatcher::TakeSnapshot(FileRecArray& tcp, FileRecArray& udp) {
  const std::uint64_t start = GetTickCount64();
  const std::uint64_t taken_at = SystemFileTime();
  std::size_t events = 0;
  {
    // Opening other users' and services' processes for their paths needs the debug privilege,
    // for this thread and this read only.
    DebugPrivilegeScope debug;
    Win32ProcessLookups lookups;
    events = recorder_.Read(tables_, lookups, taken_at, tcp, udp);
  }
  const std::uint64_t end = GetTickCount64();
  HWND target;
  UINT message;
  bool recording;
  int interval;
  {
    std::lock_guard lock(mutex_);
    target = notify_target_;
    message = notify_message_;
    recording = recording_;
    interval = log_interval_;
  }
  // The next read is timed from this read's end, and NextReadInterval is given how long this read
  // took, in milliseconds.
  const std::uint64_t next = NextReadInterval(interval, end - start);
  due_ = end + next;
  interval_in_force_ = recording ? next : 0;
  if (events && target) PostMessageW(target, message, 0, 0);
  return taken_at;
}

void ConnWatcher::Notify(std::size_t events) {
  if (!events) return;
  HWND target;
  UINT message;
  {
    std::lock_guard lock(mutex_);
    target = notify_target_;
    message = notify_message_;
  }
  if (target) PostMessageW(target, message, 0, 0);
}

void ConnWatcher::StartKernelEvents() {
  Post([this] { StartKernelEventsNow(); });
}

void ConnWatcher::StartKernelEventsNow() {
  if (kernel_.Running()) return;
  const std::string note = kernel_.Start([this](const KernelNetEvent& e) {
    // On the session's thread: one wake-up per batch, however many events it holds.
    bool first;
    {
      std::lock_guard lock(kernel_mutex_);
      // Only the event that finds the batch empty posts a wake-up; later ones join the pending
      // batch until TakeKernelEvents swaps it out.
      first = kernel_batch_.empty();
      kernel_batch_.push_back(e);
    }
    if (first) Post([this] { TakeKernelEvents(); });
  });
  recorder_.SetSourceNote(note);
  // A non-empty note means the session did not start; the note goes to the status and the merger
  // is not told of a source.
  if (note.empty()) Notify(recorder_.SetEventSourceActive(true));
}

void ConnWatcher::StopKernelEvents() { kernel_.Stop(); }

void ConnWatcher::TakeKernelEvents() {
  std::vector<KernelNetEvent> batch;
  {
    std::lock_guard lock(kernel_mutex_);
    batch.swap(kernel_batch_);
  }
  Notify(recorder_.AddKernelEvents(batch, SystemFileTime()));
}

DWORD WINAPI ConnWatcher::ThreadProc(void* self) {
  static_cast<ConnWatcher*>(self)->Run();
  return 0;
}

void ConnWatcher::Run() {
  for (;;) {
    bool recording;
    {
      std::lock_guard lock(mutex_);
      recording = recording_;
    }
    DWORD timeout = INFINITE;
    if (recording) {
      const std::uint64_t now = GetTickCount64();
      const std::uint64_t due = due_;
      // A read already due gives 0, with no wait at all.
      timeout = due > now ? DWORD(std::min<std::uint64_t>(due - now, kMaxLogInterval * 10ull)) : 0;
    }
    // What the merge holds is recorded once it has settled, reads or not.
    if (const std::uint64_t settle = recorder_.NextSettle()) {
      const std::uint64_t now = SystemFileTime();
      // File time to milliseconds plus one, so the wait does not end just before the settle time:
      // 25,000 units left waits 3 ms, capped at a minute.
      const DWORD wait = settle > now ? DWORD(std::min<std::uint64_t>((settle - now) / 10000 + 1, 60000)) : 0;
      timeout = std::min(timeout, wait);
    }
    if (timeout) WaitForSingleObject(wake_, timeout);
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(queue_);
      // Read again after the wait, so a Configure made during the wait takes effect in this pass.
      recording = recording_;
    }
    // Posted work runs on this thread, in posting order, outside the lock.
    for (auto& w : work) w();
    if (const std::uint64_t settle = recorder_.NextSettle()) {
      const std::uint64_t now = SystemFileTime();
      if (now >= settle) Notify(recorder_.Settle(now));
    }
    // A list read is a read too: it moved the next timed read on.
    if (recording && GetTickCount64() >= due_) {
      try {
        TakeSnapshot(poll_tcp_, poll_udp_);
      } catch (...) {
        // A read that failed (out of memory) is tried again at the next interval.
        due_ = GetTickCount64() + std::uint64_t(kDefaultLogInterval);
      }
    }
  }
}

}  // namespace netscry
