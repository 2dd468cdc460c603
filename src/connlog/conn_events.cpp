/*
 * Turns successive reads of the four endpoint tables into open, close and state-change events.
 * Apply bumps a generation counter and hands each readable table to ApplyTable, flagging a table's
 * first successful read as its baseline. ApplyTable stamps the entry each row matches with the
 * current generation, then sweeps the table so that entries left with an older generation are
 * reported closed and erased. The name functions give the log's texts for event kinds and sources.
 */
#include "connlog/conn_events.h"

#include <cstring>

namespace netscry {

const char* ConnEventName(ConnEventKind kind) {
  switch (kind) {
    case ConnEventKind::Existing: return "现有";
    case ConnEventKind::Opened: return "打开";
    case ConnEventKind::Closed: return "关闭";
    case ConnEventKind::StateChanged: return "状态";
  }
  return "";
}

const char* ConnEventSourceName(ConnEventSource source) {
  switch (source) {
    case ConnEventSource::Tables: return "连接表";
    case ConnEventSource::Events: return "事件";
    case ConnEventSource::Both: return "事件+连接表";
  }
  return "";
}

std::uint64_t MillisecondsBetween(std::uint64_t from, std::uint64_t to) {
  // File times count 100 ns units, so dividing by 10000 gives milliseconds: 25,000,000 units apart
  // is 2500 ms, and a later `from` yields 0 rather than wrapping.
  return to > from ? (to - from) / 10000 : 0;
}

std::size_t ConnTracker::KeyHash::operator()(const Key& k) const noexcept {
  // Mixes every field; addresses of IPv4 rows sit in the 32-bit fields, IPv6 ones in the arrays.
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  };
  const EndpointRow& r = k.row;
  mix((std::uint64_t(r.local_addr) << 32) | r.remote_addr);
  mix((std::uint64_t(r.local_port) << 48) | (std::uint64_t(r.remote_port) << 32) | r.pid);
  mix((std::uint64_t(k.rank) << 1) | (r.ipv6 ? 1u : 0u));
  if (r.ipv6) {
    std::uint64_t words[4];
    std::memcpy(words, r.local_addr6.data(), 16);
    std::memcpy(words + 2, r.remote_addr6.data(), 16);
    for (std::uint64_t w : words) mix(w);
    mix((std::uint64_t(r.local_scope) << 32) | r.remote_scope);
  }
  return std::size_t(h ^ (h >> 29));
}

void ConnTracker::Apply(const EndpointRead& read, ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  ++generation_;
  for (std::size_t i = 0; i < read.tables.size(); ++i) {
    if (!read.tables[i]) continue;
    // Decided per table, so a table whose first reads failed gets its own baseline when it is
    // first read.
    const bool baseline = !seen_once_[i];
    ApplyTable(TableKind(i), *read.tables[i], read.time, baseline, identities, out);
    seen_once_[i] = true;
  }
}

void ConnTracker::ApplyTable(TableKind kind, const std::vector<EndpointRow>& rows, std::uint64_t time, bool baseline,
                             ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  Table& known = known_[std::size_t(kind)];
  const bool tcp = IsTcpKind(kind);
  for (const EndpointRow& row : rows) {
    Key key{row, 0};
    // The state is cleared so that a state change finds the same entry, and the family comes from
    // the table kind, not the row.
    key.row.state = 0;
    key.row.ipv6 = IsIpv6Kind(kind);
    if (!tcp) {
      // A UDP endpoint has no remote side, whatever the row holds.
      key.row.remote_addr = 0;
      key.row.remote_port = 0;
      key.row.remote_addr6 = {};
      key.row.remote_scope = 0;
    }
    const std::uint32_t state = tcp ? row.state : 0;
    // Each pass inserts a new key, claims an entry not yet seen in this read, or moves to the next
    // rank; two identical rows in one read take ranks 0 and 1.
    for (;;) {
      auto [it, inserted] = known.try_emplace(key);
      Seen& seen = it->second;
      if (inserted) {
        seen.first = seen.last = time;
        seen.generation = generation_;
        seen.state = state;
        seen.process = identities.Identity(row.pid);
        // A process the source does not know still gets an empty identity, so the tracker's events
        // never carry a null process.
        if (!seen.process) seen.process = std::make_shared<const ProcessIdentity>();
        ConnEvent e;
        e.time = time;
        e.endpoint = key.row;
        e.endpoint.state = state;
        e.table = kind;
        e.kind = baseline ? ConnEventKind::Existing : ConnEventKind::Opened;
        e.process = seen.process;
        out.push_back(std::move(e));
        break;
      }
      if (seen.generation == generation_) {
        // Already claimed by an earlier row of this read: the next of the same key.
        ++key.rank;
        continue;
      }
      // The current generation keeps this entry out of the close sweep below.
      seen.generation = generation_;
      seen.last = time;
      if (seen.state != state) {
        seen.state = state;
        ConnEvent e;
        e.time = time;
        e.endpoint = key.row;
        e.endpoint.state = state;
        e.table = kind;
        e.kind = ConnEventKind::StateChanged;
        e.process = seen.process;
        out.push_back(std::move(e));
      }
      break;
    }
  }
  // Runs after all rows are handled, so only keys no row of this read claimed are closed,
  // reporting the last state seen and the first-to-last duration.
  for (auto it = known.begin(); it != known.end();) {
    if (it->second.generation == generation_) {
      ++it;
      continue;
    }
    ConnEvent e;
    e.time = time;
    e.duration_ms = MillisecondsBetween(it->second.first, it->second.last);
    e.endpoint = it->first.row;
    e.endpoint.state = it->second.state;
    e.table = kind;
    e.kind = ConnEventKind::Closed;
    // Moved rather than copied because the entry is erased next.
    e.process = std::move(it->second.process);
    out.push_back(std::move(e));
    it = known.erase(it);
  }
}

void ConnTracker::Reset() {
  for (Table& t : known_) t.clear();
  seen_once_ = {};
}

std::size_t ConnTracker::KnownCount() const {
  std::size_t n = 0;
  for (const Table& t : known_) n += t.size();
  return n;
}

}  // namespace netscry
