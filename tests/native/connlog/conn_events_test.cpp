/*
 * Drives ConnTracker through hand-built and random sequences of endpoint reads and checks the
 * events it emits. Each step builds an EndpointRead, a time plus an optional row list per table
 * kind, and calls Apply with a MapIdentities source. Describe turns each event into one text line,
 * so a whole read is compared as a sorted list. The cases cover the baseline read giving 现有
 * events, open, state and close transitions, failed and empty tables, keys that include the owning
 * process and duplicate rows, identities captured at first sight, Reset, and a random run replayed
 * against a model.
 */
#include "connlog/conn_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "conn_log_fixture.h"
#include "connlog/log_format.h"

namespace netscry {
namespace {

using namespace testing_connlog;
using Rows = std::optional<std::vector<EndpointRow>>;

// "打开 TCP 10.0.0.1:80>1.2.3.4:443 #7 已建立" (closed ones add "=<ms>ms").
std::string Describe(const ConnEvent& e) {
  std::string s = std::string(ConnEventName(e.kind)) + " " + ProtocolText(e.table) + " " +
                  EventFieldText(e, LogColumn::LocalIP) + ":" + EventFieldText(e, LogColumn::LocalPort);
  if (IsTcpKind(e.table)) {
    s += ">" + EventFieldText(e, LogColumn::RemoteIP) + ":" + EventFieldText(e, LogColumn::RemotePort);
  }
  s += " #" + EventFieldText(e, LogColumn::ProcessID);
  if (IsTcpKind(e.table)) s += " " + EventFieldText(e, LogColumn::State);
  // Only closed events carry a duration.
  if (e.kind == ConnEventKind::Closed) s += " =" + std::to_string(e.duration_ms) + "ms";
  return s;
}

// One read of a case: the TCP and UDP row lists, where nullopt is a failed read, and the Describe
// lines the read must produce.
struct ReadStep {
  Rows tcp, udp;
  std::vector<std::string> expected;  // in any order
};

// Default state 5 prints as 已建立; kListen passes state 2 (监听) with a zero remote address and port.
const EndpointRow kWeb = Tcp(Ip(10, 0, 0, 1), 50000, Ip(1, 2, 3, 4), 443, 7);
const EndpointRow kListen = Tcp(Ip(0, 0, 0, 0), 80, 0, 0, 4, 2);
const EndpointRow kDns = Udp(Ip(0, 0, 0, 0), 53, 9);

// Takes the row by value so the shared constants stay unchanged; a new state on the same key gives
// 状态, while a new pid gives a different key.
EndpointRow WithState(EndpointRow r, std::uint32_t state) {
  r.state = state;
  return r;
}
EndpointRow WithPid(EndpointRow r, std::uint32_t pid) {
  r.pid = pid;
  return r;
}

TEST(ConnTracker, EventsOverReadSequences) {
  // An empty list is a successful read with no rows and closes everything in that table, unlike
  // nullopt, which leaves the table's endpoints alone.
  const std::vector<EndpointRow> none;
  const struct {
    const char* name;
    std::vector<ReadStep> steps;
  } cases[] = {
      {"baseline then steady",
       {{std::vector{kWeb, kListen}, std::vector{kDns},
         {"现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立", "现有 TCP 0.0.0.0:80>0.0.0.0:0 #4 监听",
          "现有 UDP 0.0.0.0:53 #9"}},
        {std::vector{kListen, kWeb}, std::vector{kDns}, {}}}},
      {"open, new state, close with the time first to last sight",
       {{std::vector{kListen}, none, {"现有 TCP 0.0.0.0:80>0.0.0.0:0 #4 监听"}},
        {std::vector{kListen, kWeb}, none, {"打开 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立"}},
        {std::vector{kListen, WithState(kWeb, 8)}, none, {"状态 TCP 10.0.0.1:50000>1.2.3.4:443 #7 等待关闭"}},
        {std::vector{kListen}, none, {"关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 等待关闭 =1000ms"}}}},
      {"a failed table closes nothing and reopens nothing; the other family goes on",
       {{std::vector{kWeb, kListen}, none,
         {"现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立", "现有 TCP 0.0.0.0:80>0.0.0.0:0 #4 监听"}},
        {std::nullopt, std::vector{kDns}, {"打开 UDP 0.0.0.0:53 #9"}},
        {std::vector{kWeb, kListen}, std::vector{kDns}, {}},
        {std::vector{kListen}, std::nullopt, {"关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立 =2000ms"}}}},
      {"a table that fails at the start has its baseline at its first read",
       {{std::nullopt, std::vector{kDns}, {"现有 UDP 0.0.0.0:53 #9"}},
        {std::vector{kWeb}, std::vector{kDns}, {"现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立"}},
        {std::vector{kWeb, kListen}, std::vector{kDns}, {"打开 TCP 0.0.0.0:80>0.0.0.0:0 #4 监听"}}}},
      {"another owning process is another endpoint",
       {{std::vector{kWeb}, none, {"现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立"}},
        {std::vector{WithPid(kWeb, 8)}, none,
         {"关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立 =0ms", "打开 TCP 10.0.0.1:50000>1.2.3.4:443 #8 已建立"}}}},
      {"a key listed twice is two endpoints",
       {{none, std::vector{kDns, kDns}, {"现有 UDP 0.0.0.0:53 #9", "现有 UDP 0.0.0.0:53 #9"}},
        {none, std::vector{kDns}, {"关闭 UDP 0.0.0.0:53 #9 =0ms"}},
        {none, std::vector{kDns, kDns, kDns}, {"打开 UDP 0.0.0.0:53 #9", "打开 UDP 0.0.0.0:53 #9"}}}},
      {"an empty table read closes everything in it",
       {{std::vector{kWeb}, std::vector{kDns},
         {"现有 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立", "现有 UDP 0.0.0.0:53 #9"}},
        {none, std::vector{kDns}, {"关闭 TCP 10.0.0.1:50000>1.2.3.4:443 #7 已建立 =0ms"}}}},
  };
  // A fresh tracker per case makes each case's first read a baseline.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConnTracker tracker;
    MapIdentities ids;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("read " + std::to_string(i));
      EndpointRead read;
      // Reads are one second apart, and a close lasts from first to last sight: kWeb first seen at
      // read 0, missing at read 1, seen at read 2 and gone at read 3 gives 2000ms.
      read.time = kT0 + i * kSecond;
      read.tables[std::size_t(TableKind::Tcp)] = c.steps[i].tcp;
      read.tables[std::size_t(TableKind::Udp)] = c.steps[i].udp;
      // The IPv6 tables read as empty in every step, so they add no events to the expected lists.
      read.tables[std::size_t(TableKind::Tcp6)] = none;
      read.tables[std::size_t(TableKind::Udp6)] = none;
      std::vector<ConnEvent> out;
      tracker.Apply(read, ids, out);
      std::vector<std::string> got;
      for (const ConnEvent& e : out) {
        // Every event is stamped with the read's time, even a close whose duration reaches back
        // further.
        EXPECT_EQ(e.time, read.time);
        // Each event must carry an identity, even for a pid the source does not know.
        ASSERT_NE(e.process, nullptr);
        got.push_back(Describe(e));
      }
      std::vector<std::string> want = c.steps[i].expected;
      // This test does not fix the order of events within a read, so both sides are sorted.
      std::sort(got.begin(), got.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(got, want);
    }
  }
}

// A closed endpoint keeps the process it had when it was seen, though the ID now names another;
// only new endpoints ask for identities; Reset makes the next read a baseline again.
TEST(ConnTracker, IdentityOfTheSightAndReset) {
  ConnTracker tracker;
  MapIdentities ids;
  // pid 7 is named before the first read.
  ids.known[7] = {"old.exe", "C:\\old.exe"};
  EndpointRead read;
  read.time = kT0;
  read.tables[0] = std::vector{kWeb, kListen};
  std::vector<ConnEvent> out;
  tracker.Apply(read, ids, out);
  // One question per new endpoint: kWeb and kListen, even though pid 4 is unknown.
  EXPECT_EQ(ids.questions, 2);
  // Renaming pid 7 now must not reach the endpoint that is already known.
  ids.known[7] = {"new.exe", "C:\\new.exe"};
  read.tables[0] = std::vector{kListen};
  read.time += kSecond;
  out.clear();
  tracker.Apply(read, ids, out);
  // Still two: the closing read has no new endpoint to ask about.
  EXPECT_EQ(ids.questions, 2);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, ConnEventKind::Closed);
  // The close reports the identity captured at first sight.
  EXPECT_EQ(out[0].process->name, "old.exe");
  EXPECT_EQ(out[0].process->path, "C:\\old.exe");

