#pragma once
// One log from two sources: the table reads' events and the kernel's connection events. A TCP
// connection both see is logged once: its "打开" at the connect or accept event's time, its
// "关闭" at the disconnect event's time, with the duration between. A connection only the events
// saw (opened and closed between two reads, or never in a table read) is logged "打开" and
// "关闭" from the events alone, with its real duration, marked as seen through events.
//
// The kernel's events reach us late (its buffers are flushed about once a second) and a table
// read is stamped with the time taken before it, so both sources are held for a settling time
// and then taken in time order: an event before a read, of the same time or older, counts as
// seen before that read. While no event source runs, the reads' events pass straight through,
// as they always did.
//
// The key is the table's: family, addresses, ports, process ID; the events carry no IPv6 scope
// ID, so scopes are not part of it.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "connlog/conn_events.h"
#include "kernelnet/kernel_net_decode.h"

namespace netscry {

// How long both sources are held before they are taken in time order (file time units).
inline constexpr std::uint64_t kMergeSettleTime = 3 * 10000000ull;

class ConnEventMerger {
 public:
  explicit ConnEventMerger(std::uint64_t settle = kMergeSettleTime) : settle_(settle) {}

  // The kernel event source runs (true) or not. Turning it off releases everything held.
  void SetEventsActive(bool active, ProcessIdentitySource& identities, std::vector<ConnEvent>& out);
  bool EventsActive() const { return active_; }

  // One table read's events (time: the read's), and which tables it read (bit per TableKind).
  // Without an event source they are appended to `out` at once.
  void AddRead(std::uint64_t time, std::vector<ConnEvent> events, unsigned tables_read, std::vector<ConnEvent>& out);
  // One kernel event (its time a file time); `identities` names its process now, while the
  // process may still be known. Ignored while no event source runs.
  void AddKernelEvent(const KernelNetEvent& event, ProcessIdentitySource& identities);
  // Appends the merged events of everything held that is at least the settling time older than
  // `now`, in time order.
  void Release(std::uint64_t now, ProcessIdentitySource& identities, std::vector<ConnEvent>& out);
  // The time at which something held becomes due; 0 when nothing is held.
  std::uint64_t NextDue() const;
  // Forgets everything (the log turned off).
  void Reset();

  std::size_t HeldCount() const { return held_.size(); }
  std::size_t TrackedCount() const { return pending_open_.size() + open_.size() + pending_close_.size(); }

 private:
  struct Key {
    EndpointRow row;  // state, scopes 0
    TableKind table = TableKind::Tcp;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  static Key KeyOf(TableKind table, const EndpointRow& row);

  struct Held {
    std::uint64_t time = 0;
    bool kernel = false;
    KernelNetEvent event;        // kernel
    ProcessIdentityRef process;  // kernel: named when it arrived
    std::vector<ConnEvent> read; // a read's events
    unsigned tables_read = 0;
    std::uint64_t order = 0;  // arrival
  };
  struct PendingOpen {
    std::uint64_t time = 0;
    EndpointRow row;
    ProcessIdentityRef process;
  };
  struct Open {
    std::uint64_t time = 0;  // the "打开" logged
    bool by_read = false;    // a table read has seen it
    ProcessIdentityRef process;
  };

  void TakeKernel(const Held& h, ProcessIdentitySource& identities, std::vector<ConnEvent>& out);
  void TakeRead(Held& h, ProcessIdentitySource& identities, std::vector<ConnEvent>& out);
  static ConnEvent EventOnly(ConnEventKind kind, std::uint64_t time, TableKind table, const EndpointRow& row,
                             const ProcessIdentityRef& process, ProcessIdentitySource& identities);

  std::uint64_t settle_;
  bool active_ = false;
  std::vector<Held> held_;
  std::vector<Held> due_;  // Release's, kept for its room
  std::uint64_t order_ = 0;
  std::unordered_map<Key, PendingOpen, KeyHash> pending_open_;    // a connect no read has seen yet
  std::unordered_map<Key, Open, KeyHash> open_;                   // logged "打开", not yet "关闭"
  std::unordered_map<Key, std::uint64_t, KeyHash> pending_close_;  // a disconnect of one a read saw
};

}  // namespace netscry
