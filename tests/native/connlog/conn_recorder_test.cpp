#include "connlog/conn_recorder.h"

#include <gtest/gtest.h>

#include <map>

#include "conn_log_fixture.h"

namespace netscry {
namespace {

using namespace testing_connlog;

// The platform as a table per kind and a process list, counting every question asked.
class CountingPlatform : public EndpointTableSource, public ProcessLookups {
 public:
  std::map<TableKind, std::optional<std::vector<EndpointRow>>> tables{
      {TableKind::Tcp, std::vector<EndpointRow>{}},
      {TableKind::Tcp6, std::vector<EndpointRow>{}},
      {TableKind::Udp, std::vector<EndpointRow>{}},
      {TableKind::Udp6, std::vector<EndpointRow>{}}};
  std::map<std::uint32_t, std::string> names;
  int table_reads = 0, walks = 0, paths = 0, versions = 0, creation_times = 0, stamps = 0;

  std::optional<std::vector<EndpointRow>> ReadTable(TableKind kind) override {
    ++table_reads;
    return tables[kind];
  }
  std::unordered_map<std::uint32_t, std::string> ProcessImageNames() override {
    ++walks;
    return {names.begin(), names.end()};
  }
  std::string ProcessPath(std::uint32_t pid) override {
    ++paths;
    return "C:\\bin\\" + names[pid];
  }
  VersionText FileVersionText(const std::string& path) override {
    ++versions;
    return {"desc of " + path, "company"};
  }
  std::optional<std::uint64_t> ProcessCreationTime(std::uint32_t pid) override {
    ++creation_times;
    return pid * 100ull;
  }
  std::optional<FileStamp> FileStampOf(const std::string&) override {
    ++stamps;
    return FileStamp{1, 2};
  }
  void ResetCounts() { table_reads = walks = paths = versions = creation_times = stamps = 0; }
};

class NoFiles : public AppendFileSystem {
 public:
  std::uint32_t error = 0;
  Opened OpenAppend(const std::string&) override { return {nullptr, error, 0}; }
};

const EndpointRow kA = Tcp(Ip(10, 0, 0, 1), 1000, Ip(1, 1, 1, 1), 443, 10);
const EndpointRow kB = Tcp(Ip(10, 0, 0, 1), 1001, Ip(1, 1, 1, 1), 443, 11);
const EndpointRow kU = Udp(Ip(0, 0, 0, 0), 53, 12);

struct Fixture {
  CountingPlatform platform;
  NoFiles files;
  ConnRecorder recorder{files, UtcTimeOf, [](std::uint32_t code) { return "系统错误" + std::to_string(code); }};
  FileRecArray tcp, udp;
  std::uint64_t now = kT0;
  Fixture() {
    platform.names = {{10, "a.exe"}, {11, "b.exe"}, {12, "dns.exe"}};
    platform.tables[TableKind::Tcp] = std::vector{kA};
    platform.tables[TableKind::Udp] = std::vector{kU};
  }
  std::size_t Read() {
    now += kSecond;
    return recorder.Read(platform, platform, now, tcp, udp);
  }
};

// A steady read asks for the four tables, walks the process list once and asks each owning
// process's creation time and each file's stamp once; no path, no version block.
TEST(ConnRecorder, PlatformCallsPerSteadyRead) {
  Fixture f;
  EXPECT_EQ(f.Read(), 2u);
  EXPECT_EQ(f.platform.table_reads, 4);
  EXPECT_EQ(f.platform.paths, 2);
  EXPECT_EQ(f.platform.versions, 2);
  for (int i = 0; i < 3; ++i) {
    f.platform.ResetCounts();
    EXPECT_EQ(f.Read(), 0u);
    EXPECT_EQ(f.platform.table_reads, 4);
    EXPECT_EQ(f.platform.walks, 1);
    EXPECT_EQ(f.platform.creation_times, 2);
    EXPECT_EQ(f.platform.stamps, 2);
    EXPECT_EQ(f.platform.paths, 0);
    EXPECT_EQ(f.platform.versions, 0);
  }
  // Recording off: the same one read, for the list alone.
  f.recorder.SetRecording(false);
  f.platform.ResetCounts();
  f.platform.tables[TableKind::Tcp] = std::vector{kA, kB};
  EXPECT_EQ(f.Read(), 0u);
  EXPECT_EQ(f.platform.table_reads, 4);
  EXPECT_EQ(f.platform.walks, 1);
  EXPECT_EQ(f.recorder.GetStatus().kept, 2u);
}

// The snapshot handed to the list is the one TakeSnapshot gives for the same tables and
// arrays, failed tables included; the events name the processes as the snapshot does.
TEST(ConnRecorder, SnapshotAsTakenAloneAndEventsWithTheirProcess) {
  Fixture f;
  CountingPlatform plain = f.platform;
  ProcessIdentityCache plain_cache;
  FileRecArray tcp, udp;
  auto both_read = [&] {
    f.Read();
    TakeSnapshot(plain, plain, plain_cache, tcp, udp);
    EXPECT_EQ(f.tcp, tcp);
    EXPECT_EQ(f.udp, udp);
  };
  both_read();
  for (auto* p : {&f.platform, &plain}) {
    p->tables[TableKind::Tcp] = std::vector{kB};
    p->tables[TableKind::Udp] = std::nullopt;
  }
  both_read();
  auto events = f.recorder.EventsFrom(2);
  ASSERT_EQ(events.size(), 2u);  // kA closed, kB opened; the failed UDP table nothing
  std::map<std::string, std::string> by_kind;
  for (const ConnEvent& e : events) by_kind[ConnEventName(e.kind)] = e.process->name + " " + e.process->path;
  EXPECT_EQ(by_kind["关闭"], "a.exe C:\\bin\\a.exe");
  EXPECT_EQ(by_kind["打开"], "b.exe C:\\bin\\b.exe");
  // Recording on again after a pause starts with a baseline.
  f.recorder.SetRecording(false);
  f.Read();
  f.recorder.SetRecording(true);
  f.platform.tables[TableKind::Udp] = std::vector{kU};
  EXPECT_EQ(f.Read(), 2u);
  for (const ConnEvent& e : f.recorder.EventsFrom(4)) EXPECT_EQ(e.kind, ConnEventKind::Existing);
}

TEST(ConnRecorder, LogFileFailureInStatusUntilWrittenAndTheLogGoesOn) {
  Fixture f;
  f.files.error = 5;
  f.recorder.SetLogFile("C:\\x\\log.csv");
  f.Read();
  ConnRecorder::Status s = f.recorder.GetStatus();
  EXPECT_EQ(s.kept, 2u);
  EXPECT_EQ(s.file_error, "无法写入记录文件 C:\\x\\log.csv：系统错误5");
  f.recorder.SetLogFile("");
  EXPECT_EQ(f.recorder.GetStatus().file_error, "");
  f.recorder.SetLimit(1);
  f.platform.tables[TableKind::Tcp] = std::vector{kB};
  f.Read();
  s = f.recorder.GetStatus();
  EXPECT_EQ(s.kept, 1u);
  EXPECT_EQ(s.dropped, 3u);
  EXPECT_EQ(s.reads, 2u);
}

}  // namespace
}  // namespace netscry

