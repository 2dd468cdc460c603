// "关闭连接" on the real main window: the item's state in the popup menu for each kind of row,
// what the platform's SetTcpEntry does to a real loopback connection of this process, and the
// notice the user then gets, owned by the topmost main window and above it.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/system_message_win32.h"
#include "common/message_box_catcher.h"
#include "mainwindow/close_connection.h"
#include "mainwindow/close_connection_win32.h"
#include "row_commands_fixture.h"

namespace netscry {
namespace {

using testing::MessageBoxCatcher;
using namespace rowtests;

// A TCP connection of this process over the loopback: a listener, the connecting socket and the
// accepted one. The connecting socket is used once, so that Wine names its owner.
class LoopbackConnection {
 public:
  LoopbackConnection() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      return;
    server_port = ntohs(addr.sin_port);
    client_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connect(client_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    accepted_ = accept(listener_, nullptr, nullptr);
    len = sizeof addr;
    if (accepted_ == INVALID_SOCKET || getsockname(client_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
    client_port = ntohs(addr.sin_port);
    u_long pending = 0;
    ioctlsocket(client_, FIONREAD, &pending);
    ioctlsocket(accepted_, FIONREAD, &pending);
  }
  ~LoopbackConnection() {
    for (SOCKET s : {client_, accepted_, listener_}) {
      if (s != INVALID_SOCKET) closesocket(s);
    }
    if (started_) WSACleanup();
  }
  bool Open() const { return client_port != 0; }

  // Whether the connection still carries data from the client to the server.
  bool StillCarries() {
    const char byte = 'x';
    if (send(client_, &byte, 1, 0) != 1) return false;
    fd_set read_set;
    FD_ZERO(&read_set);
    FD_SET(accepted_, &read_set);
    timeval wait{2, 0};
    if (select(0, &read_set, nullptr, nullptr, &wait) != 1) return false;
    char got = 0;
    return recv(accepted_, &got, 1, 0) == 1 && got == byte;
  }

  std::uint16_t server_port = 0, client_port = 0;

 private:
  bool started_ = false;
  SOCKET listener_ = INVALID_SOCKET, client_ = INVALID_SOCKET, accepted_ = INVALID_SOCKET;
};

constexpr std::uint32_t kLoopback = 0x7F000001;

// Wine 8's SetTcpEntry is a stub that answers success and closes nothing.
bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// The platform's table row of the connection's client side, if the table lists it.
std::optional<EndpointRow> ClientRowOf(const LoopbackConnection& c) {
  Win32TcpConnectionTable table;
  const auto rows = table.Read();
  if (!rows) return std::nullopt;
  for (const EndpointRow& r : *rows) {
    if (!r.ipv6 && r.local_addr == kLoopback && r.local_port == c.client_port && r.remote_addr == kLoopback &&
        r.remote_port == c.server_port)
      return r;
  }
  return std::nullopt;
}

File_Rec TcpRow(std::uint32_t state, const std::string& lport, const std::string& rport, const std::string& pid) {
  return MakeRow(state, "127.0.0.1", lport, "127.0.0.1", rport, pid, "close_test.exe", "C:\\close_test.exe");
}

// A table that lists one connection and refuses to close it, recording what it was asked.
class RefusingTable : public TcpConnectionTable {
 public:
  std::uint32_t answer = kErrorMrMidNotFound;
  std::vector<TcpRowBlock> asked;
  std::optional<std::vector<EndpointRow>> Read() override {
    EndpointRow r;
    r.state = kTcpStateEstablished;
    r.local_addr = r.remote_addr = kLoopback;
    r.local_port = 4000;
    r.remote_port = 80;
    r.pid = 100;
    return std::vector<EndpointRow>{r};
  }
  std::uint32_t Delete(const TcpRowBlock& request) override {
    asked.push_back(request);
    return answer;
  }
};

class CloseConnectionTest : public RowCommandsTest {
 protected:
  TFormNetscry& MakeWith(SnapshotSource& snapshot, TcpConnectionTable* table) {
    MainWindowDeps deps = testing::DepsFor(snapshot, dir_, &processes_);
    deps.tcp_table = table;
    form_ = std::make_unique<TFormNetscry>(deps);
    EXPECT_TRUE(form_->Create());
    testing::ShowAsMainForm(*form_);  // topmost, as the program's main window is by default
    return *form_;
  }

  // A right click on the first row and "关闭连接", the third item the keyboard reaches; the
  // state the item had in the menu is returned.
  bool ChooseClose(TFormNetscry& f) {
    MenuWatcher menu(f.NCloseConn->Command());
    menu.downs = 3;
    RightClick(0, kColProcess);
    Pump();
    EXPECT_EQ(menu.row_items_enabled.size(), 1u);
    return !menu.row_items_enabled.empty() && menu.row_items_enabled[0];
  }

  // The notice is the program's: its caption, OK alone, owned by the topmost main window and above it.
  void ExpectNotice(const MessageBoxCatcher& boxes, const std::string& text) {
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& b = boxes.Boxes()[0];
    EXPECT_EQ(b.text, text);
    EXPECT_EQ(b.caption, "Netscry");
    EXPECT_EQ(b.buttons, std::vector<int>{IDOK});
    EXPECT_EQ(b.owner, form_->Handle());
    EXPECT_FALSE(b.owner_enabled);
    EXPECT_TRUE(b.Above(form_->Handle())) << "the box opened behind the main window";
    EXPECT_TRUE(b.topmost) << "a box below the topmost main window can be covered by it";
  }

  RecordingProcesses processes_;
};

TEST_F(CloseConnectionTest, ItemIsEnabledForEstablishedIpv4TcpRowsOnly) {
  FakeSnapshot snapshot;
  RefusingTable table;
  struct Case {
    const char* what;
    File_Rec row;
    bool ipv6;
    bool enabled;
  };
  const Case cases[] = {
      {"established", TcpRow(5, "4000", "80", "100"), false, true},
      {"listening", TcpRow(2, "4000", "0", "100"), false, false},
      {"time wait", TcpRow(11, "4000", "80", "100"), false, false},
      {"IPv6 established", MakeRow(5, "::1", "4000", "::1", "80", "100", "a.exe", "C:\\a.exe"), true, false},
      {"UDP", MakeRow(0, "127.0.0.1", "53", "", "", "100", "a.exe", "C:\\a.exe"), false, false},
  };
  TFormNetscry& f = MakeWith(snapshot, &table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    snapshot.tcp.clear();
    snapshot.udp.clear();
    File_Rec row = c.row;
    row.IPv6 = c.ipv6;
    (std::string(c.what) == "UDP" ? snapshot.udp : snapshot.tcp).push_back(row);
    f.BTNRefresh->Click();
    ASSERT_TRUE(testing::WaitForRefresh(f));
    ASSERT_EQ(List().TotalNodeCount(), 1);
    MenuWatcher menu(f.NCloseConn->Command());
    RightClick(0, kColProcess);
    Pump();
    ASSERT_EQ(menu.row_items_enabled.size(), 1u);
    EXPECT_EQ(menu.row_items_enabled[0], c.enabled);
  }
}

TEST_F(CloseConnectionTest, RefusedForLackOfRightsTellsTheUserSo) {
  FakeSnapshot snapshot;
  snapshot.tcp = {TcpRow(5, "4000", "80", "100")};
  RefusingTable table;
  TFormNetscry& f = MakeWith(snapshot, &table);
  for (std::uint32_t answer : {kErrorMrMidNotFound, kErrorAccessDenied}) {
    table.answer = answer;
    table.asked.clear();
    const int calls = snapshot.calls;
    MessageBoxCatcher boxes;
    EXPECT_TRUE(ChooseClose(f));
    ASSERT_EQ(table.asked.size(), 1u);
    EXPECT_EQ(table.asked[0][0], kTcpStateDeleteTcb);
    ExpectNotice(boxes, kMsgCloseNeedsAdmin);
    EXPECT_EQ(snapshot.calls, calls) << "no refresh after a refusal";
  }
}

TEST_F(CloseConnectionTest, ConnectionNoLongerInTheTableIsNotClosedAndTheListIsRefreshed) {
  LoopbackConnection conn;
  ASSERT_TRUE(conn.Open());
  const std::optional<EndpointRow> listed = ClientRowOf(conn);
  ASSERT_TRUE(listed) << "the platform's table does not list the loopback connection";
  FakeSnapshot snapshot;
  // The row shows the connection under another process: its owner changed since the snapshot.
  snapshot.tcp = {TcpRow(5, std::to_string(conn.client_port), std::to_string(conn.server_port),
                         std::to_string(listed->pid + 1))};
  TFormNetscry& f = MakeWith(snapshot, nullptr);  // the platform's table
  const int calls = snapshot.calls;
  MessageBoxCatcher boxes;
  EXPECT_TRUE(ChooseClose(f));
  ASSERT_TRUE(testing::WaitForRefresh(f));
  ExpectNotice(boxes, kMsgConnGone);
  EXPECT_EQ(snapshot.calls, calls + 1);
  EXPECT_TRUE(conn.StillCarries());
}

TEST_F(CloseConnectionTest, RealCallOnALoopbackConnection) {
  LoopbackConnection probe, conn;
  ASSERT_TRUE(probe.Open());
  ASSERT_TRUE(conn.Open());
  const std::optional<EndpointRow> probe_row = ClientRowOf(probe);
  const std::optional<EndpointRow> listed = ClientRowOf(conn);
  ASSERT_TRUE(probe_row && listed) << "the platform's table does not list the loopback connections";

  // What the platform's call does, asked directly.
  Win32TcpConnectionTable platform;
  const std::uint32_t answer = platform.Delete(DeleteTcbRequest(*probe_row));
  const bool probe_closed = !probe.StillCarries();
  const std::string system_text = SystemMessageText(answer);
  std::printf("SetTcpEntry(delete TCB) on a loopback connection of this process: %u (%s); connection %s\n",
              unsigned(answer), system_text.c_str(), probe_closed ? "closed" : "still carries data");
  if (answer != 0) {
    EXPECT_FALSE(probe_closed) << "the call failed but the connection stopped";
  } else if (!UnderWine()) {
    EXPECT_TRUE(probe_closed) << "the call succeeded but the connection still carries data";
  }

  // The same through the menu: the user gets what the call's answer means.
  FakeSnapshot snapshot;
  snapshot.tcp = {TcpRow(5, std::to_string(conn.client_port), std::to_string(conn.server_port),
                         std::to_string(listed->pid))};
  TFormNetscry& f = MakeWith(snapshot, nullptr);
  const int calls = snapshot.calls;
  MessageBoxCatcher boxes;
  EXPECT_TRUE(ChooseClose(f));
  ASSERT_TRUE(testing::WaitForRefresh(f));
  if (answer == 0) {
    // Closed as far as the program can tell: no notice, and the list is read again.
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(snapshot.calls, calls + 1);
    if (!UnderWine()) {
      EXPECT_FALSE(conn.StillCarries());
    }
  } else if (ClassifyCloseError(answer) == CloseFailure::kNeedsAdmin) {
    ExpectNotice(boxes, kMsgCloseNeedsAdmin);
    EXPECT_EQ(snapshot.calls, calls);
  } else {
    ASSERT_FALSE(system_text.empty()) << "the system has no text for " << answer;
    ExpectNotice(boxes, std::string(kMsgCloseFailed) + "\r\n" + system_text);
    EXPECT_EQ(snapshot.calls, calls);
    EXPECT_TRUE(conn.StillCarries());
  }
}

}  // namespace
}  // namespace netscry
