// netscry-snapshot without a platform: its arguments and exit codes, the JSON string escaping,
// the bytes of each format for a small snapshot, and the tables it leaves out or could not read.
#include "snapshot_output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace netscry {
namespace {

// Each case lists the arguments and what they parse to. The format and flag fields are compared
// only when no usage error is expected, so an error case's other fields are never checked.
TEST(SnapshotArgs, TableOfArguments) {
  struct Case {
    std::vector<std::string_view> args;
    SnapshotFormat format;
    bool no_ipv6, utf8, help;
    bool usage_error;  // exit code 2
  };
  using F = SnapshotFormat;
  // With no arguments the format is TSV and every flag is off. A repeated --format keeps the later
  // value: "--format csv --format tsv" gives TSV.
  const Case cases[] = {
      {{}, F::kTsv, false, false, false, false},
      {{"--format", "csv"}, F::kCsv, false, false, false, false},
      {{"--format", "json", "--no-ipv6"}, F::kJson, true, false, false, false},
      {{"--format=json"}, F::kJson, false, false, false, false},
      {{"--format", "csv", "--format", "tsv", "--utf8"}, F::kTsv, false, true, false, false},  // the later wins
      {{"--no-ipv6", "--help"}, F::kTsv, true, false, true, false},
      {{"--format"}, F::kTsv, false, false, false, true},          // no value
      {{"--format", "xml"}, F::kTsv, false, false, false, true},   // no such format
      {{"--format", "CSV"}, F::kTsv, false, false, false, true},   // names are lower case
      {{"--format="}, F::kTsv, false, false, false, true},
      {{"--xml"}, F::kTsv, false, false, false, true},
      {{"-h"}, F::kTsv, false, false, false, true},
      {{"csv"}, F::kTsv, false, false, false, true},               // a bare word is no format
      {{"--help", "--bogus"}, F::kTsv, false, false, true, true},  // wrong arguments win over --help
  };
  for (const Case& c : cases) {
    std::string name;
    // The joined arguments, each followed by a space, only label a failing expectation.
    for (std::string_view a : c.args) name += std::string(a) + " ";
    const SnapshotArgs parsed = ParseSnapshotArgs(c.args);
    // A non-empty error string is the usage-error signal; its text is printed when the expectation
    // fails.
    EXPECT_EQ(!parsed.error.empty(), c.usage_error) << name << parsed.error;
    if (c.usage_error) continue;
    EXPECT_EQ(parsed.format, c.format) << name;
    EXPECT_EQ(parsed.no_ipv6, c.no_ipv6) << name;
    EXPECT_EQ(parsed.utf8, c.utf8) << name;
    EXPECT_EQ(parsed.help, c.help) << name;
  }
  // The usage names every option.
  for (const char* option : {"--format tsv|csv|json", "--no-ipv6", "--utf8", "--help", "--watch", "--interval"}) {
    // --watch and --interval are checked here in the usage text but parsed in the next test.
    EXPECT_NE(SnapshotUsage().find(option), std::string::npos) << option;
  }
}

// --watch takes whole seconds from 1 to 86400, and --interval takes milliseconds up to 3600000.
// The interval is 1000 when only --watch is given. Text with a suffix, an empty value or an
// out-of-range number is a usage error.
TEST(SnapshotArgs, WatchAndIntervalTakeWholeNumbersInRange) {
  struct Case {
    std::vector<std::string_view> args;
    long watch_seconds;
    int interval_ms;
    bool usage_error;
  };
  const Case cases[] = {
      {{"--watch", "5"}, 5, 1000, false},
      {{"--watch", "5", "--format", "csv", "--interval", "250"}, 5, 250, false},
      {{"--watch", "86400"}, 86400, 1000, false},
      {{"--watch", "86401"}, 0, 0, true},
      {{"--watch", "0"}, 0, 0, true},
      {{"--watch", "-3"}, 0, 0, true},
      {{"--watch", "5s"}, 0, 0, true},
      {{"--watch", ""}, 0, 0, true},
      {{"--watch", "99999999999999999999"}, 0, 0, true},  // no overflow into range
      {{"--watch"}, 0, 0, true},
      {{"--interval", "3600001"}, 0, 0, true},
      {{"--watch", "5", "--format", "json"}, 0, 0, true},  // events are lines, not one array
  };
  for (const Case& c : cases) {
    std::string name;
    for (std::string_view a : c.args) name += std::string(a) + " ";
    const SnapshotArgs parsed = ParseSnapshotArgs(c.args);
    EXPECT_EQ(!parsed.error.empty(), c.usage_error) << name << parsed.error;
    if (c.usage_error) continue;
    EXPECT_EQ(parsed.watch_seconds, c.watch_seconds) << name;
    EXPECT_EQ(parsed.interval_ms, c.interval_ms) << name;
  }
}

TEST(AppendJsonString, EscapesWhatJsonRequiresAndKeepsTheRest) {
  struct Case {
    std::string_view text, json;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Windows\\a.exe", "\"C:\\\\Windows\\\\a.exe\""},
      {"a\tb\r\nc\bd\fe", "\"a\\tb\\r\\nc\\bd\\fe\""},
      {"\x01\x1f\x7f"sv, "\"\\u0001\\u001f\x7f\""sv},  // DEL needs no escape
      {"nul\0in"sv, "\"nul\\u0000in\""sv},
      {"系统进程 微软公司", "\"系统进程 微软公司\""},
      {"fe80::1%12", "\"fe80::1%12\""},
      {"2001:db8::/32", "\"2001:db8::/32\""},  // a solidus needs no escape
      {"😀", "\"😀\""},
      {"bad\xff" "byte", "\"bad\xEF\xBF\xBD" "byte\""},   // ill-formed: U+FFFD
      {"cut\xe4\xb8", "\"cut\xEF\xBF\xBD\""},             // a character cut short at the end
      {"\xe4\xb8\"", "\"\xEF\xBF\xBD\\\"\""},             // the quote after a cut character stays a quote
  };
  for (const Case& c : cases) {
    // Starting from "x" shows that the string is appended to what is already in the buffer, not
    // written over it.
    std::string out = "x";
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, "x" + std::string(c.json)) << c.text;
  }
}

