/*
 * Parses netscry-snapshot's command line and turns one snapshot's TCP and UDP entry arrays into
 * its three outputs, always with TCP entries before UDP. TSV and JSON are written by hand into one
 * growing string. CSV is built from the list's own row type through ExportText, so it matches the
 * saved list. SnapshotTables wraps another endpoint source: it answers skipped IPv6 kinds with no
 * rows and records each failed read, which UnreadableTablesMessage later turns into a single
 * stderr line.
 */
#include "snapshot_output.h"

#include "base/utf_text.h"
#include "connlist/list_export.h"
#include "connlist/state_names.h"

namespace netscry {
namespace {

// Every format uses these four labels; for example, tcp=false with ipv6=true gives "UDPv6".
const char* ProtocolOf(bool tcp, bool ipv6) {
  if (tcp) return ipv6 ? "TCPv6" : "TCP";
  return ipv6 ? "UDPv6" : "UDP";
}

// Tabs and line breaks become spaces before encoding, so an entry always stays one line with the
// header's column count. With a null encoder the UTF-8 text is kept unchanged.
std::string TsvField(std::string_view s, TsvFieldEncoder encode) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return encode ? encode(out) : out;
}

// The column order must match SnapshotTsv's header: protocol, then the numeric state, then the ten
// text fields. UDP entries also get their raw state number here, while JSON writes null for them.
void AppendTsvEntries(std::string& out, bool tcp, const FileRecArray& recs, TsvFieldEncoder encode) {
  for (const File_Rec& r : recs) {
    out += ProtocolOf(tcp, r.IPv6);
    out += '\t';
    out += std::to_string(r.State);
    for (const FieldText* f : {&r.LocalIP, &r.LocalPort, &r.RemoteIP, &r.RemotePort, &r.ProcessID, &r.ProcessName,
                               &r.FilePath, &r.FileDesc, &r.Company, &r.Mark}) {
      out += '\t';
      out += TsvField(f->view(), encode);
    }
    out += '\n';
  }
}

// A decimal number as JSON writes one (no sign, no leading zero, at most ten digits); anything
// else stays a string, so the output is valid JSON whatever a field holds.
void AppendJsonNumber(std::string& out, std::string_view text) {
  // At most ten digits means at most 9999999999. For example, "443" is written bare, "0" is
  // written bare, but "080" and "" become the strings "080" and "".
  const bool digits = !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string_view::npos;
  if (digits && (text.size() == 1 || text[0] != '0')) {
    out += text;
  } else {
    AppendJsonString(out, text);
  }
}

void AppendKey(std::string& out, const char* key) {
  out += '"';
  out += key;
  out += "\":";
}

// For UDP, state, remoteAddress and remotePort are always null, whatever the record holds. Mark is
// never written, though TSV prints it.
void AppendJsonEntry(std::string& out, const File_Rec& r, bool tcp) {
  out += '{';
  AppendKey(out, "protocol");
  AppendJsonString(out, ProtocolOf(tcp, r.IPv6));
  out += ',';
  AppendKey(out, "state");
  if (tcp) {
    AppendJsonString(out, TcpStateName(r.State));
  } else {
    out += "null";
  }
  out += ',';
  AppendKey(out, "localAddress");
  AppendJsonString(out, r.LocalIP.view());
  out += ',';
  AppendKey(out, "localPort");
  AppendJsonNumber(out, r.LocalPort.view());
  out += ',';
  AppendKey(out, "remoteAddress");
  if (tcp) {
    AppendJsonString(out, r.RemoteIP.view());
  } else {
    out += "null";
  }
  out += ',';
  AppendKey(out, "remotePort");
  if (tcp) {
    AppendJsonNumber(out, r.RemotePort.view());
  } else {
    out += "null";
  }
  out += ',';
  AppendKey(out, "pid");
  AppendJsonNumber(out, r.ProcessID.view());
  const std::pair<const char*, const FieldText*> texts[] = {
      {"process", &r.ProcessName}, {"path", &r.FilePath}, {"description", &r.FileDesc}, {"company", &r.Company}};
  for (const auto& [key, text] : texts) {
    out += ',';
    AppendKey(out, key);
    AppendJsonString(out, text->view());
  }
  out += '}';
}

// Only a value outside the four enumerators reaches the "?" fallback.
const char* TableName(TableKind kind) {
  switch (kind) {
    case TableKind::Tcp: return "TCP";
    case TableKind::Udp: return "UDP";
    case TableKind::Tcp6: return "TCPv6";
    case TableKind::Udp6: return "UDPv6";
  }
  return "?";
}

}  // namespace

