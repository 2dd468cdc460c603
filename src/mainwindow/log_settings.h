#pragma once
// The connection log's settings in Netscry.ini: in section "Set" the keys LogConnections (1: the
// watcher records, default), LogInterval (milliseconds, default 1000, kept within 250–60000),
// LogLimit (events kept in memory, default 100000) and LogFile (a path; empty: no file); the
// log window's place in section "Log" (Left, Top, Width, Height).
#include <cstddef>
#include <optional>
#include <string>

#include "mainwindow/settings.h"

namespace netscry {

struct ConnLogSettings {
  bool LogConnections = true;
  int LogInterval = 1000;
  std::size_t LogLimit = 100000;
  std::string LogFile;
  friend bool operator==(const ConnLogSettings&, const ConnLogSettings&) = default;
};

// A key missing or no integer keeps its default; LogInterval is clamped, and a LogLimit below 1
// keeps the default (a log that keeps nothing is the log turned off, which LogConnections says).
ConnLogSettings ReadConnLogSettings(ProfileFile& file);

inline constexpr const char* kLogSection = "Log";

struct LogWindowPlace {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  friend bool operator==(const LogWindowPlace&, const LogWindowPlace&) = default;
};
// nullopt unless all four keys are integers and the size is at least 100 by 60.
std::optional<LogWindowPlace> ReadLogWindowPlace(ProfileFile& file);
// Writes the four keys and flushes; false when a write was refused.
bool WriteLogWindowPlace(ProfileFile& file, const LogWindowPlace& place);

}  // namespace netscry
