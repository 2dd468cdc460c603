#include "connlog/event_merge.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace netscry {
namespace {

// The state an event-only connection is logged with: the events tell only that it was up.
constexpr std::uint32_t kEstablished = 5;

unsigned TableBit(TableKind kind) { return 1u << unsigned(kind); }

}  // namespace

std::size_t ConnEventMerger::KeyHash::operator()(const Key& k) const noexcept {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ std::uint64_t(k.table);
  auto mix = [&h](std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xFF51AFD7ED558CCDull;
  };
  const EndpointRow& r = k.row;
  mix((std::uint64_t(r.local_addr) << 32) | r.remote_addr);
  mix((std::uint64_t(r.local_port) << 48) | (std::uint64_t(r.remote_port) << 32) | r.pid);
  if (r.ipv6) {
    std::uint64_t words[4];
    std::memcpy(words, r.local_addr6.data(), 16);
    std::memcpy(words + 2, r.remote_addr6.data(), 16);
    for (std::uint64_t w : words) mix(w);
  }
  return std::size_t(h ^ (h >> 29));
}

ConnEventMerger::Key ConnEventMerger::KeyOf(TableKind table, const EndpointRow& row) {
  Key k;
  k.table = table;
  k.row = row;
  k.row.state = 0;
  k.row.local_scope = 0;
  k.row.remote_scope = 0;
  k.row.ipv6 = IsIpv6Kind(table);
  if (!k.row.ipv6) {
    k.row.local_addr6 = {};
    k.row.remote_addr6 = {};
  } else {
    k.row.local_addr = 0;
    k.row.remote_addr = 0;
  }
  return k;
}

void ConnEventMerger::SetEventsActive(bool active, ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  if (active == active_) return;
  if (!active) {
    Release(std::numeric_limits<std::uint64_t>::max(), identities, out);
    Reset();
  }
  active_ = active;
}

