// Prints one connection snapshot: a header line, then one line per entry, TCP entries first
// (IPv4, then IPv6), with the protocol ("TCP", "TCPv6", "UDP", "UDPv6") and the entry's fields in
// order, separated by tabs. Text is written in the system's ANSI code page (characters it lacks
// as "?"), as earlier versions wrote it; with --utf8, in UTF-8 as the snapshot holds it.
//
// With --watch SECONDS it runs the connection watcher for that long instead and prints the events
// as they are recorded, in the log file's columns: a header line, then one line per event
// (tab-separated, or CSV with --format csv), starting with the endpoints present ("现有").
// --interval MS sets the time between reads (LogInterval; kept within 250–60000).
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdlib>
#include <mutex>

#include "base/debug_privilege_win32.h"
#include "connlog/conn_watcher_win32.h"
#include "connlog/log_format.h"
#include "base/wide_text_win32.h"
#include "snapshot/get_tcp_udp_table.h"

namespace {

bool g_utf8 = false;

// A field never contains a tab or a line break in practice; if one did, the line would break
// the table, so such characters become spaces.
std::string Field(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return g_utf8 ? out : netscry::ToSystemCodePage(out);
}

void PrintEntries(const char* protocol, const char* protocol6, const netscry::FileRecArray& recs) {
  for (const netscry::File_Rec& r : recs) {
    std::printf("%s\t%u\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", r.IPv6 ? protocol6 : protocol, unsigned(r.State), Field(r.LocalIP).c_str(),
                Field(r.LocalPort).c_str(), Field(r.RemoteIP).c_str(), Field(r.RemotePort).c_str(),
                Field(r.ProcessID).c_str(), Field(r.ProcessName).c_str(), Field(r.FilePath).c_str(),
                Field(r.FileDesc).c_str(), Field(r.Company).c_str(), Field(r.Mark).c_str());
  }
}

std::string OutputText(const std::string& utf8) { return g_utf8 ? utf8 : netscry::ToSystemCodePage(utf8); }

// Reads for `seconds`, printing each read's events as the watcher records them; then ends the
// process (a read still running is stopped with it).
int Watch(long seconds, int interval, netscry::LogTextFormat format) {
  static std::mutex output;
  auto* watcher = new netscry::ConnWatcher;  // never freed: its thread runs until the process ends
  // The lines carry their own CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  std::fputs(OutputText(netscry::LogHeaderLine(format)).c_str(), stdout);
  std::fflush(stdout);
  watcher->Recorder().SetEventSink([format](const std::vector<netscry::ConnEvent>& events) {
    std::string text;
    for (const netscry::ConnEvent& e : events)
      text += netscry::LogLine(netscry::EventFields(e, netscry::LocalTimeOfFileTime), format);
    std::lock_guard lock(output);
    std::fputs(OutputText(text).c_str(), stdout);
    std::fflush(stdout);
  });
  watcher->Configure(true, interval, netscry::kDefaultLogLimit, "");
  if (!watcher->Start()) {
    std::fprintf(stderr, "netscry-snapshot: the watcher could not start\n");
    return 1;
  }
  Sleep(DWORD(seconds) * 1000);
  std::lock_guard lock(output);
  std::fflush(stdout);
  // How the watcher read, for the one running it (not part of the events).
  std::fprintf(stderr, "netscry-snapshot: %llu reads, interval in force %llu ms\n",
               static_cast<unsigned long long>(watcher->Recorder().GetStatus().reads),
               static_cast<unsigned long long>(watcher->IntervalInForce()));
  std::fflush(stderr);
  ExitProcess(0);
}

}  // namespace

int main(int argc, char** argv) {
  long watch_seconds = -1;
  int interval = 1000;
  netscry::LogTextFormat format = netscry::LogTextFormat::kTsv;
  auto usage = [] {
    std::fprintf(stderr, "usage: netscry-snapshot [--utf8] [--watch SECONDS [--format tsv|csv] [--interval MS]]\n");
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    auto number = [&](long low, long high, long& out) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      out = std::strtol(argv[++i], &end, 10);
      return end && *end == 0 && out >= low && out <= high;
    };
    long value = 0;
    if (std::strcmp(argv[i], "--utf8") == 0) {
      g_utf8 = true;
    } else if (std::strcmp(argv[i], "--watch") == 0) {
      if (!number(1, 86400, watch_seconds)) return usage();
    } else if (std::strcmp(argv[i], "--interval") == 0) {
      if (!number(1, 3600000, value)) return usage();
      interval = int(value);
    } else if (std::strcmp(argv[i], "--format") == 0 && i + 1 < argc) {
      const char* f = argv[++i];
      if (std::strcmp(f, "csv") == 0) {
        format = netscry::LogTextFormat::kCsv;
      } else if (std::strcmp(f, "tsv") == 0) {
        format = netscry::LogTextFormat::kTsv;
      } else {
        return usage();
      }
    } else {
      return usage();
    }
  }
  if (watch_seconds > 0) return Watch(watch_seconds, interval, format);
  {
    // Other users' and services' processes are opened for their paths, as in the program.
    netscry::DebugPrivilegeScope debug;
    netscry::GetTcpUdpTable();
  }
  std::printf(
      "Protocol\tState\tLocalIP\tLocalPort\tRemoteIP\tRemotePort\tProcessID\tProcessName\tFilePath\tFileDesc\tCompany\tMark\n");
  PrintEntries("TCP", "TCPv6", netscry::TcpRecs);
  PrintEntries("UDP", "UDPv6", netscry::UdpRecs);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
