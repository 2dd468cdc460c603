/*
 * Renders a read interval in ms as seconds to the nearest tenth: 1250 becomes 1.3.
 */
#include "connlog/watch_interval.h"

namespace netscry {

std::string ReadIntervalText(std::uint64_t interval_ms) {
  const std::uint64_t tenths = (interval_ms + 50) / 100;
  return "每 " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " 秒读取一次";
}

}  // namespace netscry