// Builds one row with every text field set; Mark is left at its default and IPv6 is false unless
// asked for.
File_Rec Entry(std::uint32_t state, const char* lip, const char* lport, const char* rip, const char* rport,
               const char* pid, const char* name, const char* path, const char* desc, const char* company,
               bool ipv6 = false) {
  File_Rec e;
  e.State = state;
  e.LocalIP = lip;
  e.LocalPort = lport;
  e.RemoteIP = rip;
  e.RemotePort = rport;
  e.ProcessID = pid;
  e.ProcessName = name;
  e.FilePath = path;
  e.FileDesc = desc;
  e.Company = company;
  e.IPv6 = ipv6;
  return e;
}

// The first row holds a comma, quotes, a tab and a non-ASCII path, so each format's quoting shows.
// The second is an IPv6 listener with empty texts.
const FileRecArray kTcp = {
    Entry(5, "10.0.0.1", "80", "10.0.0.2", "5000", "1234", "a,b.exe", "C:\\程序\\a.exe", "say \"hi\"", "tab\there"),
    Entry(2, "::", "443", "::", "0", "4", "System", "", "", "", true),
};
// A UDP row has empty remote fields, and its local address carries a zone suffix.
const FileRecArray kUdp = {
    Entry(0, "fe80::1%12", "53", "", "", "88", "dns.exe", "", "", "", true),
};

