#pragma once
// netscry-snapshot's arguments and output, without a platform: the three formats of one
// snapshot, the JSON string escaping and the table source that leaves IPv6 out and notes the
// tables it could not read.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/row_record.h"
#include "snapshot/file_rec.h"
#include "snapshot/snapshot.h"

namespace netscry {

enum class SnapshotFormat { kTsv, kCsv, kJson };

// Exit codes: printed; the tables could not be read or the output could not be written; the
// arguments were wrong.
inline constexpr int kSnapshotExitOk = 0;
inline constexpr int kSnapshotExitFailed = 1;
inline constexpr int kSnapshotExitUsage = 2;

struct SnapshotArgs {
  SnapshotFormat format = SnapshotFormat::kTsv;
  bool no_ipv6 = false;
  bool utf8 = false;  // tsv in UTF-8 instead of the system code page
  bool help = false;
  long watch_seconds = 0;   // --watch: print the connection log's events for that long instead
  int interval_ms = 1000;   // --interval: the watcher's time between reads
  std::string error;  // not empty: the arguments were wrong (the usage goes to stderr, exit 2)
};

// The arguments after the program's name: --format tsv|csv|json (also --format=…), --no-ipv6,
// --utf8, --help, --watch SECONDS (1–86400; tsv or csv only), --interval MS (1–3600000); a later
// --format wins.
SnapshotArgs ParseSnapshotArgs(std::span<const std::string_view> args);
std::string SnapshotUsage();

// Turns the snapshot's UTF-8 text into the bytes tsv writes (the system code page by default).
using TsvFieldEncoder = std::string (*)(std::string_view utf8);

// The tab-separated table as the tool has always printed it: a header line, then one line per
// entry, TCP entries first, the state as its code; a tab or line break inside a field becomes a
// space. Lines end in "\n" (a text-mode stdout writes CR LF).
std::string SnapshotTsv(const FileRecArray& tcp, const FileRecArray& udp, TsvFieldEncoder encode);
// The saved list's CSV (UTF-8 with a byte-order mark, CR LF) of every entry: the list's columns
// and texts, the state by name, UDP entries without a remote end or state. Descriptions are the
// snapshot's own (the list's fixed texts for processes without a path are not used).
std::string SnapshotCsv(const FileRecArray& tcp, const FileRecArray& udp);
// One JSON array (UTF-8, CR LF between objects) of one object per entry, TCP entries first:
// protocol, state (the list's state name; null for UDP), localAddress, localPort, remoteAddress
// and remotePort (null for UDP), pid, process, path, description, company. Ports and the process
// ID are numbers.
std::string SnapshotJson(const FileRecArray& tcp, const FileRecArray& udp);

// The row the list would show for an entry (Remark empty).
TMyRec SnapshotRow(const File_Rec& entry, bool tcp);

// Appends text as a JSON string in quotes: quote, backslash and control characters escaped,
// ill-formed UTF-8 as U+FFFD, everything else as it is.
void AppendJsonString(std::string& out, std::string_view text);

// Reads through another source; with skip_ipv6 the IPv6 tables are not read at all (they give
// no rows). Notes every table that could not be read.
class SnapshotTables : public EndpointTableSource {
 public:
  SnapshotTables(EndpointTableSource& tables, bool skip_ipv6) : tables_(tables), skip_ipv6_(skip_ipv6) {}
  std::optional<std::vector<EndpointRow>> ReadTable(TableKind kind) override;
  const std::vector<TableKind>& Unreadable() const { return unreadable_; }

 private:
  EndpointTableSource& tables_;
  bool skip_ipv6_;
  std::vector<TableKind> unreadable_;
};

// The stderr line for tables that could not be read ("" when all were read).
std::string UnreadableTablesMessage(const std::vector<TableKind>& kinds);

}  // namespace netscry
