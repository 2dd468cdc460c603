/*
 * Turns kept connection events into what the log window shows and exports. LogCellText and
 * LogCellHint build cell texts. Apart from time and duration, every column is read through
 * FileColumn, which maps view columns to the log format's columns. LogRowShown hands those same
 * column texts to the row filter. CompareLogRows orders rows by a column and breaks ties by
 * recording sequence. The remaining functions build the clipboard text, the CSV file and the
 * status line from the shared log format.
 */
#include "connlogwindow/log_view.h"

#include <cstring>
#include <iterator>
#include <tuple>

#include "connlist/text_compare.h"
#include "connlog/watch_interval.h"

namespace netscry {
namespace {

// Time and duration reach only the default branch, which returns Time; callers handle duration
// before calling this.
LogColumn FileColumn(int column) {
  switch (column) {
    case kLogColEvent: return LogColumn::Event;
    case kLogColProcess: return LogColumn::Process;
    case kLogColPID: return LogColumn::ProcessID;
    case kLogColProtocol: return LogColumn::Protocol;
    case kLogColLocalIP: return LogColumn::LocalIP;
    case kLogColLocalPort: return LogColumn::LocalPort;
    case kLogColRemoteIP: return LogColumn::RemoteIP;
    case kLogColRemotePort: return LogColumn::RemotePort;
    case kLogColState: return LogColumn::State;
    case kLogColPath: return LogColumn::FilePath;
    default: return LogColumn::Time;
  }
}

// Needs only operator<, and returns -1, 0 or 1.
template <typename T>
int Cmp(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Addresses as the platform holds them: IPv4 before IPv6, then by bytes.
int CompareAddress(const ConnEvent& a, const ConnEvent& b, bool local) {
  const bool a6 = IsIpv6Kind(a.table), b6 = IsIpv6Kind(b.table);
  if (a6 != b6) return a6 ? 1 : -1;
  // IPv4 addresses compare as their stored integers.
  if (!a6) return Cmp(local ? a.endpoint.local_addr : a.endpoint.remote_addr, local ? b.endpoint.local_addr : b.endpoint.remote_addr);
  const Ipv6Address& x = local ? a.endpoint.local_addr6 : a.endpoint.remote_addr6;
  const Ipv6Address& y = local ? b.endpoint.local_addr6 : b.endpoint.remote_addr6;
  // memcmp compares the 16 bytes in order; its result is reduced to -1, 0 or 1.
  const int c = std::memcmp(x.data(), y.data(), x.size());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::string LogCellText(const TLogRec& row, int column, const LocalTimeOf& local) {
  const ConnEvent& e = row.Event;
  switch (column) {
    case kLogColTime: return LogClockText(local(e.time));
    case kLogColDuration: {
      // Only close events carry a duration; every other kind shows an empty cell.
      if (e.kind != ConnEventKind::Closed) return {};
      const std::string ms = std::to_string(e.duration_ms % 1000);
      // The milliseconds are padded to three digits. For example, 1234 ms gives "1.234 秒", and 5
      // ms gives "0.005 秒".
      return std::to_string(e.duration_ms / 1000) + "." + std::string(3 - ms.size(), '0') + ms + " 秒";
    }
    default:
      // Columns outside the view's range get no text.
      if (column < 0 || column >= int(kLogViewColumns.size())) return {};
      return EventFieldText(e, FileColumn(column));
  }
}

std::string LogCellHint(const TLogRec& row, int column, const LocalTimeOf& local) {
  return column == kLogColTime ? LogDateTimeText(local(row.Event.time)) : std::string();
}

bool LogRowShown(const RowFilter& filter, const TLogRec& row) {
  if (filter.Empty()) return true;
  static constexpr int kColumns[] = {kLogColEvent,    kLogColProcess,    kLogColPID,   kLogColProtocol, kLogColLocalIP,
                                     kLogColLocalPort, kLogColRemoteIP, kLogColRemotePort, kLogColState, kLogColPath};
  std::array<std::string, std::size(kColumns)> texts;
  std::array<std::string_view, std::size(kColumns)> views;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    texts[i] = EventFieldText(row.Event, FileColumn(kColumns[i]));
    // The views point into texts, which stays alive until ShowsTexts returns.
    views[i] = texts[i];
  }
  return filter.ShowsTexts(views);
}

int CompareLogRows(const TLogRec& a, const TLogRec& b, int column) {
  const ConnEvent& x = a.Event;
  const ConnEvent& y = b.Event;
  int c = 0;
  switch (column) {
    case kLogColTime: c = Cmp(x.time, y.time); break;
    case kLogColPID: c = Cmp(x.endpoint.pid, y.endpoint.pid); break;
    case kLogColLocalPort: c = Cmp(x.endpoint.local_port, y.endpoint.local_port); break;
    case kLogColRemotePort: c = Cmp(x.endpoint.remote_port, y.endpoint.remote_port); break;
    case kLogColDuration:
      // In the tuple, a false flag sorts before true, so events with no duration come first and
      // closed ones follow by duration.
      c = Cmp(std::make_tuple(x.kind == ConnEventKind::Closed, x.duration_ms),
              std::make_tuple(y.kind == ConnEventKind::Closed, y.duration_ms));
      break;
    case kLogColLocalIP: c = CompareAddress(x, y, true); break;
    case kLogColRemoteIP: c = CompareAddress(x, y, false); break;
    case kLogColState: c = Cmp(x.endpoint.state, y.endpoint.state); break;
    case kLogColEvent:
    case kLogColProcess:
    case kLogColProtocol:
    case kLogColPath: {
      const LogColumn f = FileColumn(column);
      c = CompareFieldTexts(EventFieldText(x, f), EventFieldText(y, f));
      break;
    }
    // Unknown columns compare equal and fall through to the sequence.
    default: break;
  }
  // Breaking ties by sequence gives a total order, so equal keys keep the order of recording.
  return c != 0 ? c : Cmp(a.Sequence, b.Sequence);
}

std::string LogRowsText(std::span<const TLogRec* const> rows, const LocalTimeOf& local) {
  std::string out = LogHeaderLine(LogTextFormat::kTsv);
  for (const TLogRec* r : rows) out += LogLine(EventFields(r->Event, local), LogTextFormat::kTsv);
  return out;
}

std::string LogCsvText(std::span<const ConnEvent> events, const LocalTimeOf& local) {
  // The file starts with the byte-order mark, then the header line.
  std::string out(kUtf8Bom);
  out += LogHeaderLine(LogTextFormat::kCsv);
  for (const ConnEvent& e : events) out += LogLine(EventFields(e, local), LogTextFormat::kCsv);
  return out;
}

std::string LogStatusText(bool recording, std::size_t kept, std::uint64_t dropped, std::uint64_t interval_ms,
                          const std::string& file_error) {
  std::string s = "已记录 " + std::to_string(kept) + " 条，丢弃 " + std::to_string(dropped) + " 条　";
  // The interval text appears only while recording with a non-zero interval.
  s += recording && interval_ms ? ReadIntervalText(interval_ms) : std::string("记录已关闭");
  if (!file_error.empty()) s += "　" + file_error;
  return s;
}

}  // namespace netscry