namespace netscry {
namespace {

KernelNetEvent KernelEvent(KernelNetKind kind, const EndpointRow& row, std::uint64_t time) {
  KernelNetEvent e;
  e.kind = kind;
  e.endpoint = row;
  e.endpoint.state = 0;
  e.time = time;
  return e;
}

// With the event source running, a connection only the events saw is recorded with the name the
// last read's process walk gave (its process owned no endpoint then), the file's and the store's
// events held until they settle, and all of it released when the source stops.
TEST(ConnRecorder, KernelEventsMergedIntoTheLog) {
  Fixture f;
  f.platform.names[20] = "beacon.exe";  // listed by the walk, owns no endpoint
  EXPECT_EQ(f.recorder.AddKernelEvents({}, f.now), 0u);
  EXPECT_EQ(f.recorder.SetEventSourceActive(true), 0u);
  EXPECT_EQ(f.Read(), 0u);  // the baseline, held
  EXPECT_NE(f.recorder.NextSettle(), 0u);
  const EndpointRow beacon = Tcp(Ip(10, 0, 0, 1), 2000, Ip(5, 6, 7, 8), 80, 20);
  const EndpointRow gone = Tcp(Ip(10, 0, 0, 1), 2001, Ip(5, 6, 7, 8), 80, 21);
  const KernelNetEvent events[] = {
      KernelEvent(KernelNetKind::Connect, beacon, f.now + kSecond / 10),
      KernelEvent(KernelNetKind::Disconnect, beacon, f.now + kSecond / 5),
      KernelEvent(KernelNetKind::Connect, gone, f.now + kSecond / 10),
      KernelEvent(KernelNetKind::Disconnect, gone, f.now + kSecond / 2),
  };
  EXPECT_EQ(f.recorder.AddKernelEvents(events, f.now + kSecond / 2), 0u);
  EXPECT_EQ(f.recorder.GetStatus().kept, 0u);
  EXPECT_EQ(f.Read(), 0u);
  EXPECT_EQ(f.recorder.Settle(f.now + 10 * kSecond), 6u);  // 2 现有, 2 opened and closed
  const std::vector<ConnEvent> kept = f.recorder.EventsFrom(0);
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[0].kind, ConnEventKind::Existing);
  EXPECT_EQ(kept[0].source, ConnEventSource::Tables);
  EXPECT_EQ(kept[2].kind, ConnEventKind::Opened);
  EXPECT_EQ(kept[2].source, ConnEventSource::Events);
  EXPECT_EQ(kept[2].process->name, "beacon.exe");
  EXPECT_EQ(kept[3].kind, ConnEventKind::Closed);
  EXPECT_EQ(kept[3].duration_ms, 100u);
  EXPECT_EQ(kept[4].endpoint.pid, 21u);
  EXPECT_EQ(kept[4].process->name, "");
  EXPECT_EQ(kept[5].duration_ms, 400u);

  // Stopping releases what is held at once.
  f.platform.tables[TableKind::Tcp] = std::vector<EndpointRow>{};
  EXPECT_EQ(f.Read(), 0u);
  EXPECT_EQ(f.recorder.SetEventSourceActive(false), 1u);
  EXPECT_EQ(f.recorder.NextSettle(), 0u);
  EXPECT_EQ(f.Read(), 0u);
  f.platform.tables[TableKind::Tcp] = std::vector{kA};
  EXPECT_EQ(f.Read(), 1u);  // straight through again
}

}  // namespace
}  // namespace netscry
