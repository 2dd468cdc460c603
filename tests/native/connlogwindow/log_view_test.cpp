/*
 * Checks the helpers of the connection log window, which all work on TLogRec, an event plus its
 * Sequence. They produce cell texts and hover hints per column, order rows by a column for
 * sorting, decide whether a row passes the text filter, and build the copied rows, the saved CSV
 * text and the status line. LogCellText and LogCellHint take the same time converter as the log
 * format.
 */
#include "connlogwindow/log_view.h"

#include <gtest/gtest.h>

#include "conn_log_fixture.h"

namespace netscry {
namespace {

using namespace testing_connlog;

// seq is the recording order, which CompareLogRows uses to break ties between equal keys.
TLogRec Row(ConnEventKind kind, TableKind table, EndpointRow ep, std::uint64_t seq, std::uint64_t ms = 0,
            std::uint64_t time = kT0) {
  TLogRec r;
  r.Event.time = time;
  r.Event.kind = kind;
  r.Event.table = table;
  r.Event.endpoint = ep;
  r.Event.duration_ms = ms;
  r.Event.process = std::make_shared<const ProcessIdentity>(ProcessIdentity{"p.exe", "C:\\p.exe"});
  r.Sequence = seq;
  return r;
}

TEST(LogView, CellTextsOfEachColumn) {
  const TLogRec closed = Row(ConnEventKind::Closed, TableKind::Tcp, Tcp(Ip(10, 0, 0, 1), 80, Ip(1, 2, 3, 4), 443, 7), 0, 1042);
  const std::vector<std::string> want = {"05:06:07.089", "关闭", "p.exe",   "7",      "TCP",  "10.0.0.1",
                                         "80",           "1.2.3.4", "443", "已建立", "1.042 秒", "C:\\p.exe"};
  // The expected texts follow kLogViewColumns in order. A duration of 1042 ms is shown in seconds
  // with three decimals.
  ASSERT_EQ(want.size(), kLogViewColumns.size());
  for (int c = 0; c < int(want.size()); ++c) EXPECT_EQ(LogCellText(closed, c, UtcTimeOf), want[std::size_t(c)]) << c;
  const TLogRec udp = Row(ConnEventKind::Opened, TableKind::Udp, Udp(0, 53, 9), 1, 5);
  // An open UDP event has no remote end, no state and no duration, so those cells are empty.
  for (int c : {kLogColRemoteIP, kLogColRemotePort, kLogColState, kLogColDuration})
    EXPECT_EQ(LogCellText(udp, c, UtcTimeOf), "") << c;
  EXPECT_EQ(LogCellText(Row(ConnEventKind::Closed, TableKind::Udp, Udp(0, 53, 9), 1, 7), kLogColDuration, UtcTimeOf),
            "0.007 秒");
  // Column numbers outside 0..11 give empty text rather than failing.
  EXPECT_EQ(LogCellText(udp, 12, UtcTimeOf), "");
  EXPECT_EQ(LogCellText(udp, -1, UtcTimeOf), "");
}

// Numbers sort as numbers (port 9 before 10, which text would put after), addresses by their
// bytes with IPv4 first, equal keys in the order recorded.
TEST(LogView, RowOrderByColumn) {
  const TLogRec a = Row(ConnEventKind::Opened, TableKind::Tcp, Tcp(Ip(9, 0, 0, 1), 9, Ip(1, 1, 1, 1), 10, 100), 5);
  const TLogRec b = Row(ConnEventKind::Closed, TableKind::Tcp, Tcp(Ip(10, 0, 0, 1), 10, Ip(1, 1, 1, 1), 9, 20), 6, 5,
                        kT0 - kSecond);
  const TLogRec c = Row(ConnEventKind::Opened, TableKind::Tcp6, Tcp6(1, 9, 10, 100), 7);
  const struct {
    int column;
    const TLogRec* first;
    const TLogRec* second;
  } cases[] = {
      {kLogColLocalPort, &a, &b},  {kLogColRemotePort, &b, &a}, {kLogColPID, &b, &a},       {kLogColTime, &b, &a},
      {kLogColLocalIP, &a, &b},    {kLogColLocalIP, &b, &c},    {kLogColDuration, &a, &b},  {kLogColProtocol, &a, &c},
      {kLogColLocalPort, &a, &c},  // equal ports: recorded first
  };
  for (const auto& t : cases) {
    // Both argument orders are checked, so the comparison must be antisymmetric and not just
    // return a fixed sign.
    EXPECT_LT(CompareLogRows(*t.first, *t.second, t.column), 0) << t.column;
    EXPECT_GT(CompareLogRows(*t.second, *t.first, t.column), 0) << t.column;
  }
  EXPECT_EQ(CompareLogRows(a, a, kLogColProcess), 0);
}

// The main list's rule over the columns the user reads, time and duration aside.
TEST(LogView, FilterOverTheRowsTexts) {
  // ::1 port 8080 to 2001::9 port 2, PID 7, seen for 1.042 s.
  const TLogRec closed = Row(ConnEventKind::Closed, TableKind::Tcp6, Tcp6(1, 8080, 2, 7), 0, 1042);
  // Words must all match, and a word starting with "-" excludes rows that contain it. Matching
  // ignores case and looks for substrings in the address, port, process, path and event texts.
  // Time and duration texts never match.
  const struct {
    const char* text;
    bool shown;
  } cases[] = {
      {"", true},           {"关闭", true},         {"P.EXE", true},        {"tcpv6", true},   {"8080", true},
      {"2001::9", true},        {"c:\\p", true},      {"关闭 -打开", true},    {"-关闭", false},  {"打开", false},
      {"1.042", false},     {"05:06", false},      {"关闭 udp", false},    {"-tcp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(LogRowShown(RowFilter(c.text), closed), c.shown) << c.text;
  // A state of the TCP table is a text to match; a UDP row has none.
  EXPECT_TRUE(LogRowShown(RowFilter("已建立"), closed));
  // The same state word rejects a UDP row, since UDP rows have no state text.
  EXPECT_FALSE(LogRowShown(RowFilter("已建立"), Row(ConnEventKind::Opened, TableKind::Udp, Udp(0, 53, 9), 1)));
}

TEST(LogView, TimeCellHintHasTheDate) {
  const TLogRec r = Row(ConnEventKind::Opened, TableKind::Udp, Udp(0, 53, 9), 0);
  // Only the time cell has a hint: the full date and time behind the clock text.
  EXPECT_EQ(LogCellHint(r, kLogColTime, UtcTimeOf), "2026-03-04 05:06:07.089");
  EXPECT_EQ(LogCellHint(r, kLogColPID, UtcTimeOf), "");
}

TEST(LogView, CopiedRowsSavedLogAndStatusLine) {
  const TLogRec r = Row(ConnEventKind::Opened, TableKind::Udp, Udp(0, 53, 9), 0);
  const TLogRec* rows[] = {&r};
  // Copied rows are TSV with the header but no byte-order mark, one line per row pointer given.
  EXPECT_EQ(LogRowsText(rows, UtcTimeOf),
            "时间\t事件\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t进程ID\t进程\t文件路径\t持续毫秒\t来源\r\n"
            "2026-03-04 05:06:07.089\t打开\tUDP\t0.0.0.0\t53\t\t\t\t9\tp.exe\tC:\\p.exe\t\t连接表\r\n");
  const ConnEvent events[] = {r.Event};
  // Saved text is CSV beginning with the UTF-8 byte-order mark, like a new log file.
  EXPECT_EQ(LogCsvText(events, UtcTimeOf),
            "\xEF\xBB\xBF时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源\r\n"
            "2026-03-04 05:06:07.089,打开,UDP,0.0.0.0,53,,,,9,p.exe,C:\\p.exe,,连接表\r\n");
  // Arguments are: logging on, recorded count, dropped count, interval in ms, and error text. The
  // parts are joined by an ideographic space. The interval text appears only when logging is on,
  // and the error only when it is non-empty.
  EXPECT_EQ(LogStatusText(true, 120, 3, 1000, ""), "已记录 120 条，丢弃 3 条　每 1.0 秒读取一次");
  EXPECT_EQ(LogStatusText(false, 0, 0, 0, ""), "已记录 0 条，丢弃 0 条　记录已关闭");
  EXPECT_EQ(LogStatusText(true, 1, 0, 4500, "无法写入记录文件 x：拒绝访问。"),
            "已记录 1 条，丢弃 0 条　每 4.5 秒读取一次　无法写入记录文件 x：拒绝访问。");
}

}  // namespace
}  // namespace netscry
