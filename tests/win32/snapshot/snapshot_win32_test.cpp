/*
 * Checks the connection snapshot against a live helper process that reports its own loopback
 * ports. Most tests start a fresh helper, call GetTcpUdpTable to fill the shared TcpRecs and
 * UdpRecs, and look up rows by address and port text. They then check each row's owner identity,
 * the row order, the removal of rows after the helper ends, and the process-identity lookups on
 * their own. Other tests check which table call answered, and the snapshot tool's tab-separated,
 * CSV and JSON output and exit codes, captured through RunAndCapture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "base/wide_text_win32.h"
#include "helper_process.h"
#include "snapshot/endpoint_tables_win32.h"
#include "snapshot/get_tcp_udp_table.h"
#include "snapshot/process_identity_win32.h"

namespace netscry {
namespace {

using testing::HelperProcess;
using testing::WinePath;

// The strings of the helper's Chinese version resource (language 0804, code page 04B0).
const std::string kHelperDesc = "网络端点测试助手";
// Both strings are compared as UTF-8 in the records and the CSV and JSON output, and after
// ToSystemCodePage in the tool's default output.
const std::string kHelperCompany = "网擎测试工作室";

// A byte-wise comparison that ignores case, with no other normalisation: "Z:/a" and "Z:\a" differ.
// The cast to unsigned char keeps non-ASCII bytes valid for std::tolower.
bool SamePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Only IPv4 loopback rows are matched, and ports are compared as decimal text. A remote port of
// "0" selects a listener. The first match is returned.
const File_Rec* FindTcp(const std::string& local_port, const std::string& remote_port) {
  for (const File_Rec& r : TcpRecs) {
    if (r.LocalIP == "127.0.0.1" && r.LocalPort == local_port && r.RemotePort == remote_port) return &r;
  }
  return nullptr;
}

const File_Rec* FindUdp(const std::string& local_port) {
  for (const File_Rec& r : UdpRecs) {
    if (r.LocalIP == "127.0.0.1" && r.LocalPort == local_port) return &r;
  }
  return nullptr;
}

// Filters on the IPv6 flag as well as "::1". UDP rows are looked up with remote port "" because
// they have no remote end.
const File_Rec* FindIpv6(const FileRecArray& recs, const std::string& local_port, const std::string& remote_port) {
  for (const File_Rec& r : recs) {
    if (r.IPv6 && r.LocalIP == "::1" && r.LocalPort == local_port && r.RemotePort == remote_port) return &r;
  }
  return nullptr;
}

// Each test gets its own helper. The ASSERT in SetUp ends the test before its body when the helper
// reported no ports. Destroying helper_ runs Stop.
class SnapshotWithHelper : public ::testing::Test {
 protected:
  static std::string HelperPath() { return WinePath(NETSCRY_SOCKET_HELPER); }
  void SetUp() override {
    helper_ = std::make_unique<HelperProcess>(HelperPath());
    ASSERT_TRUE(helper_->Started()) << helper_->Error();
  }
  void ExpectHelperIdentity(const File_Rec& r) {
    EXPECT_EQ(r.ProcessID, std::to_string(helper_->Pid()));
    EXPECT_TRUE(SamePath(r.ProcessName.str(), "socket_helper.exe")) << r.ProcessName;
    EXPECT_TRUE(SamePath(r.FilePath.str(), HelperPath())) << r.FilePath;
    EXPECT_EQ(r.FileDesc, kHelperDesc);
    EXPECT_EQ(r.Company, kHelperCompany);
    EXPECT_EQ(r.Mark, "");
  }
  std::unique_ptr<HelperProcess> helper_;
};

TEST_F(SnapshotWithHelper, ShowsTheHelpersEndpointsWithItsIdentity) {
  GetTcpUdpTable();
  const auto& ports = helper_->Ports();
  const std::string listen = std::to_string(ports.listen), client = std::to_string(ports.client);

  const File_Rec* listener = FindTcp(listen, "0");
  ASSERT_NE(listener, nullptr) << "listener on port " << listen;
  EXPECT_EQ(listener->State, 2u);
  EXPECT_EQ(listener->RemoteIP, "0.0.0.0");
  ExpectHelperIdentity(*listener);

  // The client's local port is ports.client and its remote port is the listener's. The accepted
  // end below has the two ports swapped.
  const File_Rec* connection = FindTcp(client, listen);
  ASSERT_NE(connection, nullptr) << "connection from port " << client;
  EXPECT_EQ(connection->State, 5u);
  EXPECT_EQ(connection->RemoteIP, "127.0.0.1");
  ExpectHelperIdentity(*connection);

  // The accepted end exists; Wine may leave its owner at PID 0.
  const File_Rec* accepted = FindTcp(listen, client);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->State, 5u);

  // A UDP row has no remote end: state 0 and empty remote address and port.
  const File_Rec* udp = FindUdp(std::to_string(ports.udp));
  ASSERT_NE(udp, nullptr) << "udp port " << ports.udp;
  EXPECT_EQ(udp->State, 0u);
  EXPECT_EQ(udp->RemoteIP, "");
  EXPECT_EQ(udp->RemotePort, "");
  ExpectHelperIdentity(*udp);
}

// The helper's IPv6 endpoints on ::1 come from the IPv6 tables, after the IPv4 entries of their
// protocol. Wine 8 leaves the owner of a loopback IPv6 socket at PID 0 (then without a name or
// path); where it names one, it must be the helper.
TEST_F(SnapshotWithHelper, ShowsTheHelpersIpv6Endpoints) {
  const auto& ports = helper_->Ports();
  // No IPv6 listener fails this test rather than skipping it.
  ASSERT_NE(ports.listen6, 0u) << "the helper could not listen on ::1";
  GetTcpUdpTable();
  const std::string listen6 = std::to_string(ports.listen6);
  const File_Rec* listener = FindIpv6(TcpRecs, listen6, "0");
  ASSERT_NE(listener, nullptr) << "IPv6 listener on port " << listen6;
  EXPECT_EQ(listener->State, 2u);
  EXPECT_EQ(listener->RemoteIP, "::");
  // The owner is printed because it may be PID 0, and the identity check below then does not run.
  std::printf("IPv6 listener ::1:%s owned by PID %s (%s)\n", listen6.c_str(), listener->ProcessID.c_str(),
              listener->ProcessName.c_str());
  if (listener->ProcessID != "0") ExpectHelperIdentity(*listener);

  // A zero port means the helper made no such socket, so that check is skipped.
  if (ports.client6 != 0) {
    const File_Rec* connection = FindIpv6(TcpRecs, std::to_string(ports.client6), listen6);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->State, 5u);
    EXPECT_EQ(connection->RemoteIP, "::1");
  }
  if (ports.udp6 != 0) {
    const File_Rec* udp = FindIpv6(UdpRecs, std::to_string(ports.udp6), "");
    ASSERT_NE(udp, nullptr) << "IPv6 UDP port " << ports.udp6;
    EXPECT_EQ(udp->State, 0u);
    EXPECT_EQ(udp->RemoteIP, "");
  }
  // Each array holds its IPv4 entries first.
  for (const auto* recs : {&TcpRecs, &UdpRecs})
    EXPECT_TRUE(std::is_partitioned(recs->begin(), recs->end(), [](const File_Rec& r) { return !r.IPv6; }));
}

TEST_F(SnapshotWithHelper, EntriesOfAnEndedProcessAreGoneFromTheNextSnapshot) {
  GetTcpUdpTable();
  const std::string pid = std::to_string(helper_->Pid());
  auto count_of_pid = [&] {
    std::size_t n = 0;
    for (const auto* recs : {&TcpRecs, &UdpRecs}) {
      n += std::count_if(recs->begin(), recs->end(), [&](const File_Rec& r) { return r.ProcessID == pid; });
    }
    return n;
  };
  // The helper's listener, client connection and UDP socket carry its PID; the accepted end may
  // not, hence "at least 3".
  EXPECT_GE(count_of_pid(), 3u);
  // Stop returns false if the helper had to be killed, which fails the test here.
  ASSERT_TRUE(helper_->Stop());
  GetTcpUdpTable();
  EXPECT_EQ(count_of_pid(), 0u);
  // Ports() stays readable after Stop, so the same ports are looked up in the fresh snapshot.
  EXPECT_EQ(FindTcp(std::to_string(helper_->Ports().listen), "0"), nullptr);
  EXPECT_EQ(FindUdp(std::to_string(helper_->Ports().udp)), nullptr);
}

TEST_F(SnapshotWithHelper, RowsComeInNumericOrder) {
  GetTcpUdpTable();
  auto key = [](const File_Rec& r) {
    std::vector<unsigned long> k;
    for (const FieldText* s : {&r.LocalIP, &r.LocalPort, &r.RemoteIP, &r.RemotePort}) {
      std::istringstream in(s->str());
      std::string part;
      while (std::getline(in, part, '.')) k.push_back(part.empty() ? 0 : std::stoul(part));
    }
    return k;
  };
  for (const auto* recs : {&TcpRecs, &UdpRecs}) {
    // Only the leading IPv4 rows are compared, since stoul cannot read colon-separated IPv6 text;
    // this relies on the IPv4 rows coming first.
    for (std::size_t i = 1; i < recs->size() && !(*recs)[i].IPv6; ++i)
      EXPECT_LE(key((*recs)[i - 1]), key((*recs)[i])) << i;
  }
}

// Calls each identity lookup directly on the helper's PID. These are the same lookups behind the
// identity fields checked in the rows above.
TEST_F(SnapshotWithHelper, IdentityLookupsOnTheHelperProcess) {
  HANDLE snapshot = CreateProcessSnapshot();
  ASSERT_NE(snapshot, nullptr);
  EXPECT_TRUE(SamePath(GetProcessName(snapshot, helper_->Pid()), "socket_helper.exe"));
  CloseHandle(snapshot);
  const std::string path = GetProcessPath(helper_->Pid());
  EXPECT_TRUE(SamePath(path, HelperPath())) << path;
  // The fallback for processes whose module list cannot be read names the same file.
  EXPECT_TRUE(SamePath(GetProcessImagePathLimited(helper_->Pid()), HelperPath()));
  std::string desc, company;
  GetFileVersionText(path, desc, company);
  EXPECT_EQ(desc, kHelperDesc);
  EXPECT_EQ(company, kHelperCompany);
}

TEST_F(SnapshotWithHelper, OneWalkNamesEveryProcessAsTheWalkPerProcessDoes) {
  HANDLE snapshot = CreateProcessSnapshot();
  ASSERT_NE(snapshot, nullptr);
  // The map from one walk must give, for every PID, the same name that GetProcessName finds for
  // that PID.
  const std::unordered_map<std::uint32_t, std::string> names = GetProcessImageNames(snapshot);
  EXPECT_GE(names.size(), 3u);
  ASSERT_TRUE(names.count(helper_->Pid()));
  EXPECT_TRUE(SamePath(names.at(helper_->Pid()), "socket_helper.exe"));
  ASSERT_TRUE(names.count(GetCurrentProcessId()));
  for (const auto& [pid, name] : names) EXPECT_EQ(name, GetProcessName(snapshot, pid)) << pid;
  CloseHandle(snapshot);
  // A null or invalid snapshot handle gives an empty map rather than failing.
  EXPECT_TRUE(GetProcessImageNames(nullptr).empty());
  EXPECT_TRUE(GetProcessImageNames(INVALID_HANDLE_VALUE).empty());
}

TEST(IdentityLookups, MissingProcessAndFilesGiveEmptyText) {
  // A PID taken to belong to no running process.
  constexpr DWORD kNoSuchPid = 0x7FFFFFF0;
  HANDLE snapshot = CreateProcessSnapshot();
  EXPECT_EQ(GetProcessName(snapshot, kNoSuchPid), "");
  CloseHandle(snapshot);
  EXPECT_EQ(GetProcessName(nullptr, GetCurrentProcessId()), "");
  EXPECT_EQ(GetProcessPath(kNoSuchPid), "");
  EXPECT_EQ(GetProcessImagePathLimited(kNoSuchPid), "");

  // The outputs are filled with "stale" first, so the test shows the lookup clears them rather
  // than leaving them unchanged.
  std::string desc = "stale", company = "stale";
  GetFileVersionText("", desc, company);
  EXPECT_EQ(desc, "");
  EXPECT_EQ(company, "");
  // Wine's own system programs carry no version resource.
  char system_dir[MAX_PATH];
  GetSystemDirectoryA(system_dir, MAX_PATH);
  desc = company = "stale";
  GetFileVersionText(std::string(system_dir) + "\\services.exe", desc, company);
  EXPECT_EQ(desc, "");
  EXPECT_EQ(company, "");
  GetFileVersionText("C:\\no\\such\\file.exe", desc, company);
  EXPECT_EQ(desc, "");
}

TEST(IdentityLookups, OwnProcess) {
  HANDLE snapshot = CreateProcessSnapshot();
  EXPECT_TRUE(SamePath(GetProcessName(snapshot, GetCurrentProcessId()), "snapshot_win32_tests.exe"));
  CloseHandle(snapshot);
  char own_path[1025];
  GetModuleFileNameA(nullptr, own_path, sizeof own_path);
  EXPECT_TRUE(SamePath(GetProcessPath(GetCurrentProcessId()), own_path));
  EXPECT_TRUE(CheckPSAPILoaded());
}

// ReadTable returns no value when a table cannot be read. LastTableApi reports which call filled
// the last table of that kind.
TEST(EndpointTables, AllTablesAreReadAndTheXpEraUdpCallIsNotRequired) {
  Win32EndpointTables tables;
  EXPECT_TRUE(tables.ReadTable(TableKind::Tcp).has_value());
  EXPECT_TRUE(tables.ReadTable(TableKind::Udp).has_value());
  // The IPv6 tables come from the owner-PID calls only.
  for (TableKind kind : {TableKind::Tcp6, TableKind::Udp6}) {
    const auto rows = tables.ReadTable(kind);
    EXPECT_TRUE(rows.has_value());
    EXPECT_EQ(LastTableApi(kind), TableApi::Extended);
    if (rows) {
      for (const EndpointRow& r : *rows) EXPECT_TRUE(r.ipv6);
    }
  }
  // Where the XP-era UDP call is missing (every Windows since Vista, and Wine) the owner-PID call answers.
  if (!GetProcAddress(GetModuleHandleA("iphlpapi.dll"), "AllocateAndGetUdpExTableFromStack")) {
    EXPECT_EQ(LastTableApi(TableKind::Udp), TableApi::Extended);
  }
}

TEST_F(SnapshotWithHelper, SnapshotToolPrintsTheHelpersRows) {
  DWORD exit_code = 99;
  const std::string out = testing::RunAndCapture(WinePath(NETSCRY_SNAPSHOT_TOOL), 60000, &exit_code);
  EXPECT_EQ(exit_code, 0u);
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  // The header's first 15 characters are the first two column names and their tabs.
  EXPECT_EQ(line.substr(0, 15), "Protocol\tState\t");
  const std::string pid = std::to_string(helper_->Pid());
  const auto& ports = helper_->Ports();
  int found = 0;
  while (std::getline(lines, line)) {
    // Lines end in CR LF, so the CR is dropped before the line is split on tabs.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) f.push_back(field);
    while (f.size() < 12) f.emplace_back();
    // The IPv6 listener, whoever Wine says owns it.
    if (f[0] == "TCPv6" && f[2] == "::1" && f[3] == std::to_string(ports.listen6) && f[1] == "2" && f[4] == "::") ++found;
    if (f[6] != pid) continue;
    EXPECT_EQ(f[9], ToSystemCodePage(kHelperDesc));  // the default output: the system code page, as before
    EXPECT_EQ(f[10], ToSystemCodePage(kHelperCompany));
    if (f[0] == "TCP" && f[3] == std::to_string(ports.listen) && f[1] == "2") ++found;
    if (f[0] == "TCP" && f[3] == std::to_string(ports.client) && f[1] == "5") ++found;
    if (f[0] == "UDP" && f[3] == std::to_string(ports.udp) && f[1] == "0") ++found;
  }
  // Four rows are expected: the IPv6 listener and the helper's TCP listener, TCP client and UDP
  // socket.
  EXPECT_EQ(found, 4) << out;
}

// Lines that each end in CR LF; a bare CR or LF (a CR LF through a text-mode stdout becomes
// CR CR LF) fails the test.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each line ends at a CR LF. Text after the last CR LF leaves start short of the size: for
  // "a\r\nb", start is 3 and the size is 4.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break in: " << line;
    lines.push_back(line);
  }
  EXPECT_EQ(start, text.size()) << "the text does not end in CR LF";
  return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(SnapshotWithHelper, SnapshotToolCsvAndJsonInUtf8) {
  const std::string tool = WinePath(NETSCRY_SNAPSHOT_TOOL);
  const std::string pid = std::to_string(helper_->Pid());
  const auto& ports = helper_->Ports();

  DWORD exit_code = 99;
  const std::string csv = testing::RunAndCapture(tool, 60000, &exit_code, "--format csv");
  EXPECT_EQ(exit_code, 0u);
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // The three-byte prefix is checked and cut off before the text is split into lines.
  const std::vector<std::string> lines = CrLfLines(csv.substr(3));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "进程ID,进程,协议,本地IP,本地端口,目标IP,目标端口,状态,文件路径,文件说明,公司");
  int found = 0;
  for (const std::string& line : lines) {
    // The PID is the first column. The trailing comma keeps PID 12 from matching the rows of PID
    // 123.
    if (line.rfind(pid + ",", 0) != 0) continue;
    EXPECT_TRUE(EndsWith(line, "," + kHelperDesc + "," + kHelperCompany)) << line;  // UTF-8, whatever the code page
    if (line.find(",TCP,127.0.0.1," + std::to_string(ports.listen) + ",") != std::string::npos &&
        line.find(",监听,") != std::string::npos) {
      ++found;
    }
    // After the local port come three empty fields (remote address, remote port and state), then
    // the file path.
    if (line.find(",UDP,127.0.0.1," + std::to_string(ports.udp) + ",,,,") != std::string::npos) ++found;
  }
  EXPECT_EQ(found, 2) << csv;

  const std::string json = testing::RunAndCapture(tool, 60000, &exit_code, "--format json");
  EXPECT_EQ(exit_code, 0u);
  // The JSON is written one object per line, between a "[" line and a "]" line.
  const std::vector<std::string> objects = CrLfLines(json);
  ASSERT_GE(objects.size(), 2u);
  EXPECT_EQ(objects.front(), "[");
  EXPECT_EQ(objects.back(), "]");
  // The fields come in a fixed order, with null for the state and the remote end. The process
  // value is left open because its text is not checked.
  const std::string udp = "{\"protocol\":\"UDP\",\"state\":null,\"localAddress\":\"127.0.0.1\",\"localPort\":" +
                          std::to_string(ports.udp) + ",\"remoteAddress\":null,\"remotePort\":null,\"pid\":" + pid +
                          ",\"process\":\"";
  const std::string identity = ",\"description\":\"" + kHelperDesc + "\",\"company\":\"" + kHelperCompany + "\"}";
  found = 0;
  bool ipv6 = false;
  for (std::size_t i = 1; i + 1 < objects.size(); ++i) {
    const std::string& o = objects[i];
    // Every object line ends in "},", except the last, which ends in "}".
    EXPECT_TRUE(o.front() == '{' && (EndsWith(o, "},") || (i + 2 == objects.size() && o.back() == '}'))) << o;
    if (o.rfind(udp, 0) == 0 && (EndsWith(o, identity) || EndsWith(o, identity + ","))) ++found;
    // Matches a protocol value ending in "v6", such as "TCPv6".
    if (o.find("v6\",") != std::string::npos) ipv6 = true;
  }
  EXPECT_EQ(found, 1) << json;
  if (ports.listen6 != 0) {
    EXPECT_TRUE(ipv6) << "the helper's IPv6 listener";
  }

  // With --no-ipv6, no value ending in "v6" may appear, while the IPv4 UDP object must still be
  // there.
  const std::string no_ipv6 = testing::RunAndCapture(tool, 60000, &exit_code, "--format json --no-ipv6");
  EXPECT_EQ(exit_code, 0u);
  EXPECT_EQ(no_ipv6.find("v6\""), std::string::npos) << no_ipv6;
  EXPECT_NE(no_ipv6.find(udp), std::string::npos);
}

// A bad argument must give exit code 2, the usage text on standard error and nothing on standard
// output. --help, even after other options, gives 0 and the usage text at the start of standard
// output.
TEST(SnapshotTool, UsageAndExitCodes) {
  const std::string tool = WinePath(NETSCRY_SNAPSHOT_TOOL);
  struct Case {
    const char* args;
    DWORD exit_code;
    bool usage_on_stdout, usage_on_stderr;
  };
  const Case cases[] = {
      {"--help", 0, true, false},
      {"--bogus", 2, false, true},
      {"--format xml", 2, false, true},
      {"--format", 2, false, true},
      {"--format json --help", 0, true, false},
  };
  for (const Case& c : cases) {
    DWORD exit_code = 99;
    std::string err;
    // Passing err keeps standard error apart from out, so each stream can be checked on its own.
    const std::string out = testing::RunAndCapture(tool, 60000, &exit_code, c.args, &err);
    EXPECT_EQ(exit_code, c.exit_code) << c.args;
    EXPECT_EQ(out.find("usage: netscry-snapshot") == 0, c.usage_on_stdout) << c.args << ": " << out;
    EXPECT_EQ(err.find("usage: netscry-snapshot") != std::string::npos, c.usage_on_stderr) << c.args << ": " << err;
    if (c.exit_code == 2) {
      EXPECT_TRUE(out.empty()) << c.args << ": nothing on stdout for a script to read";
    }
  }
}

}  // namespace
}  // namespace netscry
