// The connection watcher over the real tables: the list's reads are its reads (one table read
// for both), the log file on disk, and the snapshot tool's --watch output of short-lived
// connections made by a helper process.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "connlog/conn_watcher_win32.h"
#include "connlog/log_format.h"

namespace netscry {
namespace {

std::string WinePath(const char* linux_path) {
  std::string path = std::string("Z:") + linux_path;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

bool WaitFor(const std::function<bool()>& done, DWORD ms = 20000) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    if (done()) return true;
    Sleep(50);
  }
  return done();
}

// A loopback listener of this process, used once so Wine counts it as ours.
struct Listener {
  SOCKET s = INVALID_SOCKET;
  unsigned short port = 0;
  Listener() {
    s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(s, 1);
    u_long pending = 0;
    ioctlsocket(s, FIONREAD, &pending);
    int len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
  }
  ~Listener() { closesocket(s); }
};

class ConnWatcherTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
  }
};

bool HasListener(const FileRecArray& tcp, unsigned short port) {
  const std::string p = std::to_string(port), pid = std::to_string(GetCurrentProcessId());
  return std::any_of(tcp.begin(), tcp.end(), [&](const File_Rec& r) {
    return r.LocalPort.view() == p && r.ProcessID.view() == pid && r.LocalIP.view() == "127.0.0.1";
  });
}

// A read the list asks for, run on the watcher's thread; waits for it to finish.
void ListRead(ConnWatcher& w, FileRecArray& tcp, FileRecArray& udp) {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  w.Post([&] {
    w.TakeSnapshot(tcp, udp);
    SetEvent(done);
  });
  ASSERT_EQ(WaitForSingleObject(done, 30000), WAIT_OBJECT_0);
  CloseHandle(done);
}

std::vector<ConnEvent> EventsOfPort(const ConnWatcher& w, unsigned short port) {
  std::vector<ConnEvent> out;
  for (const ConnEvent& e : w.Recorder().EventsFrom(0))
    if (e.table == TableKind::Tcp && e.endpoint.local_port == port && e.endpoint.pid == GetCurrentProcessId())
      out.push_back(e);
  return out;
}

// Log off: the watcher reads only when asked, and then once. Log on with a long interval: the
// baseline read, then each list read is one read giving both the list's snapshot and the
// log's events.
TEST_F(ConnWatcherTest, OneReadServesTheListAndTheLog) {
  auto* w = new ConnWatcher;  // never freed, as in the program: its thread outlives the test
  w->Configure(false, 60000, 1000, "");
  ASSERT_TRUE(w->Start());
  Sleep(1500);  // time for a read nobody asked for, which must not come
  EXPECT_EQ(w->Recorder().GetStatus().reads, 0u);
  Listener first;
  FileRecArray tcp, udp;
  ListRead(*w, tcp, udp);
  EXPECT_EQ(w->Recorder().GetStatus().reads, 1u);
  EXPECT_TRUE(HasListener(tcp, first.port));
  EXPECT_EQ(w->Recorder().GetStatus().kept, 0u);
  EXPECT_EQ(w->IntervalInForce(), 0u);

  w->Configure(true, 60000, 1000, "");  // on: a baseline read now, the next in a minute
  ASSERT_TRUE(WaitFor([&] { return w->Recorder().GetStatus().reads == 2; }));
  ASSERT_EQ(EventsOfPort(*w, first.port).size(), 1u);
  EXPECT_EQ(EventsOfPort(*w, first.port)[0].kind, ConnEventKind::Existing);
  EXPECT_GE(w->IntervalInForce(), 60000u);

  auto second = std::make_unique<Listener>();
  const unsigned short second_port = second->port;
  ListRead(*w, tcp, udp);
  EXPECT_EQ(w->Recorder().GetStatus().reads, 3u);
  EXPECT_TRUE(HasListener(tcp, second_port));
  std::vector<ConnEvent> opened = EventsOfPort(*w, second_port);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].kind, ConnEventKind::Opened);
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  EXPECT_EQ(opened[0].process->name, "connlog_win32_tests.exe");

  second.reset();
  ListRead(*w, tcp, udp);
  EXPECT_EQ(w->Recorder().GetStatus().reads, 4u);
  EXPECT_FALSE(HasListener(tcp, second_port));
  std::vector<ConnEvent> both = EventsOfPort(*w, second_port);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].kind, ConnEventKind::Closed);
  EXPECT_EQ(both[1].process->name, "connlog_win32_tests.exe");
}