namespace {

// Digits only, within [low, high].
bool ParseWholeNumber(std::string_view text, long low, long high, long& out) {
  // Capping the input at nine digits keeps value below 10^9, so value * 10 cannot overflow even a
  // 32-bit long. Leading zeros are accepted: "0500" with low 1 gives 500.
  if (text.empty() || text.size() > 9) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

}  // namespace

// Arguments are read left to right, and the first error returns at once with the fields parsed so
// far. The two --format spellings only set format and fall through to the shared name check below.
// Every other option continues the loop, and --watch and --interval also consume the next
// argument.
SnapshotArgs ParseSnapshotArgs(std::span<const std::string_view> args) {
  SnapshotArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view format;
    if (arg == "--format") {
      if (i + 1 >= args.size()) {
        parsed.error = "--format needs a value: tsv, csv or json";
        return parsed;
      }
      // The pre-increment consumes the value, so "--format json" counts as one option.
      format = args[++i];
    } else if (arg.substr(0, 9) == "--format=") {
      format = arg.substr(9);
    } else if (arg == "--no-ipv6") {
      parsed.no_ipv6 = true;
      continue;
    } else if (arg == "--utf8") {
      parsed.utf8 = true;
      continue;
    } else if (arg == "--help") {
      parsed.help = true;
      continue;
    } else if (arg == "--watch" || arg == "--interval") {
      const bool watch = arg == "--watch";
      // --watch takes seconds up to one day; --interval takes milliseconds up to 3600000, which
      // always fits the int cast below.
      const long high = watch ? 86400 : 3600000;
      long value = 0;
      if (i + 1 >= args.size() || !ParseWholeNumber(args[i + 1], 1, high, value)) {
        parsed.error = std::string(arg) + " needs a number from 1 to " + std::to_string(high);
        return parsed;
      }
      ++i;
      if (watch) {
        parsed.watch_seconds = value;
      } else {
        parsed.interval_ms = int(value);
      }
      continue;
    } else {
      parsed.error = "unknown option: " + std::string(arg);
      return parsed;
    }
    if (format == "tsv") {
      parsed.format = SnapshotFormat::kTsv;
    } else if (format == "csv") {
      parsed.format = SnapshotFormat::kCsv;
    } else if (format == "json") {
      parsed.format = SnapshotFormat::kJson;
    } else {
      parsed.error = "unknown format: " + std::string(format) + " (tsv, csv or json)";
      return parsed;
    }
  }
  // This check runs after the loop, so option order does not matter: "--watch 5 --format json" and
  // "--format json --watch 5" both fail.
  if (parsed.watch_seconds > 0 && parsed.format == SnapshotFormat::kJson) parsed.error = "--watch prints tsv or csv";
  return parsed;
}

std::string SnapshotUsage() {
  return "usage: netscry-snapshot [--format tsv|csv|json] [--no-ipv6] [--utf8] [--help]\n"
         "       netscry-snapshot --watch SECONDS [--format tsv|csv] [--interval MS] [--utf8]\n"
         "Prints the machine's TCP and UDP endpoints with their processes once, TCP first.\n"
         "  --format tsv   tab-separated, state as its code, in the system code page (the default)\n"
         "  --format csv   as Netscry saves its list: UTF-8 with a byte-order mark, CR LF lines\n"
         "  --format json  one array of objects, UTF-8\n"
         "  --no-ipv6      leaves IPv6 endpoints out (their tables are not read)\n"
         "  --utf8         tsv in UTF-8 instead of the system code page\n"
         "  --help         this text\n"
         "  --watch N      records the connection log for N seconds instead, printing its events as\n"
         "                 they are recorded in the log file's columns (present endpoints first)\n"
         "  --interval MS  the time between the watcher's reads (kept within 250-60000; default 1000)\n"
         "Exit codes: 0 printed; 1 a table could not be read or the output not written; 2 wrong arguments.\n";
}

