#pragma once
// What changed between two reads of the endpoint tables. An endpoint is known by the key the
// list's merge matches rows on (protocol and family, addresses, ports, owning process ID); the
// TCP state is what it is in, not who it is. Each read yields "打开" for an endpoint that was not
// there, "关闭" for one that is gone (with how long it was seen) and "状态" for a new TCP state;
// the first read after a start or a reset is the baseline, its endpoints "现有".
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "snapshot/table_decode.h"

namespace netscry {

enum class ConnEventKind : std::uint8_t { Existing, Opened, Closed, StateChanged };

// "现有", "打开", "关闭", "状态".
const char* ConnEventName(ConnEventKind kind);

// The process an endpoint belonged to when it was seen: kept with the endpoint, since the
// process may be gone (and its ID reused) by the time the endpoint closes.
struct ProcessIdentity {
  std::string name;
  std::string path;
};
using ProcessIdentityRef = std::shared_ptr<const ProcessIdentity>;

// Who saw the event: the table reads, the kernel's connection events only, or both (one entry
// stamped with the event's time).
enum class ConnEventSource : std::uint8_t { Tables, Events, Both };

// "连接表", "事件", "事件+连接表".
const char* ConnEventSourceName(ConnEventSource source);

struct ConnEvent {
  std::uint64_t time = 0;  // file time (100 ns since 1601, UTC) of the read that saw it
  std::uint64_t duration_ms = 0;  // "关闭": first to last sight; else 0
  EndpointRow endpoint;  // for "状态" with the new state
  TableKind table = TableKind::Tcp;
  ConnEventKind kind = ConnEventKind::Existing;
  ConnEventSource source = ConnEventSource::Tables;
  ProcessIdentityRef process;  // never null once recorded
};

// One read of the four tables, indexed by TableKind; nullopt where the table could not be read.
struct EndpointRead {
  std::uint64_t time = 0;  // file time, taken just before the tables
  std::array<std::optional<std::vector<EndpointRow>>, 4> tables;
};

// The process of a process ID as the read that found the endpoint tells it.
class ProcessIdentitySource {
 public:
  virtual ~ProcessIdentitySource() = default;
  virtual ProcessIdentityRef Identity(std::uint32_t pid) = 0;
};

class ConnTracker {
 public:
  // Compares the read with the endpoints known and appends its events to `out`, in table order
  // (TCP, TCPv6, UDP, UDPv6): per table the opened and changed in the read's row order, then the
  // closed. A table that could not be read yields nothing and its endpoints stay as they were
  // seen last, so a passing failure neither closes nor reopens them.
  void Apply(const EndpointRead& read, ProcessIdentitySource& identities, std::vector<ConnEvent>& out);
  // Forgets every endpoint: the next read is a baseline again (the log turned back on).
  void Reset();
  std::size_t KnownCount() const;

 private:
  // Two endpoints with one key (the platform can list a socket twice) are told apart by their
  // rank among the rows of that key in the read.
  struct Key {
    EndpointRow row;  // state 0
    std::uint32_t rank = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  struct Seen {
    std::uint64_t first = 0, last = 0;
    std::uint64_t generation = 0;
    std::uint32_t state = 0;
    ProcessIdentityRef process;
  };
  using Table = std::unordered_map<Key, Seen, KeyHash>;

  void ApplyTable(TableKind kind, const std::vector<EndpointRow>& rows, std::uint64_t time, bool baseline,
                  ProcessIdentitySource& identities, std::vector<ConnEvent>& out);

  std::array<Table, 4> known_;
  std::array<bool, 4> seen_once_{};  // a table's first successful read is its baseline
  std::uint64_t generation_ = 0;
};

// Milliseconds between two file times (0 when the second is not later).
std::uint64_t MillisecondsBetween(std::uint64_t from, std::uint64_t to);

}  // namespace netscry