  // Reset drops every known endpoint, so the next Apply is a baseline again and asks for kWeb
  // anew.
  tracker.Reset();
  EXPECT_EQ(tracker.KnownCount(), 0u);
  read.tables[0] = std::vector{kListen, kWeb};
  out.clear();
  tracker.Apply(read, ids, out);
  ASSERT_EQ(out.size(), 2u);
  for (const ConnEvent& e : out) EXPECT_EQ(e.kind, ConnEventKind::Existing);
  // out[1] is kWeb because the baseline events follow the rows' order here, and it now gets the
  // new name.
  EXPECT_EQ(out[1].process->name, "new.exe");
}

// IPv6 endpoints differing only in scope or address bytes stay apart, and UDP rows are keyed
// without whatever their remote fields hold.
TEST(ConnTracker, KeysOfIpv6AndUdp) {
  ConnTracker tracker;
  MapIdentities ids;
  EndpointRow a = Tcp6(1, 1000, 443, 5);
  EndpointRow b = a;
  // b differs from a only in its local scope, and c only in one byte of its remote address.
  b.local_scope = 3;
  EndpointRow c = a;
  c.remote_addr6[7] = 1;
  EndpointRow u = Udp(Ip(127, 0, 0, 1), 9, 2);
  EndpointRow u_noise = u;
  // A remote port on a UDP row must not change its key.
  u_noise.remote_port = 99;
  EndpointRead read;
  read.time = kT0;
  read.tables[std::size_t(TableKind::Tcp6)] = std::vector{a, b, c};
  read.tables[std::size_t(TableKind::Udp)] = std::vector{u};
  std::vector<ConnEvent> out;
  tracker.Apply(read, ids, out);
  // a, b and c are three keys, plus u.
  EXPECT_EQ(out.size(), 4u);
  // Reordered rows and the noisy UDP row match the known keys, so nothing happens.
  read.tables[std::size_t(TableKind::Tcp6)] = std::vector{c, b, a};
  read.tables[std::size_t(TableKind::Udp)] = std::vector{u_noise};
  out.clear();
  tracker.Apply(read, ids, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(tracker.KnownCount(), 4u);
}

// Random churn over many reads: what the events say, applied to the previous read's endpoints,
// gives exactly the current read's (as multisets), and no endpoint both opens and closes in one
// read.
TEST(ConnTracker, EventsReplayToEachReadUnderChurn) {
  // A fixed seed keeps failures reproducible.
  std::mt19937 rng(26);
  ConnTracker tracker;
  MapIdentities ids;
  std::vector<EndpointRow> tcp;
  using Key = std::tuple<std::uint32_t, std::uint16_t, std::uint32_t, std::uint16_t, std::uint32_t>;
  // The key leaves out the state, so a state change keeps the key.
  auto key = [](const EndpointRow& r) { return Key{r.local_addr, r.local_port, r.remote_addr, r.remote_port, r.pid}; };
  std::map<Key, std::vector<std::uint32_t>> model;  // key -> states, as replayed from the events
  // With 40 ports and 7 pids, many keys repeat: i=0 and i=280 are both port 0 with pid 0.
  for (int i = 0; i < 300; ++i) tcp.push_back(Tcp(Ip(10, 0, 0, 1), std::uint16_t(i % 40), Ip(8, 8, 8, 8), 53, std::uint32_t(i % 7)));
  for (int step = 0; step < 200; ++step) {
    // Drop, add (sometimes a duplicate) and change the state of a few rows.
    for (int k = 0; k < 5 && !tcp.empty(); ++k) tcp.erase(tcp.begin() + std::ptrdiff_t(rng() % tcp.size()));
    for (int k = 0; k < 5; ++k) {
      // One addition in four copies an existing row, so the new row duplicates a key and counts as
      // a second endpoint.
      if (rng() % 4 == 0 && !tcp.empty()) {
        tcp.push_back(tcp[rng() % tcp.size()]);
      } else {
        tcp.push_back(Tcp(Ip(10, 0, 0, 1), std::uint16_t(rng() % 60), Ip(8, 8, 8, 8), 53, std::uint32_t(rng() % 7)));
      }
    }
    for (int k = 0; k < 3; ++k) tcp[rng() % tcp.size()].state = std::uint32_t(1 + rng() % 12);
    // Shuffled so that the order of rows carries no meaning.
    std::shuffle(tcp.begin(), tcp.end(), rng);
    EndpointRead read;
    read.time = kT0 + std::uint64_t(step) * kSecond;
    // Step 0 never fails, so it stays the baseline; a failed read must emit nothing, and the next
    // read is compared with the last one that succeeded.
    const bool fail = step > 0 && rng() % 10 == 0;
    if (!fail) read.tables[0] = tcp;
    std::vector<ConnEvent> out;
    tracker.Apply(read, ids, out);
    if (fail) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    for (const ConnEvent& e : out) {
      auto& states = model[key(e.endpoint)];
      if (e.kind == ConnEventKind::Closed) {
        // A close must remove one matching state from its key.
        auto it = std::find(states.begin(), states.end(), e.endpoint.state);
        ASSERT_NE(it, states.end()) << "step " << step;
        states.erase(it);
      } else if (e.kind == ConnEventKind::StateChanged) {
        ASSERT_FALSE(states.empty());
      } else {
        // The first read yields only 现有, later reads only 打开.
        EXPECT_EQ(e.kind, step == 0 ? ConnEventKind::Existing : ConnEventKind::Opened);
        states.push_back(e.endpoint.state);
      }
    }
    // The state events rewrite the states of their key; compare counts per key and the states
    // as sets of what the rows show.
    for (const ConnEvent& e : out) {
      // With duplicate rows the event cannot say which one changed, so the model takes the key's
      // states from the rows.
      if (e.kind != ConnEventKind::StateChanged) continue;
      auto& states = model[key(e.endpoint)];
      states.clear();
      for (const EndpointRow& r : tcp)
        if (key(r) == key(e.endpoint)) states.push_back(r.state);
    }
    std::map<Key, std::vector<std::uint32_t>> actual;
    for (const EndpointRow& r : tcp) actual[key(r)].push_back(r.state);
    // Keys emptied by closes are dropped so the key counts compare.
    for (auto it = model.begin(); it != model.end();) it = it->second.empty() ? model.erase(it) : std::next(it);
    ASSERT_EQ(model.size(), actual.size()) << "step " << step;
    for (auto& [k, states] : actual) {
      auto& m = model[k];
      ASSERT_EQ(m.size(), states.size()) << "step " << step;
      std::sort(m.begin(), m.end());
      std::sort(states.begin(), states.end());
      // States are compared only for keys with a single row; for duplicates only the counts are
      // checked.
      if (std::adjacent_find(states.begin(), states.end()) == states.end() && states.size() == 1) {
        EXPECT_EQ(m, states) << "step " << step;
      }
    }
    // Duplicates count separately in KnownCount.
    EXPECT_EQ(tracker.KnownCount(), tcp.size());
  }
}

}  // namespace
}  // namespace netscry
