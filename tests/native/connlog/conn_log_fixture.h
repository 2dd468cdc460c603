/*
 * Builders for endpoint rows, a test clock in file-time units, and an identity source backed by a
 * map, shared by the connection-log tests. Tcp, Udp and Tcp6 fill only the fields their kind uses
 * and leave the others at the row's defaults. MapIdentities counts every question, so tests can
 * check both the names they get and how often names are asked for.
 */
#pragma once
// Small builders for endpoint rows and reads, and an identity source that names processes from
// a map and counts its questions.
#include <map>
#include <string>

#include "connlog/conn_events.h"

namespace netscry::testing_connlog {

// Most significant octet first: Ip(10,0,0,1) is 0x0A000001.
constexpr std::uint32_t Ip(int a, int b, int c, int d) {
  return (std::uint32_t(a) << 24) | (std::uint32_t(b) << 16) | (std::uint32_t(c) << 8) | std::uint32_t(d);
}

inline EndpointRow Tcp(std::uint32_t local, std::uint16_t lport, std::uint32_t remote, std::uint16_t rport,
                       std::uint32_t pid, std::uint32_t state = 5) {
  EndpointRow r;
  r.state = state;
  r.local_addr = local;
  r.local_port = lport;
  r.remote_addr = remote;
  r.remote_port = rport;
  r.pid = pid;
  return r;
}

// State and remote fields stay at their defaults.
inline EndpointRow Udp(std::uint32_t local, std::uint16_t lport, std::uint32_t pid) {
  EndpointRow r;
  r.local_addr = local;
  r.local_port = lport;
  r.pid = pid;
  return r;
}

// The tests vary single fields of this fixed shape.
inline EndpointRow Tcp6(std::uint8_t last_local_byte, std::uint16_t lport, std::uint16_t rport, std::uint32_t pid,
                        std::uint32_t state = 5) {
  EndpointRow r;
  r.ipv6 = true;
  r.state = state;
  r.local_addr6[15] = last_local_byte;
  r.local_port = lport;
  r.remote_addr6[0] = 0x20;
  r.remote_addr6[1] = 0x01;
  r.remote_addr6[15] = 9;
  r.remote_port = rport;
  r.pid = pid;
  return r;
}

// One second of file time.
constexpr std::uint64_t kSecond = 10000000;
// 2026-03-04 05:06:07.089 UTC as a file time.
constexpr std::uint64_t kT0 = (13417074367ull * 1000 + 89) * 10000;

class MapIdentities : public ProcessIdentitySource {
 public:
  std::map<std::uint32_t, ProcessIdentity> known;
  int questions = 0;
  ProcessIdentityRef Identity(std::uint32_t pid) override {
    ++questions;
    auto it = known.find(pid);
    // An unknown pid gets an empty identity, not null, and shows as a blank name.
    if (it == known.end()) return std::make_shared<const ProcessIdentity>();
    return std::make_shared<const ProcessIdentity>(it->second);
  }
};

}  // namespace netscry::testing_connlog
