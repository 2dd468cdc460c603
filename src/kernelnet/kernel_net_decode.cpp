#include "kernelnet/kernel_net_decode.h"

#include <algorithm>

namespace netscry {
namespace {

struct EventLayout {
  std::uint16_t id;
  KernelNetKind kind;
  bool ipv6;
  bool connect_template;  // connect/accept (with the TCP options) rather than disconnect/reconnect
};

// The events read, all at version 0 (the table in the header).
constexpr EventLayout kLayouts[] = {
    {12, KernelNetKind::Connect, false, true},     {15, KernelNetKind::Accept, false, true},
    {13, KernelNetKind::Disconnect, false, false}, {16, KernelNetKind::Reconnect, false, false},
    {28, KernelNetKind::Connect, true, true},      {31, KernelNetKind::Accept, true, true},
    {29, KernelNetKind::Disconnect, true, false},  {32, KernelNetKind::Reconnect, true, false},
};
constexpr std::uint8_t kVersion = 0;

const EventLayout* LayoutOf(std::uint16_t id) {
  for (const EventLayout& l : kLayouts)
    if (l.id == id) return &l;
  return nullptr;
}

constexpr std::size_t AddressBytes(const EventLayout& l) { return l.ipv6 ? 16 : 4; }
// Where seqnum ends and connid begins: PID, size, two addresses, two ports, then the TCP
// options of the connect template (4 x UInt16, UInt32, 2 x Int16), then seqnum.
constexpr std::size_t ConnIdOffset(const EventLayout& l) {
  return 4 + 4 + 2 * AddressBytes(l) + 2 + 2 + (l.connect_template ? 4 * 2 + 4 + 2 * 2 : 0) + 4;
}
constexpr std::size_t PayloadBytes(const EventLayout& l, PointerSize pointer) {
  return ConnIdOffset(l) + std::size_t(pointer);
}

// Integer fields are in the machine's (little-endian) order.
std::uint32_t LittleEndian32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint64_t LittleEndian(const std::uint8_t* p, std::size_t bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
  return v;
}
// Addresses and ports are in network order: high byte first.
std::uint32_t NetworkAddress(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
std::uint16_t NetworkPort(const std::uint8_t* p) { return std::uint16_t((unsigned(p[0]) << 8) | unsigned(p[1])); }

}  // namespace

std::optional<PointerSize> PointerSizeOfHeaderFlags(std::uint16_t flags) {
  const bool is32 = (flags & kEventHeaderFlag32BitHeader) != 0;
  const bool is64 = (flags & kEventHeaderFlag64BitHeader) != 0;
  if (is32 == is64) return std::nullopt;
  return is32 ? PointerSize::Bits32 : PointerSize::Bits64;
}

std::optional<std::size_t> KernelNetPayloadSize(std::uint16_t id, std::uint8_t version, PointerSize pointer) {
  const EventLayout* layout = LayoutOf(id);
  if (!layout || version != kVersion) return std::nullopt;
  return PayloadBytes(*layout, pointer);
}

KernelNetDecoded DecodeKernelNetEvent(const KernelNetEventHeader& header, std::span<const std::uint8_t> payload) {
  KernelNetDecoded out;
  const EventLayout* layout = LayoutOf(header.id);
  if (!layout) {
    out.status = KernelNetStatus::UnknownEvent;
    return out;
  }
  if (header.version != kVersion) {
    out.status = KernelNetStatus::UnknownVersion;
    return out;
  }
  const std::optional<PointerSize> pointer = PointerSizeOfHeaderFlags(header.flags);
  if (!pointer) {
    out.status = KernelNetStatus::NoPointerSize;
    return out;
  }
  if (header.flags & kEventHeaderFlagStringOnly) {
    out.status = KernelNetStatus::NotStructured;
    return out;
  }
  // Exactly the template's size: a longer payload is another layout as much as a shorter one.
  if (payload.size() != PayloadBytes(*layout, *pointer)) {
    out.status = KernelNetStatus::WrongLength;
    return out;
  }

  const std::uint8_t* p = payload.data();
  const std::size_t a = AddressBytes(*layout);
  KernelNetEvent& e = out.event;
  e.kind = layout->kind;
  e.table = layout->ipv6 ? TableKind::Tcp6 : TableKind::Tcp;
  e.time = header.time;
  EndpointRow& row = e.endpoint;
  row.pid = LittleEndian32(p);
  const std::uint8_t* daddr = p + 8;
  const std::uint8_t* saddr = daddr + a;
  const std::uint8_t* ports = saddr + a;
  row.ipv6 = layout->ipv6;
  if (layout->ipv6) {
    std::copy(daddr, daddr + 16, row.remote_addr6.begin());
    std::copy(saddr, saddr + 16, row.local_addr6.begin());
  } else {
    row.remote_addr = NetworkAddress(daddr);
    row.local_addr = NetworkAddress(saddr);
  }
  row.remote_port = NetworkPort(ports);
  row.local_port = NetworkPort(ports + 2);
  e.connection_id = LittleEndian(p + ConnIdOffset(*layout), std::size_t(*pointer));
  out.status = KernelNetStatus::Decoded;
  return out;
}

}  // namespace netscry
