#pragma once
// One table read for everyone: the snapshot the list merges and, while recording, the log's
// events, from the same four table reads. It reads through the identity cache it owns, so a
// steady read costs the table reads, one process walk and a creation-time question per owning
// process. Reads run on one thread at a time (the watcher's); the kept events, the counts and
// the status may be read from any thread, each call holding a short lock.
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "connlog/conn_events.h"
#include "connlog/event_merge.h"
#include "connlog/event_store.h"
#include "connlog/log_file.h"
#include "snapshot/file_rec.h"
#include "snapshot/identity_cache.h"
#include "snapshot/snapshot.h"

namespace netscry {

// The system's message for a platform error code (the glue's FormatMessage).
using ErrorTextOf = std::function<std::string(std::uint32_t code)>;

class ConnRecorder {
 public:
  ConnRecorder(AppendFileSystem& files, LocalTimeOf local, ErrorTextOf error_text);

  // Replaces tcp and udp with a new snapshot exactly as TakeSnapshot does with a cache (a table
  // that cannot be read keeps its entries), and, while recording, compares the tables read
  // with the last read, keeps the events, appends them to the log file (flushed) and passes
  // them to `on_events`. `now` is the file time taken just before the tables. Returns the
  // number of events recorded.
  std::size_t Read(EndpointTableSource& tables, ProcessLookups& lookups, std::uint64_t now, FileRecArray& tcp,
                   FileRecArray& udp);

  // The kernel's connection events as a second source, merged with the reads' events into one
  // log (ConnEventMerger). While it runs, the reads' events are held for the settling time too.
  // On the reading thread, like Read; each returns the number of events recorded.
  std::size_t SetEventSourceActive(bool active);
  std::size_t AddKernelEvents(std::span<const KernelNetEvent> events, std::uint64_t now);
  // Records what has settled by `now`.
  std::size_t Settle(std::uint64_t now);
  // The file time at which something held becomes due; 0 when nothing is held.
  std::uint64_t NextSettle() const { return merger_.NextDue(); }
  // From any thread.
  void SetSourceNote(const std::string& note);

  // Off: nothing is recorded and the endpoints known are forgotten; on again, the next read is a
  // baseline ("现有").
  void SetRecording(bool on);
  bool Recording() const;
  void SetLimit(std::size_t limit);
  void SetLogFile(const std::string& path);
  // Called on the reading thread with each read's events (none: not called), after they are kept.
  void SetEventSink(std::function<void(const std::vector<ConnEvent>&)> sink);

  struct Status {
    std::size_t kept = 0;
    std::uint64_t dropped = 0;
    std::uint64_t first_sequence = 0, next_sequence = 0;
    std::string file_error;  // the log file's failure, until it is written again; empty when fine
    std::uint64_t reads = 0;
    // Why the kernel's events are not read ("仅读取连接表（…）"); empty while they are or before
    // they were tried.
    std::string source_note;
  };
  Status GetStatus() const;
  // The kept events with a sequence number from `from` on (older ones are gone: from the oldest
  // kept); `first` gets the sequence number of the first one returned, `oldest` that of the
  // oldest event kept.
  std::vector<ConnEvent> EventsFrom(std::uint64_t from, std::uint64_t* first = nullptr,
                                    std::uint64_t* oldest = nullptr) const;
  void Clear();

 private:
  // The processes the last read knew: name and path of those that owned endpoints, the name of
  // every other one the process walk listed. The kernel events' processes are named from here.
  class LastReadIdentities : public ProcessIdentitySource {
   public:
    ProcessIdentityRef Identity(std::uint32_t pid) override;
    std::unordered_map<std::uint32_t, ProcessIdentityRef> by_pid;
  };
  std::size_t Record(std::vector<ConnEvent>& events);

  ProcessIdentityCache known_;
  ConnEventMerger merger_;
  LastReadIdentities last_read_;
  ConnTracker tracker_;
  ConnLogFile file_;
  ErrorTextOf error_text_;
  std::function<void(const std::vector<ConnEvent>&)> sink_;
  bool tracking_ = false;  // the tracker holds endpoints of a recording read

  mutable std::mutex mutex_;  // guards what follows
  bool recording_ = true;
  std::string file_path_;
  ConnEventStore store_;
  std::string file_error_;
  std::uint64_t reads_ = 0;
  std::string source_note_;
};

}  // namespace netscry
