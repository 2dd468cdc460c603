#pragma once
// How often the watcher reads the tables, and the settings of the log.
#include <algorithm>
#include <cstdint>
#include <string>

namespace netscry {

inline constexpr int kMinLogInterval = 250;
inline constexpr int kMaxLogInterval = 60000;
inline constexpr int kDefaultLogInterval = 1000;

inline constexpr int ClampLogInterval(int ms) { return std::clamp(ms, kMinLogInterval, kMaxLogInterval); }

// The time to the next read: the set interval (kept within 250–60000 ms), stretched so that
// reading never takes more than a tenth of the time.
inline constexpr std::uint64_t NextReadInterval(int log_interval, std::uint64_t last_read_ms) {
  return std::max<std::uint64_t>(std::uint64_t(ClampLogInterval(log_interval)), last_read_ms * 10);
}

// "每 1.0 秒读取一次": the interval in seconds with one decimal.
std::string ReadIntervalText(std::uint64_t interval_ms);

}  // namespace netscry
