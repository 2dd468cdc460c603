/*
 * Checks the text of the connection log. It covers the header line and one line per event in CSV
 * and TSV, the clock and calendar text of event times, and the read interval the watcher uses
 * together with its display text. EventFields first turns an event into LogFields with a time
 * converter, and LogLine then renders those fields in either format.
 */
#include "connlog/log_format.h"

#include <gtest/gtest.h>

#include "conn_log_fixture.h"
#include "connlog/watch_interval.h"

namespace netscry {
namespace {

using namespace testing_connlog;

// Builds an event at kT0. A duration is given only where the test needs one.
ConnEvent Event(ConnEventKind kind, TableKind table, EndpointRow row, ProcessIdentity who, std::uint64_t ms = 0) {
  ConnEvent e;
  e.time = kT0;
  e.kind = kind;
  e.table = table;
  e.endpoint = row;
  e.duration_ms = ms;
  e.process = std::make_shared<const ProcessIdentity>(std::move(who));
  return e;
}

TEST(LogFormat, HeaderAndLinesOfEveryKindAndFamily) {
  EXPECT_EQ(LogHeaderLine(LogTextFormat::kCsv),
            "时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源\r\n");
  EXPECT_EQ(LogHeaderLine(LogTextFormat::kTsv),
            "时间\t事件\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t进程ID\t进程\t文件路径\t持续毫秒\t来源\r\n");
  // The cases cover both IP families of both tables. A closed event writes its duration, even 0;
  // other kinds leave that field empty. UDP rows leave the remote address, port and state empty. A
  // CSV field with a comma, a quote or a line break is quoted, with inner quotes doubled.
  const struct {
    ConnEvent event;
    const char* csv;
  } cases[] = {
      {Event(ConnEventKind::Existing, TableKind::Tcp, Tcp(Ip(10, 0, 0, 1), 50000, Ip(1, 2, 3, 4), 443, 7),
             {"a.exe", "C:\\a.exe"}),
       "2026-03-04 05:06:07.089,现有,TCP,10.0.0.1,50000,1.2.3.4,443,已建立,7,a.exe,C:\\a.exe,,连接表\r\n"},
      {Event(ConnEventKind::Closed, TableKind::Tcp, Tcp(Ip(127, 0, 0, 1), 1, Ip(127, 0, 0, 1), 2, 8, 11),
             {"b.exe", ""}, 1234),
       "2026-03-04 05:06:07.089,关闭,TCP,127.0.0.1,1,127.0.0.1,2,等待时间,8,b.exe,,1234,连接表\r\n"},
      {Event(ConnEventKind::Closed, TableKind::Udp, Udp(0, 53, 9), {"", ""}, 0),
       "2026-03-04 05:06:07.089,关闭,UDP,0.0.0.0,53,,,,9,,,0,连接表\r\n"},
      {Event(ConnEventKind::StateChanged, TableKind::Tcp6, Tcp6(1, 80, 5000, 4, 8), {"c.exe", "D:\\x,\"y\".exe"}),
       "2026-03-04 05:06:07.089,状态,TCPv6,::1,80,2001::9,5000,等待关闭,4,c.exe,\"D:\\x,\"\"y\"\".exe\",,连接表\r\n"},
      {Event(ConnEventKind::Opened, TableKind::Udp6, Udp(0, 5353, 3), {"名\r\n字", "C:\\程序\\p.exe"}),
       "2026-03-04 05:06:07.089,打开,UDPv6,::,5353,,,,3,\"名\r\n字\",C:\\程序\\p.exe,,连接表\r\n"},
  };
  for (const auto& c : cases) {
    const LogFields f = EventFields(c.event, UtcTimeOf);
    EXPECT_EQ(LogLine(f, LogTextFormat::kCsv), c.csv);
    const std::string tsv = LogLine(f, LogTextFormat::kTsv);
    // Thirteen fields give twelve tabs. The only newline is the final one, so a line break inside
    // a field, as in the fifth case's process name, is not written raw into TSV.
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\t'), 12) << tsv;
    EXPECT_EQ(tsv.find('\n'), tsv.size() - 1) << tsv;
  }
  EXPECT_EQ(LogClockText(UtcTimeOf(kT0)), "05:06:07.089");
}

TEST(LogFormat, CalendarOfFileTimes) {
  const struct {
    std::uint64_t seconds_since_1601;
    const char* text;
  } cases[] = {
      {0, "1601-01-01 00:00:00.000"},
      {11644473600ull, "1970-01-01 00:00:00.000"},
      {11644473600ull + 951782400ull, "2000-02-29 00:00:00.000"},  // a leap day of a century year
      {11644473600ull + 4107542399ull, "2100-02-28 23:59:59.000"},  // 2100 has none
  };
  // Times count seconds since 1601 and are scaled by kSecond. The cases check the first day, the
  // 1970 offset, and the century rule: 2000 is a leap year, 2100 is not.
  for (const auto& c : cases) EXPECT_EQ(LogDateTimeText(UtcTimeOf(c.seconds_since_1601 * kSecond)), c.text);
}

TEST(WatchInterval, ClampedAndStretchedByTheReadTime) {
  const struct {
    int setting;
    std::uint64_t last_read_ms;
    std::uint64_t expected;
  } cases[] = {
      {1000, 0, 1000}, {1000, 99, 1000}, {1000, 101, 1010}, {100, 0, 250},     {-5, 10, 250},
      {90000, 0, 60000}, {90000, 7000, 70000}, {250, 30, 300},
  };
  // Traced from the cases, the result is the setting clamped to 250..60000, raised to ten times
  // the last read time. For example, 1000 with 101 gives 1010, 250 with 30 gives 300, and 90000
  // with 7000 gives 70000, which is above the cap.
  for (const auto& c : cases) EXPECT_EQ(NextReadInterval(c.setting, c.last_read_ms), c.expected) << c.setting << " " << c.last_read_ms;
  EXPECT_EQ(ReadIntervalText(1000), "每 1.0 秒读取一次");
  // Seconds are shown to one decimal: 1010 shows as 1.0, and 250 rounds up to 0.3.
  EXPECT_EQ(ReadIntervalText(1010), "每 1.0 秒读取一次");
  EXPECT_EQ(ReadIntervalText(250), "每 0.3 秒读取一次");
  EXPECT_EQ(ReadIntervalText(60000), "每 60.0 秒读取一次");
}

}  // namespace
}  // namespace netscry
