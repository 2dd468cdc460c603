#pragma once
// Builds kernel network event payloads field by field, in template order, the way the provider
// writes them: integers little-endian, addresses as their bytes, ports high byte first, the
// connection ID as wide as the event's pointers. Shared by the tests, the fuzz seed generator
// and the bench.
#include <cstdint>
#include <vector>

#include "kernelnet/kernel_net_decode.h"

namespace netscry::testing {

class KernelNetPayload {
 public:
  KernelNetPayload& U16(std::uint16_t v) { return Little(v, 2); }
  KernelNetPayload& U32(std::uint32_t v) { return Little(v, 4); }
  KernelNetPayload& Bytes(const std::vector<std::uint8_t>& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  KernelNetPayload& Port(std::uint16_t port) {
    bytes_.push_back(std::uint8_t(port >> 8));
    bytes_.push_back(std::uint8_t(port));
    return *this;
  }
  KernelNetPayload& Pointer(std::uint64_t v, PointerSize size) { return Little(v, int(size)); }
  const std::vector<std::uint8_t>& Get() const { return bytes_; }

 private:
  KernelNetPayload& Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) bytes_.push_back(std::uint8_t(v >> (8 * i)));
    return *this;
  }
  std::vector<std::uint8_t> bytes_;
};

// Every field of the two TCP templates; addresses as their bytes in memory (4 or 16).
struct TcpEventFields {
  std::uint32_t pid = 0;
  std::uint32_t size = 0;
  std::vector<std::uint8_t> daddr, saddr;
  std::uint16_t dport = 0, sport = 0;
  // Only in the connect/accept template.
  std::uint16_t mss = 1460, sackopt = 1, tsopt = 0, wsopt = 1;
  std::uint32_t rcvwin = 65535;
  std::uint16_t rcvwinscale = 8, sndwinscale = 8;
  std::uint32_t seqnum = 0;
  std::uint64_t connid = 0;
};

// The payload of a connect/accept event (connect_template) or of a disconnect/reconnect one.
inline std::vector<std::uint8_t> TcpEventPayload(const TcpEventFields& f, bool connect_template, PointerSize pointer) {
  KernelNetPayload b;
  b.U32(f.pid).U32(f.size).Bytes(f.daddr).Bytes(f.saddr).Port(f.dport).Port(f.sport);
  if (connect_template)
    b.U16(f.mss).U16(f.sackopt).U16(f.tsopt).U16(f.wsopt).U32(f.rcvwin).U16(f.rcvwinscale).U16(f.sndwinscale);
  b.U32(f.seqnum).Pointer(f.connid, pointer);
  return b.Get();
}

inline std::uint16_t HeaderFlagsOf(PointerSize pointer) {
  return pointer == PointerSize::Bits32 ? kEventHeaderFlag32BitHeader : kEventHeaderFlag64BitHeader;
}

}  // namespace netscry::testing