std::string SnapshotTsv(const FileRecArray& tcp, const FileRecArray& udp, TsvFieldEncoder encode) {
  // These header names and their order are the columns AppendTsvEntries writes for each entry.
  std::string out =
      "Protocol\tState\tLocalIP\tLocalPort\tRemoteIP\tRemotePort\tProcessID\tProcessName\tFilePath\tFileDesc\tCompany\tMark\n";
  AppendTsvEntries(out, true, tcp, encode);
  AppendTsvEntries(out, false, udp, encode);
  return out;
}

// For UDP, StateText, RemoteIP and RemotePort keep TMyRec's defaults, so those cells stay as the
// row type leaves them.
TMyRec SnapshotRow(const File_Rec& e, bool tcp) {
  TMyRec row;
  row.Protocol = ProtocolOf(tcp, e.IPv6);
  if (tcp) {
    row.StateText = TcpStateName(e.State);
    row.RemoteIP = e.RemoteIP;
    row.RemotePort = e.RemotePort;
  }
  row.LocalIP = e.LocalIP;
  row.LocalPort = e.LocalPort;
  row.ProcessID = e.ProcessID;
  row.ProcessName = e.ProcessName;
  row.FilePath = e.FilePath;
  row.FileDesc = e.FileDesc;
  row.Company = e.Company;
  return row;
}

std::string SnapshotCsv(const FileRecArray& tcp, const FileRecArray& udp) {
  std::vector<TMyRec> rows;
  rows.reserve(tcp.size() + udp.size());
  for (const File_Rec& e : tcp) rows.push_back(SnapshotRow(e, true));
  for (const File_Rec& e : udp) rows.push_back(SnapshotRow(e, false));
  // The pointers point into rows. rows must not grow after this line, or they would dangle before
  // ExportText reads them.
  std::vector<const TMyRec*> pointers;
  pointers.reserve(rows.size());
  for (const TMyRec& r : rows) pointers.push_back(&r);
  return ExportText(pointers, ExportFormat::kCsv);
}

std::string SnapshotJson(const FileRecArray& tcp, const FileRecArray& udp) {
  std::string out = "[";
  bool first = true;
  // The pairs are visited TCP first. The first flag spans both arrays, so the separator logic
  // works even if one array is empty.
  for (const auto& [recs, is_tcp] : {std::pair{&tcp, true}, std::pair{&udp, false}}) {
    for (const File_Rec& r : *recs) {
      out += first ? "\r\n" : ",\r\n";
      first = false;
      AppendJsonEntry(out, r, is_tcp);
    }
  }
  // With no entries the result is "[]\r\n"; with one it is "[\r\n{...}\r\n]\r\n".
  out += first ? "]\r\n" : "\r\n]\r\n";
  return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte at 0x80 or above starts a UTF-8 sequence. A well-formed sequence is copied byte for
    // byte; an ill-formed one is written as U+FFFD, and i skips ch.length bytes either way.
    if (c >= 0x80) {
      const Utf8Char ch = DecodeUtf8At(text, i);
      if (ch.code == kReplacementChar) {
        AppendUtf8(out, kReplacementChar);
      } else {
        out.append(text.substr(i, ch.length));
      }
      i += ch.length;
      continue;
    }
    ++i;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

std::optional<std::vector<EndpointRow>> SnapshotTables::ReadTable(TableKind kind) {
  // Skipped IPv6 kinds get an empty vector rather than nullopt, so they never count as unreadable.
  if (skip_ipv6_ && IsIpv6Kind(kind)) return std::vector<EndpointRow>();
  std::optional<std::vector<EndpointRow>> rows = tables_.ReadTable(kind);
  // A kind is appended once for each failed read, in the order the reads happened.
  if (!rows) unreadable_.push_back(kind);
  return rows;
}

// For example, {Tcp6, Udp} gives "netscry-snapshot: cannot read the endpoint tables: TCPv6,
// UDP\n", and a single kind keeps "table" singular.
std::string UnreadableTablesMessage(const std::vector<TableKind>& kinds) {
  if (kinds.empty()) return {};
  std::string text = "netscry-snapshot: cannot read the endpoint table";
  if (kinds.size() > 1) text += 's';
  const char* separator = ": ";
  for (TableKind kind : kinds) {
    text += separator;
    text += TableName(kind);
    separator = ", ";
  }
  return text + "\n";
}

}  // namespace netscry
