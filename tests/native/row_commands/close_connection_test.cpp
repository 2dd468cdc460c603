// Closing a TCP connection without a platform: which rows offer it, the platform's row block
// that asks for the close, and the command's flow against a fake table and window.
#include "mainwindow/close_connection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "connlist/state_names.h"
#include "mainwindow/row_commands.h"

namespace netscry {
namespace {

TMyRec ConnRow(const char* protocol, std::uint32_t state, const char* local_ip = "192.168.1.5",
               const char* remote_ip = "93.184.216.34") {
  TMyRec r;
  r.Protocol = protocol;
  r.StateText = TcpStateName(state);
  r.LocalIP = local_ip;
  r.LocalPort = "49731";
  r.RemoteIP = remote_ip;
  r.RemotePort = "443";
  r.ProcessID = "2468";
  r.ProcessName = "browser.exe";
  return r;
}

// For both families and every state from 0 to 13, only a row whose protocol reads "TCP" and whose
// state is established may be closed. An established TCPv6 row is refused, and so is any UDP row.
TEST(CloseConnectionRule, OnlyEstablishedIpv4Tcp) {
  struct Family {
    const char* tcp;
    const char* udp;
    const char* local;
    const char* remote;
  };
  const Family families[] = {{"TCP", "UDP", "192.168.1.5", "93.184.216.34"},
                             {"TCPv6", "UDPv6", "fe80::1%12", "2001:db8::1"}};
  for (const Family& family : families) {
    for (std::uint32_t state = 0; state <= 13; ++state) {
      const bool ipv4 = std::string(family.tcp) == "TCP";
      const TMyRec tcp = ConnRow(family.tcp, state, family.local, family.remote);
      EXPECT_EQ(CanCloseConnection(tcp), ipv4 && state == kTcpStateEstablished)
          << family.tcp << " state " << state;
      // UDP rows have no state and no remote end; even with the texts of one they are not TCP.
      TMyRec udp = ConnRow(family.udp, state, family.local, family.remote);
      EXPECT_FALSE(CanCloseConnection(udp)) << family.udp << " state " << state;
      // With the state and remote texts cleared, the UDP row looks as real UDP rows do, and it is
      // still refused.
      udp.StateText = "";
      udp.RemoteIP = "";
      udp.RemotePort = "";
      EXPECT_FALSE(CanCloseConnection(udp)) << family.udp;
    }
  }
}

TEST(CloseConnectionRule, TextsThatDoNotReadBackAsTheConnectionOfferNothing) {
  const TMyRec good = ConnRow("TCP", kTcpStateEstablished);
  ASSERT_EQ(ClosableConnection(good), (TcpConnKey{0xC0A80105, 49731, 0x5DB8D822, 443, 2468}));
  struct Case {
    FieldText TMyRec::*field;
    const char* text;
  };
  // Each case spoils one field of the good row: too few or too many octets, an octet of 256, an
  // empty octet, a leading blank, a port above 65535, a non-digit, a PID beyond 32 bits or
  // negative, a lower-case protocol, or an empty state.
  const Case cases[] = {
      {&TMyRec::LocalIP, "192.168.1"},      {&TMyRec::LocalIP, "192.168.1.5.6"}, {&TMyRec::LocalIP, "192.168.1.256"},
      {&TMyRec::LocalIP, "192.168..5"},     {&TMyRec::RemoteIP, ""},             {&TMyRec::RemoteIP, " 1.2.3.4"},
      {&TMyRec::LocalPort, "65536"},        {&TMyRec::LocalPort, ""},            {&TMyRec::RemotePort, "44x"},
      {&TMyRec::ProcessID, "4294967296"},   {&TMyRec::ProcessID, "-1"},          {&TMyRec::Protocol, "tcp"},
      {&TMyRec::StateText, ""},
  };
  for (const Case& c : cases) {
    TMyRec row = good;
    // The pointer to member lets one loop overwrite whichever field the case names.
    row.*c.field = c.text;
    EXPECT_FALSE(CanCloseConnection(row)) << c.text;
  }
  // The ends of every range still parse: addresses 0 and 0xFFFFFFFF, ports 65535 and 0, and the
  // largest 32-bit PID.
  TMyRec edge = good;
  edge.LocalIP = "0.0.0.0";
  edge.RemoteIP = "255.255.255.255";
  edge.LocalPort = "65535";
  edge.RemotePort = "0";
  edge.ProcessID = "4294967295";
  EXPECT_EQ(ClosableConnection(edge), (TcpConnKey{0, 65535, 0xFFFFFFFF, 0, 0xFFFFFFFF}));
}

// The established row without a path and the listening row (state 2) with one give steps that
// differ in their second and fourth flags. A left click on column 9 gives the same step as the
// popup request, while a right click gives the default step.
TEST(CloseConnectionRule, MenuStepsCarryItBesideTheRowItems) {
  TMyRec no_path = ConnRow("TCP", kTcpStateEstablished);  // the four row items go off, close stays on
  TMyRec listener = ConnRow("TCP", 2);
  listener.FilePath = "C:\\a.exe";
  EXPECT_EQ(PopupRequestStep(&no_path), (RowMenuStep{true, false, true, true}));
  EXPECT_EQ(PopupRequestStep(&listener), (RowMenuStep{true, true, true, false}));
  EXPECT_EQ(ColumnClickStep(9, TMouseButton::mbLeft, &no_path), (RowMenuStep{true, false, true, true}));
  EXPECT_EQ(ColumnClickStep(9, TMouseButton::mbLeft, &listener), (RowMenuStep{true, true, true, false}));
  EXPECT_EQ(ColumnClickStep(9, TMouseButton::mbRight, &no_path), RowMenuStep{});
}

// Builds a decoded table row from numbers; the state is established unless given.
EndpointRow TableRow(std::uint32_t local_addr, std::uint16_t local_port, std::uint32_t remote_addr,
                     std::uint16_t remote_port, std::uint32_t pid, std::uint32_t state = kTcpStateEstablished) {
  EndpointRow r;
  r.state = state;
  r.local_addr = local_addr;
  r.local_port = local_port;
  r.remote_addr = remote_addr;
  r.remote_port = remote_port;
  r.pid = pid;
  return r;
}

TEST(DeleteTcbRequest, PlatformLayout) {
  const TcpRowBlock block = DeleteTcbRequest(TableRow(0xC0A80105, 49731, 0x5DB8D822, 443, 2468));
  // The block is five 4-byte fields. The first is state 12, little-endian. Each address follows as
  // its bytes in network order, and each port as its two bytes high first, padded with two zeros:
  // 49731 is 0xC243 and 443 is 0x01BB.
  const TcpRowBlock expected{12,   0,    0,    0,  // state: delete TCB, little-endian
                             0xC0, 0xA8, 0x01, 0x05,  // 192.168.1.5 in network order
                             0xC2, 0x43, 0,    0,     // 49731 in network order
                             0x5D, 0xB8, 0xD8, 0x22,  // 93.184.216.34
                             0x01, 0xBB, 0,    0};    // 443
  EXPECT_EQ(block, expected);

  // The table decoder reads the block back as the row it came from (with the new state).
  const EndpointRow rows[] = {TableRow(0x7F000001, 1, 0x0A000002, 65535, 0), TableRow(0xFFFFFFFF, 65535, 0, 0, 0)};
  for (const EndpointRow& row : rows) {
    // The table opens with its row count, 1, as a little-endian 32-bit value.
    std::vector<std::uint8_t> table = {1, 0, 0, 0};
    const TcpRowBlock b = DeleteTcbRequest(row);
    table.insert(table.end(), b.begin(), b.end());
    // These four zero bytes become the row's PID, which is why both test rows use PID 0 and can
    // compare equal.
    table.insert(table.end(), {0, 0, 0, 0});  // the owner-PID table's last field
    const auto decoded = DecodeEndpointTable(table, TableKind::Tcp);
    ASSERT_TRUE(decoded && decoded->size() == 1);
    EndpointRow want = row;
    // The decoded row differs from its source only in its state, which the request sets to
    // delete-TCB.
    want.state = kTcpStateDeleteTcb;
    EXPECT_EQ((*decoded)[0], want);
  }
}

TEST(CloseErrors, NotElevatedAndAccessDeniedNeedAdmin) {
  // Codes 317 and 5 mean the close needs administrator rights. Every other code tried, including
  // 318, falls into kOther.
  EXPECT_EQ(ClassifyCloseError(317), CloseFailure::kNeedsAdmin);
  EXPECT_EQ(ClassifyCloseError(5), CloseFailure::kNeedsAdmin);
  for (std::uint32_t other : {1u, 50u, 87u, 1168u, 318u}) EXPECT_EQ(ClassifyCloseError(other), CloseFailure::kOther);
}

// Returns the preset rows, or nullopt to stand for an unreadable table. It records each delete
// request and answers with its preset code, where 0 counts as success.
class FakeTable : public TcpConnectionTable {
 public:
  std::optional<std::vector<EndpointRow>> rows;
  std::uint32_t answer = 0;
  int reads = 0;
  std::vector<TcpRowBlock> deletes;
  std::optional<std::vector<EndpointRow>> Read() override {
    ++reads;
    return rows;
  }
  std::uint32_t Delete(const TcpRowBlock& request) override {
    deletes.push_back(request);
    return answer;
  }
};

// Logs each call as text, in order, so a case can compare the whole sequence of notices,
// system-text lookups and refreshes.
class RecordingHost : public CloseConnectionHost {
 public:
  std::vector<std::string> events;
  std::string system_text = "The request is not supported.";
  void ShowMessage(const std::string& text) override { events.push_back("notice:" + text); }
  std::string SystemMessage(std::uint32_t code) override {
    events.push_back("text of " + std::to_string(code));
    return system_text;
  }
  void Refresh() override { events.push_back("refresh"); }
};

TEST(CloseConnectionCommand, Flow) {
  const std::uint32_t local = 0xC0A80105, remote = 0x5DB8D822;
  const EndpointRow shown = TableRow(local, 49731, remote, 443, 2468);
  // Rows that differ from the shown one in one key each, and its IPv6 namesake: none is it.
  std::vector<EndpointRow> decoys = {TableRow(local, 49731, remote, 444, 2468), TableRow(local, 49732, remote, 443, 2468),
                                     TableRow(local + 1, 49731, remote, 443, 2468),
                                     TableRow(local, 49731, remote + 1, 443, 2468)};
  EndpointRow v6 = shown;
  // The same numbers under IPv6 must not match, so the lookup also checks the family.
  v6.ipv6 = true;
  decoys.push_back(v6);
  std::vector<EndpointRow> with_shown = decoys;
  // State 8 differs from the snapshot's state yet still matches, so the state is not part of the
  // match.
  EndpointRow now_closing = shown;  // a state change since the snapshot is still the connection
  now_closing.state = 8;
  with_shown.push_back(now_closing);
  std::vector<EndpointRow> owner_changed = decoys;
  // The same endpoints under PID 2469 count as gone, so the owner is part of the match.
  owner_changed.push_back(TableRow(local, 49731, remote, 443, 2469));

  const std::string gone = std::string("notice:") + kMsgConnGone;
  struct Case {
    const char* name;
    std::optional<std::vector<EndpointRow>> table;
    std::uint32_t answer;
    std::string system_text;
    bool deletes;
    std::vector<std::string> events;
  };
  // A delete is sent only when the shown connection is found. Success and "gone" both end in a
  // refresh. Codes 317 and 5 show the admin notice without a refresh. Other codes fetch the system
  // text and append it after CRLF, or leave it out when it is empty. An unreadable table gives the
  // failure notice alone.
  const Case cases[] = {
      {"still there", with_shown, 0, "", true, {"refresh"}},
      {"gone", decoys, 0, "", false, {gone, "refresh"}},
      {"owner changed", owner_changed, 0, "", false, {gone, "refresh"}},
      {"not elevated", with_shown, 317, "", true, {std::string("notice:") + kMsgCloseNeedsAdmin}},
      {"access denied", with_shown, 5, "", true, {std::string("notice:") + kMsgCloseNeedsAdmin}},
      {"other error", with_shown, 50, "The request is not supported.", true,
       {"text of 50", std::string("notice:") + kMsgCloseFailed + "\r\nThe request is not supported."}},
      {"other error without a system text", with_shown, 1168, "", true,
       {"text of 1168", std::string("notice:") + kMsgCloseFailed}},
      {"table unreadable", std::nullopt, 0, "", false, {std::string("notice:") + kMsgCloseFailed}},
  };
  for (const Case& c : cases) {
    FakeTable table;
    table.rows = c.table;
    table.answer = c.answer;
    RecordingHost host;
    host.system_text = c.system_text;
    // Every case closes the same shown row, and each call must read the table exactly once.
    CloseConnection(ConnRow("TCP", kTcpStateEstablished), table, host);
    EXPECT_EQ(table.reads, 1) << c.name;
    if (c.deletes) {
      ASSERT_EQ(table.deletes.size(), 1u) << c.name;
      // The request is built from the shown row's key, whatever state the table's matching row now
      // has.
      EXPECT_EQ(table.deletes[0], DeleteTcbRequest(shown)) << c.name;
    } else {
      EXPECT_TRUE(table.deletes.empty()) << c.name;
    }
    EXPECT_EQ(host.events, c.events) << c.name;
  }
}

TEST(CloseConnectionCommand, NoRowOrARowThatCannotBeClosedTouchesNothing) {
  FakeTable table;
  // The table holds a listener with the rows' endpoints, so a read would find it. Zero reads shows
  // that the rule is checked before the table is touched.
  table.rows = std::vector<EndpointRow>{TableRow(0xC0A80105, 49731, 0x5DB8D822, 443, 2468, 2)};
  RecordingHost host;
  CloseConnection(std::nullopt, table, host);
  CloseConnection(ConnRow("TCP", 2), table, host);
  // An established TCPv6 row is refused up front, like a missing row or a listener.
  CloseConnection(ConnRow("TCPv6", kTcpStateEstablished, "::1", "::1"), table, host);
  EXPECT_EQ(table.reads, 0);
  EXPECT_TRUE(table.deletes.empty());
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace netscry