// IPv6 rows get "v6" appended to the protocol. TCP states print as names, for example state 5 as
// 已建立 and 2 as 监听. UDP rows print null for state and remote fields. Rows are separated by ",\r\n".
TEST(SnapshotFormats, JsonOfASmallSnapshot) {
  EXPECT_EQ(SnapshotJson(kTcp, kUdp),
            "[\r\n"
            "{\"protocol\":\"TCP\",\"state\":\"已建立\",\"localAddress\":\"10.0.0.1\",\"localPort\":80,"
            "\"remoteAddress\":\"10.0.0.2\",\"remotePort\":5000,\"pid\":1234,\"process\":\"a,b.exe\","
            "\"path\":\"C:\\\\程序\\\\a.exe\",\"description\":\"say \\\"hi\\\"\",\"company\":\"tab\\there\"},\r\n"
            "{\"protocol\":\"TCPv6\",\"state\":\"监听\",\"localAddress\":\"::\",\"localPort\":443,"
            "\"remoteAddress\":\"::\",\"remotePort\":0,\"pid\":4,\"process\":\"System\","
            "\"path\":\"\",\"description\":\"\",\"company\":\"\"},\r\n"
            "{\"protocol\":\"UDPv6\",\"state\":null,\"localAddress\":\"fe80::1%12\",\"localPort\":53,"
            "\"remoteAddress\":null,\"remotePort\":null,\"pid\":88,\"process\":\"dns.exe\","
            "\"path\":\"\",\"description\":\"\",\"company\":\"\"}\r\n"
            "]\r\n");
  // With no rows the array stays on one line.
  EXPECT_EQ(SnapshotJson({}, {}), "[]\r\n");
}

// A port is a bare number only when it is all digits, has no leading zero and is at most
// 4294967295. Anything else is quoted, for example "12345678901", so a JSON reader gets back the
// same text.
TEST(SnapshotFormats, NumbersOnlyWhereJsonReadsThemAsTheText) {
  struct Case {
    const char* port;
    const char* json;
  };
  const Case cases[] = {{"0", "0"},           {"65535", "65535"},   {"4294967295", "4294967295"},
                        {"007", "\"007\""},   {"", "\"\""},         {"-1", "\"-1\""},
                        {"1e3", "\"1e3\""},   {"12345678901", "\"12345678901\""}};
  for (const Case& c : cases) {
    // A single TCP row; the trailing comma in the search pins the end of the localPort value.
    const std::string json = SnapshotJson({Entry(5, "1.1.1.1", c.port, "2.2.2.2", "1", "1", "", "", "", "")}, {});
    EXPECT_NE(json.find(std::string("\"localPort\":") + c.json + ","), std::string::npos) << c.port << "\n" << json;
  }
}

// The CSV opens with a UTF-8 byte order mark, uses a Chinese header with the process ID first, and
// ends lines with CRLF. Only fields with a comma or quote are quoted, with inner quotes doubled;
// the tab field stays bare.
TEST(SnapshotFormats, CsvIsTheSavedListsText) {
  const std::string bom = "\xEF\xBB\xBF";
  EXPECT_EQ(SnapshotCsv(kTcp, kUdp),
            bom +
                "进程ID,进程,协议,本地IP,本地端口,目标IP,目标端口,状态,文件路径,文件说明,公司\r\n"
                "1234,\"a,b.exe\",TCP,10.0.0.1,80,10.0.0.2,5000,已建立,C:\\程序\\a.exe,\"say \"\"hi\"\"\",tab\there\r\n"
                "4,System,TCPv6,::,443,::,0,监听,,,\r\n"
                "88,dns.exe,UDPv6,fe80::1%12,53,,,,,,\r\n");
}

