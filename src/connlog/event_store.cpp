#include "connlog/event_store.h"

namespace netscry {

void ConnEventStore::Append(std::span<const ConnEvent> events) {
  // Only the newest `limit_` of a large batch can stay: the rest is counted, never copied.
  std::size_t skip = events.size() > limit_ ? events.size() - limit_ : 0;
  dropped_ += skip;
  next_ += skip;
  for (std::size_t i = skip; i < events.size(); ++i) {
    events_.push_back(events[i]);
    ++next_;
    Trim();
  }
}

void ConnEventStore::SetLimit(std::size_t limit) {
  limit_ = limit < 1 ? 1 : limit;
  Trim();
}

void ConnEventStore::Clear() {
  events_.clear();
  events_.shrink_to_fit();
  dropped_ = 0;
}

void ConnEventStore::Trim() {
  while (events_.size() > limit_) {
    events_.pop_front();
    ++dropped_;
  }
}

}  // namespace netscry
