// Prints one connection snapshot for scripts (arguments and formats: snapshot_output.h, the
// README). The default tab-separated output is what earlier versions printed, byte for byte: text
// in the system's ANSI code page (characters it lacks as "?") through a text-mode stdout, so lines
// end in CR LF. CSV and JSON are UTF-8 and written as they are (stdout in binary mode), so their
// CR LF stays as it is.
//
// With --watch SECONDS it runs the connection watcher for that long instead and prints the events
// as they are recorded, in the log file's columns: a header line, then one line per event
// (tab-separated, or CSV with --format csv), starting with the endpoints present ("现有"); text in
// the system code page unless --utf8.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "base/debug_privilege_win32.h"
#include "base/wide_text_win32.h"
#include "connlog/conn_watcher_win32.h"
#include "connlog/log_format.h"
#include "snapshot/endpoint_tables_win32.h"
#include "snapshot/get_tcp_udp_table.h"
#include "snapshot/process_lookups_win32.h"
#include "snapshot_output.h"

namespace {

std::string SystemCodePage(std::string_view utf8) { return netscry::ToSystemCodePage(utf8); }

bool WriteAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

// Reads for `seconds`, printing each read's events as the watcher records them; then ends the
// process (a read still running is stopped with it).
int Watch(const netscry::SnapshotArgs& args) {
  using namespace netscry;
  static std::mutex output;
  const LogTextFormat format = args.format == SnapshotFormat::kCsv ? LogTextFormat::kCsv : LogTextFormat::kTsv;
  const bool utf8 = args.utf8;
  auto text_out = [utf8](const std::string& text) { return utf8 ? text : ToSystemCodePage(text); };
  auto* watcher = new ConnWatcher;  // never freed: its thread runs until the process ends
  // The lines carry their own CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  WriteAll(stdout, text_out(LogHeaderLine(format)));
  watcher->Recorder().SetEventSink([format, text_out](const std::vector<ConnEvent>& events) {
    std::string text;
    for (const ConnEvent& e : events) text += LogLine(EventFields(e, LocalTimeOfFileTime), format);
    std::lock_guard lock(output);
    WriteAll(stdout, text_out(text));
  });
  watcher->Configure(true, args.interval_ms, kDefaultLogLimit, "");
  if (!watcher->Start()) {
    std::fprintf(stderr, "netscry-snapshot: the watcher could not start\n");
    return kSnapshotExitFailed;
  }
  Sleep(DWORD(args.watch_seconds) * 1000);
  std::lock_guard lock(output);
  std::fflush(stdout);
  // How the watcher read, for the one running it (not part of the events).
  std::fprintf(stderr, "netscry-snapshot: %llu reads, interval in force %llu ms\n",
               static_cast<unsigned long long>(watcher->Recorder().GetStatus().reads),
               static_cast<unsigned long long>(watcher->IntervalInForce()));
  std::fflush(stderr);
  ExitProcess(kSnapshotExitOk);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace netscry;
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const SnapshotArgs parsed = ParseSnapshotArgs(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "netscry-snapshot: %s\n%s", parsed.error.c_str(), SnapshotUsage().c_str());
    return kSnapshotExitUsage;
  }
  if (parsed.help) return WriteAll(stdout, SnapshotUsage()) ? kSnapshotExitOk : kSnapshotExitFailed;
  if (parsed.watch_seconds > 0) return Watch(parsed);

  Win32EndpointTables platform_tables;
  SnapshotTables tables(platform_tables, parsed.no_ipv6);
  {
    // Other users' and services' processes are opened for their paths, as in the program.
    DebugPrivilegeScope debug;
    Win32ProcessLookups lookups;
    TakeSnapshot(tables, lookups, TcpRecs, UdpRecs);
  }
  if (!tables.Unreadable().empty()) {
    std::fputs(UnreadableTablesMessage(tables.Unreadable()).c_str(), stderr);
    return kSnapshotExitFailed;
  }

  std::string text;
  switch (parsed.format) {
    case SnapshotFormat::kTsv:
      text = SnapshotTsv(TcpRecs, UdpRecs, parsed.utf8 ? nullptr : &SystemCodePage);
      break;
    case SnapshotFormat::kCsv:
      _setmode(_fileno(stdout), _O_BINARY);
      text = SnapshotCsv(TcpRecs, UdpRecs);
      break;
    case SnapshotFormat::kJson:
      _setmode(_fileno(stdout), _O_BINARY);
      text = SnapshotJson(TcpRecs, UdpRecs);
      break;
  }
  return WriteAll(stdout, text) ? kSnapshotExitOk : kSnapshotExitFailed;
}