// The code page's bytes stand for the conversion: every non-ASCII byte as "?".
std::string Questioned(std::string_view utf8) {
  std::string out(utf8);
  for (char& c : out) {
    // The cast matters because char may be signed, and then bytes from 0x80 up would compare as
    // negative and never be replaced.
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

// The TSV keeps the numeric state, ends lines with LF, puts Mark last and turns a tab inside a
// field into a space. The encoder sees the path: 程序 is six UTF-8 bytes, so it becomes six '?'.
TEST(SnapshotFormats, TsvAsTheToolHasAlwaysPrintedIt) {
  File_Rec marked = kUdp[0];
  marked.Mark = "ok";
  const std::string header =
      "Protocol\tState\tLocalIP\tLocalPort\tRemoteIP\tRemotePort\tProcessID\tProcessName\tFilePath\tFileDesc\tCompany\tMark\n";
  EXPECT_EQ(SnapshotTsv(kTcp, {marked}, &Questioned),
            header +
                "TCP\t5\t10.0.0.1\t80\t10.0.0.2\t5000\t1234\ta,b.exe\tC:\\??????\\a.exe\tsay \"hi\"\ttab here\t\n"
                "TCPv6\t2\t::\t443\t::\t0\t4\tSystem\t\t\t\t\n"
                "UDPv6\t0\tfe80::1%12\t53\t\t\t88\tdns.exe\t\t\t\tok\n");
  EXPECT_NE(SnapshotTsv(kTcp, {}, nullptr).find("\ta,b.exe\tC:\\程序\\a.exe\t"), std::string::npos)
      << "no encoder: UTF-8 as it is";
}

// Records every table kind asked for and fails the marked kinds. Any other kind gives one row with
// pid 7, flagged IPv6 when the kind is. Reading all four tables therefore yields two TCP and two
// UDP rows.
class FakeTables : public EndpointTableSource {
 public:
  std::map<TableKind, bool> fails;
  std::vector<TableKind> asked;
  std::optional<std::vector<EndpointRow>> ReadTable(TableKind kind) override {
    asked.push_back(kind);
    // operator[] inserts false for a kind never marked, so unmarked kinds succeed.
    if (fails[kind]) return std::nullopt;
    EndpointRow row;
    row.ipv6 = IsIpv6Kind(kind);
    row.pid = 7;
    return std::vector<EndpointRow>{row};
  }
};

// Every lookup comes back empty, so only the reading of the tables shapes the result.
class NoLookups : public ProcessLookups {
 public:
  std::unordered_map<std::uint32_t, std::string> ProcessImageNames() override { return {}; }
  std::string ProcessPath(std::uint32_t) override { return {}; }
  VersionText FileVersionText(const std::string&) override { return {}; }
};

TEST(SnapshotTables, LeavesIpv6UnreadWhenAskedAndNotesUnreadableTables) {
  struct Case {
    bool skip_ipv6;
    std::vector<TableKind> failing;
    std::vector<TableKind> unreadable;  // exit code 1 when not empty
    std::size_t tcp, udp;               // entries
  };
  using K = TableKind;
  // Row counts follow from one row per table read: skipping IPv6 leaves one TCP and one UDP row. A
  // failing table loses its row and is listed as unreadable.
  const Case cases[] = {
      {false, {}, {}, 2, 2},
      {true, {}, {}, 1, 1},
      {false, {K::Udp6}, {K::Udp6}, 2, 1},
      {true, {K::Udp6, K::Tcp6}, {}, 1, 1},  // never read, so never failing
      {true, {K::Tcp}, {K::Tcp}, 0, 1},
      {false, {K::Tcp, K::Udp}, {K::Tcp, K::Udp}, 1, 1},
  };
  for (const Case& c : cases) {
    FakeTables platform;
    for (K kind : c.failing) platform.fails[kind] = true;
    SnapshotTables tables(platform, c.skip_ipv6);
    NoLookups lookups;
    FileRecArray tcp, udp;
    // Fills both arrays from whichever tables the SnapshotTables reads.
    TakeSnapshot(tables, lookups, tcp, udp);
    EXPECT_EQ(tables.Unreadable(), c.unreadable);
    EXPECT_EQ(tcp.size(), c.tcp);
    EXPECT_EQ(udp.size(), c.udp);
    // When IPv6 is skipped, no IPv6 kind may even be asked for, and no row may be flagged IPv6.
    if (c.skip_ipv6) {
      for (K kind : platform.asked) EXPECT_FALSE(IsIpv6Kind(kind)) << "an IPv6 table was read";
      for (const File_Rec& e : tcp) EXPECT_FALSE(e.IPv6);
      for (const File_Rec& e : udp) EXPECT_FALSE(e.IPv6);
    }
    // The message is empty exactly when no table was unreadable.
    EXPECT_EQ(UnreadableTablesMessage(tables.Unreadable()).empty(), c.unreadable.empty());
  }
  // The table names are joined by ", " after a fixed prefix, and the message ends with a newline.
  EXPECT_EQ(UnreadableTablesMessage({K::Tcp, K::Udp6}), "netscry-snapshot: cannot read the endpoint tables: TCP, UDPv6\n");
}

}  // namespace
}  // namespace netscry
