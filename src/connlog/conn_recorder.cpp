/*
 * Runs one snapshot read and, while recording, turns it into logged events. Read wraps the table
 * source and the lookups in tees, so the same table rows and process-walk names feed both
 * TakeSnapshot and the tracker. It then records the tracker's events directly, or, while kernel
 * events are active, passes them through the merger and records what it releases. Record writes
 * events to the log file, the store and the sink. The mutex guards what other threads read, while
 * the tracker, merger and last-read identities are used on the reading thread.
 */
#include "connlog/conn_recorder.h"

#include <charconv>
#include <unordered_map>

namespace netscry {
namespace {

// Passes the tables on and keeps what each read gave, for the comparison.
class TeeTables : public EndpointTableSource {
 public:
  TeeTables(EndpointTableSource& inner, EndpointRead& read) : inner_(inner), read_(read) {}
  std::optional<std::vector<EndpointRow>> ReadTable(TableKind kind) override {
    auto rows = inner_.ReadTable(kind);
    // Stored even when the read fails (nullopt), so the tracker can tell which tables were not
    // read.
    read_.tables[std::size_t(kind)] = rows;
    return rows;
  }

 private:
  EndpointTableSource& inner_;
  EndpointRead& read_;
};

// Passes the lookups on and keeps the process walk's names.
class TeeLookups : public ProcessLookups {
 public:
  explicit TeeLookups(ProcessLookups& inner) : inner_(inner) {}
  std::unordered_map<std::uint32_t, std::string> ProcessImageNames() override {
    // Kept as a copy for the kernel events' process names, since the caller gets its own.
    names = inner_.ProcessImageNames();
    return names;
  }
  std::string ProcessPath(std::uint32_t pid) override { return inner_.ProcessPath(pid); }
  VersionText FileVersionText(const std::string& path) override { return inner_.FileVersionText(path); }
  std::optional<std::uint64_t> ProcessCreationTime(std::uint32_t pid) override {
    return inner_.ProcessCreationTime(pid);
  }
  std::optional<FileStamp> FileStampOf(const std::string& path) override { return inner_.FileStampOf(path); }

  std::unordered_map<std::uint32_t, std::string> names;

 private:
  ProcessLookups& inner_;
};

// The processes of this read's entries, by ID, made once when the first new endpoint asks. Only
// entries of tables read now count: a table that failed keeps older entries.
class SnapshotIdentities : public ProcessIdentitySource {
 public:
  SnapshotIdentities(const FileRecArray& tcp, const FileRecArray& udp, const EndpointRead& read)
      : tcp_(tcp), udp_(udp), read_(read) {}

  ProcessIdentityRef Identity(std::uint32_t pid) override {
    if (!built_) Build();
    auto it = by_pid_.find(pid);
    if (it != by_pid_.end()) return it->second;
    // One shared empty identity serves every ID no entry names.
    static const ProcessIdentityRef unknown = std::make_shared<const ProcessIdentity>();
    return unknown;
  }

 private:
  void Add(const FileRecArray& recs, TableKind v4, TableKind v6) {
    for (const File_Rec& r : recs) {
      // The entry's family picks the table, so an IPv6 entry is skipped when only the TCPv6 or
      // UDPv6 read failed.
      if (!read_.tables[std::size_t(r.IPv6 ? v6 : v4)]) continue;
      const std::string_view id = r.ProcessID.view();
      std::uint32_t pid = 0;
      auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), pid);
      // An ID must be all digits: "12a" stops at 'a' and fails the end check. For a repeated ID
      // the first entry's identity is kept.
      if (ec != std::errc() || end != id.data() + id.size()) continue;
      if (by_pid_.count(pid)) continue;
      // Plain strings: the events cross threads, the entries' shared texts must not.
      by_pid_.emplace(pid, std::make_shared<const ProcessIdentity>(
                               ProcessIdentity{std::string(r.ProcessName.view()), std::string(r.FilePath.view())}));
    }
  }
  void Build() {
    built_ = true;
    Add(tcp_, TableKind::Tcp, TableKind::Tcp6);
    Add(udp_, TableKind::Udp, TableKind::Udp6);
  }

  const FileRecArray& tcp_;
  const FileRecArray& udp_;
  const EndpointRead& read_;
  bool built_ = false;
  std::unordered_map<std::uint32_t, ProcessIdentityRef> by_pid_;

 public:
  // Every process of the read with the entries' identities first, for the kernel events.
  std::unordered_map<std::uint32_t, ProcessIdentityRef> All(const std::unordered_map<std::uint32_t, std::string>& names) {
    if (!built_) Build();
    // Entry identities, which carry paths, win; walk names only fill IDs no entry had, with an
    // empty path.
    std::unordered_map<std::uint32_t, ProcessIdentityRef> all = by_pid_;
    for (const auto& [pid, name] : names)
      if (!all.count(pid)) all.emplace(pid, std::make_shared<const ProcessIdentity>(ProcessIdentity{name, {}}));
    return all;
  }
};

}  // namespace

ConnRecorder::ConnRecorder(AppendFileSystem& files, LocalTimeOf local, ErrorTextOf error_text)
    : file_(files, std::move(local)), error_text_(std::move(error_text)) {}