std::string TempDir() {
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  return dir;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ConnWatcherTest, LogFileOnDiskAppendedAndItsFailureInTheStatus) {
  const std::string fresh = TempDir() + "netscry_log_fresh.csv";
  const std::string old = TempDir() + "netscry_log_old.csv";
  DeleteFileA(fresh.c_str());
  { std::ofstream(old, std::ios::binary | std::ios::trunc) << "earlier\r\n"; }
  Listener l;
  const std::string line_part = ",TCP,127.0.0.1," + std::to_string(l.port) + ",0.0.0.0,0,监听," +
                                std::to_string(GetCurrentProcessId()) + ",connlog_win32_tests.exe,";
  for (const std::string& path : {fresh, old}) {
    auto* w = new ConnWatcher([](std::uint32_t code) { return "code " + std::to_string(code); });
    w->Configure(true, 60000, 1000, path);
    FileRecArray tcp, udp;
    w->TakeSnapshot(tcp, udp);  // before Start: on this thread
    const std::string bytes = FileBytes(path);
    const std::string header = "时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源\r\n";
    if (path == fresh) {
      EXPECT_EQ(bytes.rfind(std::string(kUtf8Bom) + header, 0), 0u) << bytes.substr(0, 200);
    } else {
      EXPECT_EQ(bytes.rfind("earlier\r\n2", 0), 0u) << bytes.substr(0, 200);
      EXPECT_EQ(bytes.find(header), std::string::npos);
    }
    EXPECT_NE(bytes.find(",现有" + line_part), std::string::npos) << path;
    EXPECT_EQ(w->Recorder().GetStatus().file_error, "");
  }
  // A folder cannot be appended to: said in the status, the log goes on.
  auto* w = new ConnWatcher([](std::uint32_t code) { return "code " + std::to_string(code); });
  w->Configure(true, 60000, 1000, TempDir());
  FileRecArray tcp, udp;
  w->TakeSnapshot(tcp, udp);
  const ConnRecorder::Status s = w->Recorder().GetStatus();
  EXPECT_GT(s.kept, 0u);
  EXPECT_EQ(s.file_error.rfind("无法写入记录文件 " + TempDir() + "：code ", 0), 0u) << s.file_error;
  DeleteFileA(fresh.c_str());
  DeleteFileA(old.c_str());
}

// Starts a program with arguments and its output into a pipe; returns the process and the
// pipe's reading end.
bool Start(const std::string& exe, const std::string& args, PROCESS_INFORMATION& pi, HANDLE& out_read) {
  HANDLE out_write = nullptr;
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  if (!CreatePipe(&out_read, &out_write, &sa, 1 << 20)) return false;
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out_write;
  si.hStdError = out_write;
  std::string command = "\"" + exe + "\" " + args;
  const bool ok = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  CloseHandle(out_write);
  return ok;
}

std::string ReadAll(HANDLE pipe) {
  std::string out;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  return out;
}

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = s.find(sep, start)) != std::string::npos; start = at + sep.size())
    out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));  // an empty last field is a field
  return out;
}

// Connections living well under the list's ten seconds (but over a read interval) are printed
// opened and closed, with the helper's process ID and name.
TEST_F(ConnWatcherTest, WatchToolPrintsShortConnectionsOpenedAndClosed) {
  PROCESS_INFORMATION helper{}, tool{};
  HANDLE helper_out = nullptr, tool_out = nullptr;
  ASSERT_TRUE(Start(WinePath(NETSCRY_SHORT_CONNECTIONS), "3 1500 700 1500", helper, helper_out));
  ASSERT_TRUE(Start(WinePath(NETSCRY_SNAPSHOT_TOOL), "--utf8 --watch 10 --interval 250 --format csv", tool, tool_out));
  const std::string printed = ReadAll(tool_out);
  const std::string helper_said = ReadAll(helper_out);
  WaitForSingleObject(tool.hProcess, 30000);
  WaitForSingleObject(helper.hProcess, 30000);
  DWORD tool_exit = 99;
  GetExitCodeProcess(tool.hProcess, &tool_exit);
  EXPECT_EQ(tool_exit, 0u);
  for (HANDLE h : {helper.hProcess, helper.hThread, tool.hProcess, tool.hThread, helper_out, tool_out}) CloseHandle(h);

  ASSERT_NE(helper_said.find("DONE"), std::string::npos) << helper_said;
  std::vector<std::string> ports;
  for (const std::string& line : Split(helper_said, "\n"))
    if (line.rfind("CONN ", 0) == 0) ports.push_back(line.substr(5, line.find_first_of("\r\n") - 5));
  ASSERT_EQ(ports.size(), 3u) << helper_said;

  const std::vector<std::string> lines = Split(printed, "\r\n");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源");
  const std::string pid = std::to_string(helper.dwProcessId);
  for (const std::string& port : ports) {
    bool opened = false, closed = false;
    for (const std::string& line : lines) {
      const std::vector<std::string> f = Split(line, ",");
      if (f.size() != 13 || f[2] != "TCP" || f[4] != port || f[8] != pid) continue;
      EXPECT_EQ(f[9], "short_connections.exe") << line;
      EXPECT_EQ(f[3], "127.0.0.1") << line;
      opened |= f[1] == "打开";
      if (f[1] == "关闭") {
        closed = true;
        EXPECT_FALSE(f[11].empty()) << line;
      }
    }
    EXPECT_TRUE(opened) << "port " << port << "\n" << printed;
    EXPECT_TRUE(closed) << "port " << port << "\n" << printed;
  }
}

}  // namespace
}  // namespace netscry
