#pragma once
// The events kept in memory: at most `limit`, the oldest dropped first and counted. Each event
// has a sequence number (from 0, never reused, also not after Clear), so a reader that showed the
// events up to some number asks for those after it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "connlog/conn_events.h"

namespace netscry {

inline constexpr std::size_t kDefaultLogLimit = 100000;

class ConnEventStore {
 public:
  explicit ConnEventStore(std::size_t limit = kDefaultLogLimit) : limit_(limit < 1 ? 1 : limit) {}

  void Append(std::span<const ConnEvent> events);
  // Drops the oldest events beyond the new limit (at least 1).
  void SetLimit(std::size_t limit);
  // Empties the store; the dropped count restarts at 0, the sequence numbers go on.
  void Clear();

  std::size_t Size() const { return events_.size(); }
  std::size_t Limit() const { return limit_; }
  std::uint64_t Dropped() const { return dropped_; }
  // The sequence number of the oldest kept event, and the one the next event will get.
  std::uint64_t FirstSequence() const { return next_ - events_.size(); }
  std::uint64_t NextSequence() const { return next_; }
  // By position, 0 being the oldest kept.
  const ConnEvent& operator[](std::size_t i) const { return events_[i]; }

 private:
  void Trim();

  std::deque<ConnEvent> events_;
  std::size_t limit_;
  std::uint64_t dropped_ = 0;
  std::uint64_t next_ = 0;
};

}  // namespace netscry