std::size_t ConnRecorder::Read(EndpointTableSource& tables, ProcessLookups& lookups, std::uint64_t now,
                               FileRecArray& tcp, FileRecArray& udp) {
  EndpointRead read;
  read.time = now;
  TeeTables tee(tables, read);
  TeeLookups tee_lookups(lookups);
  TakeSnapshot(tee, tee_lookups, known_, tcp, udp);

  bool recording;
  {
    std::lock_guard lock(mutex_);
    // Counts every read, recording or not.
    ++reads_;
    recording = recording_;
  }
  // Turning recording off drops the tracker's and the merger's state once, so the read after
  // turning it back on is a baseline.
  if (!recording) {
    if (tracking_) {
      tracker_.Reset();
      merger_.Reset();
    }
    tracking_ = false;
    return 0;
  }
  tracking_ = true;
  std::vector<ConnEvent> events;
  SnapshotIdentities identities(tcp, udp, read);
  tracker_.Apply(read, identities, events);
  // Without kernel events the read's events are recorded at once and last_read_ is left as it was.
  if (!merger_.EventsActive()) return Record(events);
  // Names for the kernel events that follow, when the processes may already be gone.
  if (!tee_lookups.names.empty()) last_read_.by_pid = identities.All(tee_lookups.names);
  // Bit i is set for each table read: with TCP and UDP read but not their IPv6 tables, the mask is
  // 5.
  unsigned tables_read = 0;
  for (std::size_t i = 0; i < read.tables.size(); ++i)
    if (read.tables[i]) tables_read |= 1u << i;
  std::vector<ConnEvent> merged;
  merger_.AddRead(read.time, std::move(events), tables_read, merged);
  merger_.Release(now, last_read_, merged);
  return Record(merged);
}

ProcessIdentityRef ConnRecorder::LastReadIdentities::Identity(std::uint32_t pid) {
  auto it = by_pid.find(pid);
  return it != by_pid.end() ? it->second : nullptr;
}

std::size_t ConnRecorder::SetEventSourceActive(bool active) {
  std::vector<ConnEvent> out;
  merger_.SetEventsActive(active, last_read_, out);
  return Record(out);
}

std::size_t ConnRecorder::AddKernelEvents(std::span<const KernelNetEvent> events, std::uint64_t now) {
  if (!tracking_) return 0;  // recording off, or no read yet to stand beside
  for (const KernelNetEvent& e : events) merger_.AddKernelEvent(e, last_read_);
  return Settle(now);
}

std::size_t ConnRecorder::Settle(std::uint64_t now) {
  std::vector<ConnEvent> out;
  merger_.Release(now, last_read_, out);
  return Record(out);
}

std::size_t ConnRecorder::Record(std::vector<ConnEvent>& events) {
  if (events.empty()) return 0;
  std::string path;
  {
    std::lock_guard lock(mutex_);
    path = file_path_;
  }
  file_.SetPath(path);
  const ConnLogFile::Result written = file_.Append(events);
  {
    std::lock_guard lock(mutex_);
    // The store keeps the events even when the file write failed.
    store_.Append(events);
    if (written.error == 0) {
      file_error_.clear();
    } else if (written.report) {
      file_error_ = "无法写入记录文件 " + path + "：" + (error_text_ ? error_text_(written.error) : std::to_string(written.error));
    }
  }
  // Called outside the lock, after the events are kept.
  if (sink_) sink_(events);
  return events.size();
}

void ConnRecorder::SetRecording(bool on) {
  std::lock_guard lock(mutex_);
  recording_ = on;
}

bool ConnRecorder::Recording() const {
  std::lock_guard lock(mutex_);
  return recording_;
}

void ConnRecorder::SetLimit(std::size_t limit) {
  std::lock_guard lock(mutex_);
  store_.SetLimit(limit);
}

void ConnRecorder::SetLogFile(const std::string& path) {
  std::lock_guard lock(mutex_);
  file_path_ = path;
  // With no file to write, an old file error no longer applies.
  if (path.empty()) file_error_.clear();
}

void ConnRecorder::SetSourceNote(const std::string& note) {
  std::lock_guard lock(mutex_);
  source_note_ = note;
}

void ConnRecorder::SetEventSink(std::function<void(const std::vector<ConnEvent>&)> sink) { sink_ = std::move(sink); }

ConnRecorder::Status ConnRecorder::GetStatus() const {
  std::lock_guard lock(mutex_);
  return {store_.Size(), store_.Dropped(), store_.FirstSequence(), store_.NextSequence(), file_error_, reads_,
          source_note_};
}

std::vector<ConnEvent> ConnRecorder::EventsFrom(std::uint64_t from, std::uint64_t* first_out,
                                                std::uint64_t* oldest_out) const {
  std::lock_guard lock(mutex_);
  const std::uint64_t first = store_.FirstSequence();
  // A `from` below the oldest kept starts at the oldest: with first 100, a `from` of 90 gives
  // start 0 and first 100, and a `from` of 105 gives start 5.
  const std::size_t start = from > first ? std::size_t(from - first) : 0;
  if (first_out) *first_out = first + start;
  if (oldest_out) *oldest_out = first;
  std::vector<ConnEvent> out;
  if (start >= store_.Size()) return out;
  out.reserve(store_.Size() - start);
  for (std::size_t i = start; i < store_.Size(); ++i) out.push_back(store_[i]);
  return out;
}

void ConnRecorder::Clear() {
  std::lock_guard lock(mutex_);
  store_.Clear();
}

}  // namespace netscry
