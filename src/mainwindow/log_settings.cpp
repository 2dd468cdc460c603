/*
 * Reads and writes the connection log's settings and its window's place through a ProfileFile,
 * falling back to defaults or nullopt on bad values.
 */
#include "mainwindow/log_settings.h"

#include <climits>

#include "connlog/watch_interval.h"

namespace netscry {

ConnLogSettings ReadConnLogSettings(ProfileFile& file) {
  ConnLogSettings s;
  // Any nonzero integer turns logging on; a missing key gives 1.
  s.LogConnections = ProfileTextToInt(file.ReadString(kSettingsSection, "LogConnections"), 1) != 0;
  s.LogInterval = ClampLogInterval(ProfileTextToInt(file.ReadString(kSettingsSection, "LogInterval"), kDefaultLogInterval));
  const int limit = ProfileTextToInt(file.ReadString(kSettingsSection, "LogLimit"), 100000);
  // Example: LogLimit=0 or -5 keeps 100000.
  if (limit >= 1) s.LogLimit = std::size_t(limit);
  s.LogFile = file.ReadString(kSettingsSection, "LogFile");
  return s;
}

std::optional<LogWindowPlace> ReadLogWindowPlace(ProfileFile& file) {
  LogWindowPlace p;
  int* fields[] = {&p.Left, &p.Top, &p.Width, &p.Height};
  const char* keys[] = {"Left", "Top", "Width", "Height"};
  for (int i = 0; i < 4; ++i) {
    // INT_MIN marks a missing or non-integer key, so a stored INT_MIN is rejected too.
    const int v = ProfileTextToInt(file.ReadString(kLogSection, keys[i]), INT_MIN);
    if (v == INT_MIN) return std::nullopt;
    *fields[i] = v;
  }
  // Example: Width 80 rejects the whole place, even when every key parsed.
  if (p.Width < 100 || p.Height < 60) return std::nullopt;
  return p;
}

bool WriteLogWindowPlace(ProfileFile& file, const LogWindowPlace& place) {
  bool ok = file.WriteString(kLogSection, "Left", std::to_string(place.Left));
  // The write comes before `&& ok`, so every key is still written after a failure.
  ok = file.WriteString(kLogSection, "Top", std::to_string(place.Top)) && ok;
  ok = file.WriteString(kLogSection, "Width", std::to_string(place.Width)) && ok;
  ok = file.WriteString(kLogSection, "Height", std::to_string(place.Height)) && ok;
  file.Flush();
  return ok;
}

}  // namespace netscry
