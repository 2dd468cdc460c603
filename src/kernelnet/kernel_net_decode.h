#pragma once
// Decoding the TCP connection events of the system's kernel network provider
// ("Microsoft-Windows-Kernel-Network", {7DD42A49-5329-4832-8DFD-43D979153A88}) from their
// payloads: the events that tell a connection began or ended, so that one opened and closed
// between two reads of the endpoint tables is still seen.
//
// Only these events, each at version 0, are read; every other event ID and every other version
// is refused, since a template we have not seen may order or size its fields differently.
//
//   ID  what                version  template
//   12  TCPv4 connect       0        connect/accept, IPv4
//   15  TCPv4 accept        0        connect/accept, IPv4
//   13  TCPv4 disconnect    0        disconnect/reconnect, IPv4
//   16  TCPv4 reconnect     0        disconnect/reconnect, IPv4
//   28  TCPv6 connect       0        connect/accept, IPv6
//   31  TCPv6 accept        0        connect/accept, IPv6
//   29  TCPv6 disconnect    0        disconnect/reconnect, IPv6
//   32  TCPv6 reconnect     0        disconnect/reconnect, IPv6
//
// The templates, in payload order, packed (no padding between fields). A is the address size
// (4 for IPv4, 16 for IPv6), P the event's pointer size (4 or 8, from its header).
//
//   field        type                 connect/accept        disconnect/reconnect
//   PID          UInt32               0                     0
//   size         UInt32               4                     4
//   daddr        IPv4 / IPv6          8                     8
//   saddr        IPv4 / IPv6          8+A                   8+A
//   dport        UInt16, network      8+2A                  8+2A
//   sport        UInt16, network      10+2A                 10+2A
//   mss          UInt16               12+2A                 -
//   sackopt      UInt16               14+2A                 -
//   tsopt        UInt16               16+2A                 -
//   wsopt        UInt16               18+2A                 -
//   rcvwin       UInt32               20+2A                 -
//   rcvwinscale  Int16                24+2A                 -
//   sndwinscale  Int16                26+2A                 -
//   seqnum       UInt32               28+2A                 12+2A
//   connid       Pointer              32+2A                 16+2A
//   whole                             32+2A+P               16+2A+P
//
//   bytes        IPv4 P=4  IPv4 P=8  IPv6 P=4  IPv6 P=8
//   connect      44        48        68        72
//   disconnect   28        32        52        56
//
// saddr/sport are this machine's end and daddr/dport the other one, whichever side opened the
// connection. Addresses are in network order, as the bytes a.b.c.d; ports are 16-bit values in
// network order (the "Port" output type). The payload's PID is the process the connection
// belongs to; the event header's process ID is whoever was running when the event was written
// (often the system) and is never used.
//
// These layouts come from the provider's published templates and the kernel logger's documented
// TCP/IP event classes alone: no event of this provider has been seen on these machines.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "snapshot/table_decode.h"

namespace netscry {

// The event header's flags that give the size of the writer's pointers (EVENT_HEADER_FLAG_32_BIT_HEADER
// and EVENT_HEADER_FLAG_64_BIT_HEADER), and the one that marks a payload as a bare string
// (EVENT_HEADER_FLAG_STRING_ONLY).
constexpr std::uint16_t kEventHeaderFlagStringOnly = 0x0004;
constexpr std::uint16_t kEventHeaderFlag32BitHeader = 0x0020;
constexpr std::uint16_t kEventHeaderFlag64BitHeader = 0x0040;

enum class PointerSize : std::uint8_t { Bits32 = 4, Bits64 = 8 };

// The pointer size the header flags give; nullopt when they give none or both.
std::optional<PointerSize> PointerSizeOfHeaderFlags(std::uint16_t flags);

// What the decoder needs of the event header, as the consumer's callback receives it.
struct KernelNetEventHeader {
  std::uint16_t id = 0;
  std::uint8_t version = 0;
  std::uint16_t flags = 0;  // the header's flags: the pointer size comes from them
  std::uint64_t time = 0;   // the header's time stamp, in whatever clock the session runs
};

enum class KernelNetKind : std::uint8_t { Connect, Accept, Disconnect, Reconnect };

struct KernelNetEvent {
  KernelNetKind kind = KernelNetKind::Connect;
  // TableKind::Tcp or TableKind::Tcp6: the family, named as the endpoint tables are.
  TableKind table = TableKind::Tcp;
  // The connection as a row of that table would hold it: addresses and ports in the rows'
  // representation, the payload's process ID; state and scope IDs 0 (the events carry neither).
  EndpointRow endpoint;
  std::uint64_t time = 0;            // the header's, passed through
  std::uint64_t connection_id = 0;   // connid, widened from the event's pointer size
};

enum class KernelNetStatus : std::uint8_t {
  Decoded,
  UnknownEvent,    // an event ID this decoder does not read
  UnknownVersion,  // a read event ID at a version whose template is not known here
  NoPointerSize,   // the header gives no pointer size, or both
  NotStructured,   // the payload is a bare string
  WrongLength,     // the payload is not exactly the template's size
};

struct KernelNetDecoded {
  KernelNetStatus status = KernelNetStatus::UnknownEvent;
  KernelNetEvent event;  // meaningful only when Decoded
  explicit operator bool() const { return status == KernelNetStatus::Decoded; }
};

// The payload size of a read event at a version and pointer size; nullopt for an event or
// version not read. The session code can hold it against the template the platform describes.
std::optional<std::size_t> KernelNetPayloadSize(std::uint16_t id, std::uint8_t version, PointerSize pointer);

KernelNetDecoded DecodeKernelNetEvent(const KernelNetEventHeader& header, std::span<const std::uint8_t> payload);

}  // namespace netscry