void ConnEventMerger::AddRead(std::uint64_t time, std::vector<ConnEvent> events, unsigned tables_read,
                              std::vector<ConnEvent>& out) {
  if (!active_) {
    out.insert(out.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
    return;
  }
  Held h;
  h.time = time;
  h.read = std::move(events);
  h.tables_read = tables_read;
  h.order = order_++;
  held_.push_back(std::move(h));
}

void ConnEventMerger::AddKernelEvent(const KernelNetEvent& event, ProcessIdentitySource& identities) {
  if (!active_ || !IsTcpKind(event.table)) return;
  Held h;
  h.time = event.time;
  h.kernel = true;
  h.event = event;
  h.process = identities.Identity(event.endpoint.pid);
  h.order = order_++;
  held_.push_back(std::move(h));
}

std::uint64_t ConnEventMerger::NextDue() const {
  if (held_.empty()) return 0;
  std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
  for (const Held& h : held_) oldest = std::min(oldest, h.time);
  return oldest > std::numeric_limits<std::uint64_t>::max() - settle_ ? oldest : oldest + settle_;
}

void ConnEventMerger::Release(std::uint64_t now, ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  // The due ones out, the others kept in place; both arrays keep their room from one call to
  // the next (tens of thousands of events a second pass through here).
  due_.clear();
  std::size_t kept = 0;
  for (Held& h : held_) {
    const bool ready = now == std::numeric_limits<std::uint64_t>::max() || (now >= settle_ && h.time <= now - settle_);
    if (ready) {
      due_.push_back(std::move(h));
    } else {
      if (&held_[kept] != &h) held_[kept] = std::move(h);
      ++kept;
    }
  }
  held_.resize(kept);
  // Time order; at one time an event comes before the read (the read's time is taken before its
  // tables), and equal items in the order they came.
  std::sort(due_.begin(), due_.end(), [](const Held& a, const Held& b) {
    if (a.time != b.time) return a.time < b.time;
    if (a.kernel != b.kernel) return a.kernel;
    return a.order < b.order;
  });
  for (Held& h : due_) {
    if (h.kernel) {
      TakeKernel(h, identities, out);
    } else {
      TakeRead(h, identities, out);
    }
  }
  due_.clear();
}

ConnEvent ConnEventMerger::EventOnly(ConnEventKind kind, std::uint64_t time, TableKind table, const EndpointRow& row,
                                     const ProcessIdentityRef& process, ProcessIdentitySource& identities) {
  ConnEvent e;
  e.time = time;
  e.kind = kind;
  e.table = table;
  e.endpoint = KeyOf(table, row).row;
  e.endpoint.state = kEstablished;
  e.source = ConnEventSource::Events;
  e.process = process;
  // Named when the event came; a process unknown then may have been read since.
  if (!e.process || (e.process->name.empty() && e.process->path.empty())) {
    ProcessIdentityRef later = identities.Identity(row.pid);
    if (later && !(later->name.empty() && later->path.empty())) e.process = later;
  }
  if (!e.process) e.process = std::make_shared<const ProcessIdentity>();
  return e;
}

void ConnEventMerger::TakeKernel(const Held& h, ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  const KernelNetEvent& ev = h.event;
  const Key key = KeyOf(ev.table, ev.endpoint);
  if (ev.kind != KernelNetKind::Disconnect) {
    // A reconnect is a retried connect: the same connection, if it comes to be.
    if (pending_open_.count(key) || open_.count(key)) return;  // the same connection again
    pending_open_.emplace(key, PendingOpen{ev.time, ev.endpoint, h.process});
    return;
  }
  if (auto p = pending_open_.find(key); p != pending_open_.end()) {
    // Opened and closed before any read could see it.
    ConnEvent opened = EventOnly(ConnEventKind::Opened, p->second.time, ev.table, p->second.row, p->second.process,
                                 identities);
    ConnEvent closed = opened;
    closed.kind = ConnEventKind::Closed;
    closed.time = ev.time;
    closed.duration_ms = MillisecondsBetween(p->second.time, ev.time);
    out.push_back(std::move(opened));
    out.push_back(std::move(closed));
    pending_open_.erase(p);
    return;
  }
  auto o = open_.find(key);
  if (o == open_.end()) return;  // opened before we looked, or said twice
  if (!o->second.by_read) {
    ConnEvent closed = EventOnly(ConnEventKind::Closed, ev.time, ev.table, ev.endpoint, o->second.process, identities);
    closed.duration_ms = MillisecondsBetween(o->second.time, ev.time);
    out.push_back(std::move(closed));
    open_.erase(o);
    return;
  }
  pending_close_.try_emplace(key, ev.time);  // the read's "关闭" will carry this time
}

void ConnEventMerger::TakeRead(Held& h, ProcessIdentitySource& identities, std::vector<ConnEvent>& out) {
  for (ConnEvent& e : h.read) {
    if (!IsTcpKind(e.table)) {
      out.push_back(std::move(e));
      continue;
    }
    const Key key = KeyOf(e.table, e.endpoint);
    switch (e.kind) {
      case ConnEventKind::Existing:
        pending_open_.erase(key);
        pending_close_.erase(key);
        open_[key] = Open{e.time, true, e.process};
        break;
      case ConnEventKind::Opened:
        if (auto p = pending_open_.find(key); p != pending_open_.end()) {
          e.time = p->second.time;
          e.source = ConnEventSource::Both;
          pending_open_.erase(p);
        } else if (auto o = open_.find(key); o != open_.end() && !o->second.by_read) {
          // Already logged from the events when an earlier read did not show it.
          o->second.by_read = true;
          continue;
        }
        open_[key] = Open{e.time, true, e.process};
        break;
      case ConnEventKind::Closed:
        if (auto c = pending_close_.find(key); c != pending_close_.end()) {
          auto o = open_.find(key);
          e.time = c->second;
          if (o != open_.end()) e.duration_ms = MillisecondsBetween(o->second.time, c->second);
          e.source = ConnEventSource::Both;
          pending_close_.erase(c);
        }
        open_.erase(key);
        break;
      case ConnEventKind::StateChanged:
        break;
    }
    out.push_back(std::move(e));
  }
  // What the events opened by this read's time and the read's own table does not show was closed
  // too quickly for it or is not in the table: logged from the events.
  for (auto p = pending_open_.begin(); p != pending_open_.end();) {
    if (p->second.time > h.time || !(h.tables_read & TableBit(p->first.table))) {
      ++p;
      continue;
    }
    out.push_back(EventOnly(ConnEventKind::Opened, p->second.time, p->first.table, p->second.row, p->second.process,
                            identities));
    open_[p->first] = Open{p->second.time, false, out.back().process};
    p = pending_open_.erase(p);
  }
  // A disconnect the read answered with no "关闭": the read still shows the key (the same ports
  // opened again); the read's view stands.
  for (auto c = pending_close_.begin(); c != pending_close_.end();) {
    if (c->second <= h.time && (h.tables_read & TableBit(c->first.table))) {
      c = pending_close_.erase(c);
    } else {
      ++c;
    }
  }
}

void ConnEventMerger::Reset() {
  held_.clear();
  pending_open_.clear();
  open_.clear();
  pending_close_.clear();
}

}  // namespace netscry
