/*
 * Checks ConnEventMerger, which joins the events ConnTracker derives from table reads with kernel
 * connect and disconnect events and holds them until they settle. RunTimeLine replays Steps
 * through a tracker and a merger in the order they arrive: reads, kernel events, process exits and
 * releases. It then releases everything and turns the output into Describe lines, which each case
 * compares in emitted order. The second test covers the merger without an event source: reads pass
 * straight through, kernel events are dropped, and turning the source off releases whatever is
 * held.
 */
#include "connlog/event_merge.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "conn_log_fixture.h"
#include "connlog/log_format.h"

namespace netscry {
namespace {

using namespace testing_connlog;

// File-time ticks per millisecond, kSecond / 1000.
constexpr std::uint64_t kMs = 10000;

// "<ms> 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 a.exe 来源" (closed ones add "=<ms>ms"), the time in
// milliseconds after kT0.
std::string Describe(const ConnEvent& e) {
  // An event at kT0 + 100 * kMs prints as 100.
  std::string s = std::to_string((e.time - kT0) / kMs) + " " + ConnEventName(e.kind) + " " + ProtocolText(e.table) +
                  " " + EventFieldText(e, LogColumn::LocalIP) + ":" + EventFieldText(e, LogColumn::LocalPort);
  if (IsTcpKind(e.table)) {
    s += ">" + EventFieldText(e, LogColumn::RemoteIP) + ":" + EventFieldText(e, LogColumn::RemotePort);
  }
  // A blank identity leaves two spaces, as in "#43  事件".
  s += " #" + EventFieldText(e, LogColumn::ProcessID) + " " + EventFieldText(e, LogColumn::Process);
  if (e.kind == ConnEventKind::Closed) s += " =" + std::to_string(e.duration_ms) + "ms";
  // 连接表 comes from reads, 事件 from kernel events, and 事件+连接表 from both matched into one connection.
  s += " " + EventFieldText(e, LogColumn::Source);
  return s;
}

// One step of a time line, in the order things reach the watcher (which need not be their
// times' order): a read of the TCP tables (nullopt: it failed), a kernel event, a process that
// ends, or the watcher releasing what has settled at that time.
struct Step {
  // Only the fields of its kind are used: tcp and tcp6 for Read, kind and row for Event, pid for
  // Exit, and ms for every kind except Exit.
  enum What { Read, Event, Exit, Release } what = Read;
  std::uint64_t ms = 0;
  std::optional<std::vector<EndpointRow>> tcp, tcp6;
  KernelNetKind kind = KernelNetKind::Connect;
  EndpointRow row;
  std::uint32_t pid = 0;
};

Step ReadAt(std::uint64_t ms, std::optional<std::vector<EndpointRow>> tcp,
            std::optional<std::vector<EndpointRow>> tcp6 = std::vector<EndpointRow>{}) {
  return {Step::Read, ms, std::move(tcp), std::move(tcp6), {}, {}, 0};
}
Step EventAt(std::uint64_t ms, KernelNetKind kind, EndpointRow row) {
  return {Step::Event, ms, std::nullopt, std::nullopt, kind, row, 0};
}
// An exit only removes the pid from the identity map, so later questions for it get an empty
// identity.
Step ExitOf(std::uint32_t pid) { return {Step::Exit, 0, std::nullopt, std::nullopt, {}, {}, pid}; }
Step ReleaseAt(std::uint64_t ms) { return {Step::Release, ms, std::nullopt, std::nullopt, {}, {}, 0}; }

// Runs the time line through the tracker (the reads' events) and the merger, then releases
// everything still held; returns the log.
std::vector<std::string> RunTimeLine(const std::vector<Step>& steps, MapIdentities& ids) {
  ConnTracker tracker;
  ConnEventMerger merger;
  std::vector<ConnEvent> out;
  // The source is on before any step, so output waits for Release.
  merger.SetEventsActive(true, ids, out);
  for (const Step& s : steps) {
    const std::uint64_t time = kT0 + s.ms * kMs;
    switch (s.what) {
      case Step::Read: {
        EndpointRead read;
        read.time = time;
        read.tables[std::size_t(TableKind::Tcp)] = s.tcp;
        read.tables[std::size_t(TableKind::Tcp6)] = s.tcp6;
        std::vector<ConnEvent> events;
        tracker.Apply(read, ids, events);
        // Bit i marks table i as read; a failed table's bit stays clear, so its missing rows
        // decide nothing.
        unsigned bits = 0;
        for (std::size_t i = 0; i < read.tables.size(); ++i)
          if (read.tables[i]) bits |= 1u << i;
        merger.AddRead(time, std::move(events), bits, out);
        break;
      }
      case Step::Event: {
        KernelNetEvent e;
        e.kind = s.kind;
        e.table = s.row.ipv6 ? TableKind::Tcp6 : TableKind::Tcp;
        e.endpoint = s.row;
        e.endpoint.state = 0;
        // The scopes are cleared because kernel events carry no scope and the match must ignore
        // it.
        e.endpoint.local_scope = e.endpoint.remote_scope = 0;  // the events carry none
        e.time = time;
        merger.AddKernelEvent(e, ids);
        break;
      }
      case Step::Exit: ids.known.erase(s.pid); break;
      case Step::Release: merger.Release(time, ids, out); break;
    }
  }
  // A release at the largest time flushes everything still held.
  merger.Release(std::numeric_limits<std::uint64_t>::max(), ids, out);
  std::vector<std::string> log;
  for (const ConnEvent& e : out) log.push_back(Describe(e));
  return log;
}

const EndpointRow kWeb = Tcp(Ip(10, 0, 0, 1), 50000, Ip(1, 2, 3, 4), 443, 7);
const EndpointRow kBeacon = Tcp(Ip(10, 0, 0, 1), 50001, Ip(5, 6, 7, 8), 80, 42);
const EndpointRow kProbe = Tcp(Ip(10, 0, 0, 1), 50002, Ip(5, 6, 7, 9), 22, 43);
// A listener owned by pid 4, named "system" with no path.
const EndpointRow kListen = Tcp(Ip(0, 0, 0, 0), 80, 0, 0, 4, 2);

// Link-local at both ends, where the tables give a scope ID and the events none.
EndpointRow LinkLocal(EndpointRow r, std::uint32_t scope) {
  // The fe80 prefix at both ends, with the table's scope ID on each.
  r.local_addr6 = {0xfe, 0x80};
  r.local_addr6[15] = 1;
  r.remote_addr6 = {0xfe, 0x80};
  r.remote_addr6[15] = 9;
  r.local_scope = r.remote_scope = scope;
  return r;
}

// Event times win over read times: the first case's close lasts 1500−100 = 1400ms. A connection
// seen only in reads lasts from first to last sight: the case where a later read still shows the
// key has its close at 2000 but lasts 1000ms. A disconnect of a 现有 connection at 700 gives 700ms.
// In the fourth case the log keeps each connection's open and close together rather than in strict
// time order.
TEST(ConnEventMerger, TimeLinesOfEventsAndReads) {
  using K = KernelNetKind;
  const std::vector<EndpointRow> none;
  const EndpointRow v6 = LinkLocal(Tcp6(1, 50010, 443, 7), 3);
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> log;
  } cases[] = {
      {"a connect and the read's 打开 are one 打开 at the event's time; so are a disconnect and the read's 关闭",
       {ReadAt(0, std::vector{kListen}), EventAt(100, K::Connect, kWeb), ReadAt(1000, std::vector{kListen, kWeb}),
        EventAt(1500, K::Disconnect, kWeb), ReadAt(2000, std::vector{kListen})},
       {"0 现有 TCP 0.0.0.0:80>0.0.0.0:0 #4 system 连接表",
        "100 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 事件+连接表",
        "1500 关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe =1400ms 事件+连接表"}},
      {"opened and closed between two reads: from the events alone, with its real duration",
       {ReadAt(0, none), EventAt(200, K::Connect, kBeacon), EventAt(450, K::Disconnect, kBeacon), ReadAt(1000, none)},
       {"200 打开 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe 事件",
        "450 关闭 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe =250ms 事件"}},
      {"events that arrive after the read that covers them are still merged",
       {ReadAt(0, none), ReadAt(1000, std::vector{kWeb}), EventAt(300, K::Accept, kWeb), ReadAt(2000, none),
        EventAt(1800, K::Disconnect, kWeb)},
       {"300 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 事件+连接表",
        "1800 关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe =1500ms 事件+连接表"}},
      {"events out of order among themselves within one read's time",
       {ReadAt(0, none), EventAt(600, K::Disconnect, kBeacon), EventAt(700, K::Disconnect, kProbe),
        EventAt(200, K::Connect, kBeacon), EventAt(300, K::Connect, kProbe), ReadAt(1000, none)},
       {"200 打开 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe 事件",
        "600 关闭 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe =400ms 事件",
        "300 打开 TCP 10.0.0.1:50002>5.6.7.9:22 #43  事件",
        "700 关闭 TCP 10.0.0.1:50002>5.6.7.9:22 #43  =400ms 事件"}},
      {"duplicates and a reconnect of the same connection are one 打开 and one 关闭",
       {ReadAt(0, none), EventAt(200, K::Connect, kBeacon), EventAt(200, K::Connect, kBeacon),
        EventAt(250, K::Reconnect, kBeacon), EventAt(450, K::Disconnect, kBeacon),
        EventAt(450, K::Disconnect, kBeacon), ReadAt(1000, none), EventAt(460, K::Disconnect, kBeacon)},
       {"200 打开 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe 事件",
        "450 关闭 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe =250ms 事件"}},
      {"a process that ends in between keeps the name it had; one never read gives its ID alone",
       {ReadAt(0, none), EventAt(200, K::Connect, kBeacon), ExitOf(42), EventAt(300, K::Connect, kProbe),
        EventAt(400, K::Disconnect, kBeacon), EventAt(500, K::Disconnect, kProbe), ReadAt(1000, none)},
       {"200 打开 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe 事件",
        "400 关闭 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe =200ms 事件",
        "300 打开 TCP 10.0.0.1:50002>5.6.7.9:22 #43  事件",
        "500 关闭 TCP 10.0.0.1:50002>5.6.7.9:22 #43  =200ms 事件"}},
      {"IPv6: the table's scope ID is not part of the match",
       {ReadAt(0, none, none), EventAt(100, K::Connect, v6), ReadAt(1000, none, std::vector{v6}),
        EventAt(1200, K::Disconnect, v6), ReadAt(2000, none, none)},
       {"100 打开 TCPv6 fe80::1%3:50010>fe80::9%3:443 #7 web.exe 事件+连接表",
        "1200 关闭 TCPv6 fe80::1%3:50010>fe80::9%3:443 #7 web.exe =1100ms 事件+连接表"}},
      {"a connection the read does not show is logged from the events; a later read showing it adds nothing",
       {ReadAt(0, none), EventAt(200, K::Connect, kWeb), ReadAt(1000, none), ReadAt(2000, std::vector{kWeb}),
        EventAt(2500, K::Disconnect, kWeb), ReadAt(3000, none)},
       {"200 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 事件",
        "2500 关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe =2300ms 事件+连接表"}},
      {"a table that failed to read decides nothing: the next read does",
       {ReadAt(0, none), EventAt(200, K::Connect, kWeb), ReadAt(1000, std::nullopt), ReadAt(2000, std::vector{kWeb})},
       {"200 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 事件+连接表"}},
      {"a disconnect of a connection open before the log began is the read's 关闭 at the event's time",
       {ReadAt(0, std::vector{kWeb}), EventAt(700, K::Disconnect, kWeb), ReadAt(1000, none)},
       {"0 现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 连接表",
        "700 关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe =700ms 事件+连接表"}},
      {"a disconnect the next read answers by still showing the key: the read's view stands",
       {ReadAt(0, std::vector{kWeb}), EventAt(700, K::Disconnect, kWeb), ReadAt(1000, std::vector{kWeb}),
        ReadAt(2000, none)},
       {"0 现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 连接表",
        "2000 关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe =1000ms 连接表"}},
      {"nothing leaves before it has settled, then all of it in time order",
       {ReadAt(0, none), EventAt(200, K::Connect, kBeacon), EventAt(450, K::Disconnect, kBeacon),
        ReleaseAt(3100), ReadAt(1000, std::vector{kWeb}), ReleaseAt(3500), EventAt(900, K::Connect, kWeb),
        ReleaseAt(4100)},
       {"200 打开 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe 事件",
        "450 关闭 TCP 10.0.0.1:50001>5.6.7.8:80 #42 beacon.exe =250ms 事件",
        "900 打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 web.exe 事件+连接表"}},
  };
  // Fresh identities per case, because Exit steps erase pids; pid 43 is never listed, so it shows
  // no name.
  for (const auto& c : cases) {
    MapIdentities ids;
    ids.known = {{4, {"system", ""}}, {7, {"web.exe", "C:\\web.exe"}}, {42, {"beacon.exe", "C:\\b.exe"}}};
    EXPECT_EQ(RunTimeLine(c.steps, ids), c.log) << c.name;
  }
}

TEST(ConnEventMerger, WithoutAnEventSourceReadsPassAtOnceAndStoppingReleasesWhatIsHeld) {
  MapIdentities ids;
  ConnEventMerger merger;
  std::vector<ConnEvent> out;
  ConnEvent e;
  e.kind = ConnEventKind::Opened;
  e.time = kT0;
  e.endpoint = kWeb;
  // Without a source the read's event leaves at once, marked as from the tables.
  merger.AddRead(kT0, {e}, 1, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].source, ConnEventSource::Tables);
  KernelNetEvent k;
  k.endpoint = kBeacon;
  k.time = kT0;
  merger.AddKernelEvent(k, ids);  // no source runs: ignored
  EXPECT_EQ(merger.HeldCount(), 0u);

  out.clear();
  // From here on, events are held.
  merger.SetEventsActive(true, ids, out);
  merger.AddKernelEvent(k, ids);
  k.kind = KernelNetKind::Disconnect;
  k.time = kT0 + 10 * kMs;
  merger.AddKernelEvent(k, ids);
  // A read at 5ms, between the connect at 0 and the disconnect at 10ms, releases nothing.
  merger.AddRead(kT0 + 5 * kMs, {}, 1, out);
  EXPECT_TRUE(out.empty());
  // Non-zero while something is held.
  EXPECT_NE(merger.NextDue(), 0u);
  // Turning the source off releases the held open and close, with a duration of 10 − 0 = 10ms.
  merger.SetEventsActive(false, ids, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].source, ConnEventSource::Events);
  EXPECT_EQ(out[1].kind, ConnEventKind::Closed);
  EXPECT_EQ(out[1].duration_ms, 10u);
  EXPECT_EQ(merger.HeldCount(), 0u);
  // The tracked connections are cleared as well.
  EXPECT_EQ(merger.TrackedCount(), 0u);
  EXPECT_EQ(merger.NextDue(), 0u);
}

}  // namespace
}  // namespace netscry
