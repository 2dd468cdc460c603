/*
 * Turns a connection event into the log's text fields and joins fields into CSV or tab-separated
 * lines, each ended by CR LF. EventFields fills column 0 with the date and time from the caller's
 * conversion and every other column through EventFieldText. LogLine and LogHeaderLine both go
 * through one line builder, so the header and the rows are quoted the same way. UtcTimeOf converts
 * a file time by arithmetic alone, splitting it into whole days since 1970 and milliseconds within
 * the day.
 */
#include "connlog/log_format.h"

#include <cstdio>

#include "connlist/list_export.h"
#include "connlist/state_names.h"

namespace netscry {
namespace {

// In LogColumn order: the header and EventFields both index by that order.
constexpr const char* kHeaders[kLogColumnCount] = {"时间", "事件", "协议", "本地IP", "本地端口", "目标IP",
                                                   "目标端口", "状态", "进程ID", "进程", "文件路径", "持续毫秒", "来源"};

template <typename Fields>
std::string Line(const Fields& fields, LogTextFormat format) {
  std::string out;
  bool first = true;
  for (std::string_view f : fields) {
    // A separator goes before every field but the first, so a line has no trailing comma or tab.
    if (!first) out += format == LogTextFormat::kCsv ? ',' : '\t';
    first = false;
    if (format == LogTextFormat::kCsv) {
      AppendCsvField(out, f);
    } else {
      AppendTsvField(out, f);
    }
  }
  out += "\r\n";
  return out;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant's algorithm.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Shifts the day count so each shifted year starts on a March 1 and its leap day falls last; era
  // is a 400-year block of 146097 days, floored for negative counts. Tracing 0 (1970-01-01): z
  // 719468, era 4, doe 135080, yoe 369, doy 306, mp 10, giving day 1, month 1, year 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

LocalTime UtcTimeOf(std::uint64_t file_time) {
  // 1601-01-01 to 1970-01-01 is 134774 days.
  const std::uint64_t ms = file_time / 10000;
  // Whole days since 1970, negative before it: file time 116444736000000000 is 134774 days after
  // 1601, so days is 0.
  const std::int64_t days = std::int64_t(ms / 86400000) - 134774;
  const std::uint64_t in_day = ms % 86400000;
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = int(in_day / 3600000);
  t.minute = int(in_day / 60000 % 60);
  t.second = int(in_day / 1000 % 60);
  t.millisecond = int(in_day % 1000);
  return t;
}

std::string LogDateTimeText(const LocalTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute,
                t.second, t.millisecond);
  return buf;
}

std::string LogClockText(const LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

const char* ProtocolText(TableKind kind) {
  switch (kind) {
    case TableKind::Tcp: return "TCP";
    case TableKind::Tcp6: return "TCPv6";
    case TableKind::Udp: return "UDP";
    case TableKind::Udp6: return "UDPv6";
  }
  return "";
}

std::string EventFieldText(const ConnEvent& e, LogColumn column) {
  const EndpointRow& r = e.endpoint;
  const bool tcp = IsTcpKind(e.table);
  const bool v6 = IsIpv6Kind(e.table);
  switch (column) {
    // Empty here: the time needs the caller's local-time conversion, which EventFields applies.
    case LogColumn::Time: return {};
    case LogColumn::Event: return ConnEventName(e.kind);
    case LogColumn::Protocol: return ProtocolText(e.table);
    case LogColumn::LocalIP: return v6 ? Ipv6AddressText(r.local_addr6, r.local_scope) : DottedAddress(r.local_addr);
    case LogColumn::LocalPort: return DecimalText(r.local_port);
    case LogColumn::RemoteIP:
      if (!tcp) return {};
      return v6 ? Ipv6AddressText(r.remote_addr6, r.remote_scope) : DottedAddress(r.remote_addr);
    case LogColumn::RemotePort: return tcp ? DecimalText(r.remote_port) : std::string();
    case LogColumn::State: return tcp ? TcpStateName(r.state) : std::string();
    case LogColumn::ProcessID: return DecimalText(r.pid);
    case LogColumn::Process: return e.process ? e.process->name : std::string();
    case LogColumn::FilePath: return e.process ? e.process->path : std::string();
    // Only a Closed event carries a duration; every other kind leaves the column empty.
    case LogColumn::DurationMs: return e.kind == ConnEventKind::Closed ? std::to_string(e.duration_ms) : std::string();
    case LogColumn::Source: return ConnEventSourceName(e.source);
  }
  return {};
}

LogFields EventFields(const ConnEvent& e, const LocalTimeOf& local) {
  LogFields f;
  f[0] = LogDateTimeText(local(e.time));
  for (std::size_t i = 1; i < kLogColumnCount; ++i) f[i] = EventFieldText(e, LogColumn(i));
  return f;
}

std::string LogHeaderLine(LogTextFormat format) {
  std::array<std::string_view, kLogColumnCount> h;
  for (std::size_t i = 0; i < kLogColumnCount; ++i) h[i] = kHeaders[i];
  return Line(h, format);
}

std::string LogLine(const LogFields& fields, LogTextFormat format) { return Line(fields, format); }

}  // namespace netscry
