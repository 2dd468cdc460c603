// Prints one connection snapshot for scripts (arguments and formats: snapshot_output.h, the
// README). The default tab-separated output is what earlier versions printed, byte for byte: text
// in the system's ANSI code page (characters it lacks as "?") through a text-mode stdout, so lines
// end in CR LF. CSV and JSON are UTF-8 and written as they are (stdout in binary mode), so their
// CR LF stays as it is.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_privilege_win32.h"
#include "base/wide_text_win32.h"
#include "snapshot/endpoint_tables_win32.h"
#include "snapshot/get_tcp_udp_table.h"
#include "snapshot/process_lookups_win32.h"
#include "snapshot_output.h"

namespace {

std::string SystemCodePage(std::string_view utf8) { return netscry::ToSystemCodePage(utf8); }

bool WriteAll(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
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
