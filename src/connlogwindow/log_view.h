#pragma once
// What the log window shows: its columns, a row's cell texts, the order of rows by a column,
// the text copied for rows and the status line. Each row holds one kept event.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "connlist/row_filter.h"
#include "connlog/conn_events.h"
#include "connlog/log_format.h"

namespace netscry {

struct TLogRec {
  ConnEvent Event;
  std::uint64_t Sequence = 0;  // the store's number: the order events were recorded in
  bool FilteredOut = false;    // hidden by the window's filter (decided once per row and filter)
};

enum LogViewColumn : int {
  kLogColTime, kLogColEvent, kLogColProcess, kLogColPID, kLogColProtocol, kLogColLocalIP, kLogColLocalPort,
  kLogColRemoteIP, kLogColRemotePort, kLogColState, kLogColDuration, kLogColPath,
};

struct LogViewColumnInfo {
  const char* caption;
  int width;
};

inline constexpr std::array<LogViewColumnInfo, 12> kLogViewColumns = {{
    {"时间", 92}, {"事件", 44}, {"进程", 110}, {"进程ID", 56}, {"协议", 52}, {"本地IP", 100},
    {"本地端口", 62}, {"目标IP", 100}, {"目标端口", 62}, {"状态", 70}, {"持续", 72}, {"文件路径", 260},
}};

// The cell's text: 时间 as hh:mm:ss.mmm, 持续 (for "关闭") in seconds with milliseconds.
std::string LogCellText(const TLogRec& row, int column, const LocalTimeOf& local);

// The cell's tooltip: the date and time for 时间 (YYYY-MM-DD hh:mm:ss.mmm), nothing otherwise.
std::string LogCellHint(const TLogRec& row, int column, const LocalTimeOf& local);

// Whether the filter shows the row, by the main list's rule over the row's texts: every column
// but 时间 and 持续 (whose digits would match any number typed).
bool LogRowShown(const RowFilter& filter, const TLogRec& row);

// Negative, 0 or positive as a sorts before, with or after b by the column: numbers (time,
// process ID, ports, duration) as numbers, addresses by their bytes, texts as texts; equal keys
// keep the order of recording.
int CompareLogRows(const TLogRec& a, const TLogRec& b, int column);

// The rows as the log file writes them, tab-separated under the header line: for the clipboard.
std::string LogRowsText(std::span<const TLogRec* const> rows, const LocalTimeOf& local);
// The whole log as its CSV file: byte-order mark, header line, CR LF lines.
std::string LogCsvText(std::span<const ConnEvent> events, const LocalTimeOf& local);

// "已记录 120 条，丢弃 0 条　每 1.0 秒读取一次"; recording off: "记录已关闭"; the file's failure
// after it.
std::string LogStatusText(bool recording, std::size_t kept, std::uint64_t dropped, std::uint64_t interval_ms,
                          const std::string& file_error);

}  // namespace netscry
