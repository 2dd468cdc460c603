#pragma once
// The log's texts: an event's fields as the log file and the tool write them, and the file's
// header. The file is UTF-8 with CR LF lines and RFC 4180 quoting; the columns are
//   时间,事件,协议,本地IP,本地端口,目标IP,目标端口,状态,进程ID,进程,文件路径,持续毫秒,来源
// with 时间 as YYYY-MM-DD hh:mm:ss.mmm in local time, 持续毫秒 only for "关闭" and 来源 who saw
// it ("连接表", "事件", "事件+连接表"): last, so that the columns before it stay as they were.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "connlog/conn_events.h"

namespace netscry {

struct LocalTime {
  int year = 1601, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};
// The platform's conversion of a file time to local time (the glue's), or UtcTimeOf.
using LocalTimeOf = std::function<LocalTime(std::uint64_t file_time)>;
// The file time's calendar time in UTC, for platforms and tests without a time zone.
LocalTime UtcTimeOf(std::uint64_t file_time);

std::string LogDateTimeText(const LocalTime& t);  // YYYY-MM-DD hh:mm:ss.mmm
std::string LogClockText(const LocalTime& t);     // hh:mm:ss.mmm

// "TCP", "TCPv6", "UDP", "UDPv6", as the list shows them.
const char* ProtocolText(TableKind kind);

enum class LogColumn : int {
  Time, Event, Protocol, LocalIP, LocalPort, RemoteIP, RemotePort, State, ProcessID, Process, FilePath, DurationMs, Source,
};
inline constexpr std::size_t kLogColumnCount = 13;
using LogFields = std::array<std::string, kLogColumnCount>;

// The event's fields in file order; the time through `local`. A UDP event has no remote side
// and no state; 持续毫秒 is empty but for "关闭".
LogFields EventFields(const ConnEvent& e, const LocalTimeOf& local);
std::string EventFieldText(const ConnEvent& e, LogColumn column);  // one field, time excepted

enum class LogTextFormat { kCsv, kTsv };
// The header line (with its CR LF, no byte-order mark).
std::string LogHeaderLine(LogTextFormat format);
// One line with its CR LF. CSV quotes a field holding a comma, quote, CR or LF and doubles its
// quotes; tab-separated text cannot quote, so a tab, CR or LF in a field becomes a space.
std::string LogLine(const LogFields& fields, LogTextFormat format);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace netscry
