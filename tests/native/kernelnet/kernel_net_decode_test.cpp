#include "kernelnet/kernel_net_decode.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kernel_net_payload_builder.h"

namespace netscry {
namespace {

using testing::HeaderFlagsOf;
using testing::TcpEventFields;
using testing::TcpEventPayload;

struct EventCase {
  std::uint16_t id;
  KernelNetKind kind;
  bool ipv6;
  bool connect_template;
  std::size_t bytes32, bytes64;  // the template's size at each pointer size
};

constexpr EventCase kEvents[] = {
    {12, KernelNetKind::Connect, false, true, 44, 48},     {15, KernelNetKind::Accept, false, true, 44, 48},
    {13, KernelNetKind::Disconnect, false, false, 28, 32}, {16, KernelNetKind::Reconnect, false, false, 28, 32},
    {28, KernelNetKind::Connect, true, true, 68, 72},      {31, KernelNetKind::Accept, true, true, 68, 72},
    {29, KernelNetKind::Disconnect, true, false, 52, 56},  {32, KernelNetKind::Reconnect, true, false, 52, 56},
};
constexpr PointerSize kPointerSizes[] = {PointerSize::Bits32, PointerSize::Bits64};

std::string Name(const EventCase& c, PointerSize p) {
  return "event " + std::to_string(c.id) + (p == PointerSize::Bits32 ? ", 32-bit" : ", 64-bit");
}

// Every field distinct and asymmetric, so that a swapped pair, a byte-swapped value, an
// off-by-two offset or a sign extension shows: PID above 2^31, ports whose bytes differ, TCP
// options and seqnum that are not the connection ID, a connection ID with its top bit set.
TcpEventFields Fields(const EventCase& c, PointerSize p) {
  TcpEventFields f;
  f.pid = 0x80001234u;
  f.size = 0x00000555u;
  if (c.ipv6) {
    f.daddr = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x07};
    f.saddr = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55};
  } else {
    f.daddr = {203, 0, 113, 7};
    f.saddr = {192, 168, 1, 20};
  }
  f.dport = 443;
  f.sport = 50001;
  f.mss = 0xAAAA;
  f.sackopt = 0xBBBB;
  f.tsopt = 0xCCCC;
  f.wsopt = 0xDDDD;
  f.rcvwin = 0xEEEEEEEE;
  f.rcvwinscale = 0x9999;
  f.sndwinscale = 0x7777;
  f.seqnum = 0x66666666;
  f.connid = p == PointerSize::Bits32 ? 0xF1E2D3C4u : 0x8877665544332211u;
  return f;
}

EndpointRow Expected(const EventCase& c) {
  EndpointRow r;
  r.pid = 0x80001234u;
  r.ipv6 = c.ipv6;
  if (c.ipv6) {
    r.remote_addr6 = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x12, 0x07};
    r.local_addr6 = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55};
  } else {
    r.remote_addr = 0xCB007107u;  // 203.0.113.7
    r.local_addr = 0xC0A80114u;   // 192.168.1.20
  }
  r.remote_port = 443;
  r.local_port = 50001;
  return r;
}

KernelNetEventHeader Header(std::uint16_t id, PointerSize p, std::uint8_t version = 0) {
  return {id, version, HeaderFlagsOf(p), 0x01DC0A1B2C3D4E5Fu};
}

TEST(KernelNetDecode, EveryReadEventAtBothPointerSizes) {
  for (const EventCase& c : kEvents) {
    for (PointerSize p : kPointerSizes) {
      SCOPED_TRACE(Name(c, p));
      const std::vector<std::uint8_t> payload = TcpEventPayload(Fields(c, p), c.connect_template, p);
      // The builder's field list and the published sizes agree, and so does the decoder.
      const std::size_t bytes = p == PointerSize::Bits32 ? c.bytes32 : c.bytes64;
      EXPECT_EQ(payload.size(), bytes);
      EXPECT_EQ(KernelNetPayloadSize(c.id, 0, p), std::optional<std::size_t>(bytes));

      const KernelNetDecoded d = DecodeKernelNetEvent(Header(c.id, p), payload);
      ASSERT_EQ(d.status, KernelNetStatus::Decoded);
      EXPECT_EQ(d.event.kind, c.kind);
      EXPECT_EQ(d.event.table, c.ipv6 ? TableKind::Tcp6 : TableKind::Tcp);
      EXPECT_EQ(d.event.endpoint, Expected(c));
      EXPECT_EQ(d.event.time, 0x01DC0A1B2C3D4E5Fu);
      EXPECT_EQ(d.event.connection_id, p == PointerSize::Bits32 ? 0xF1E2D3C4u : 0x8877665544332211u);
      // As the rows show them: this machine's end is the source, the other end the destination.
      if (c.ipv6) {
        EXPECT_EQ(Ipv6AddressText(d.event.endpoint.local_addr6), "fe80::211:22ff:fe33:4455");
        EXPECT_EQ(Ipv6AddressText(d.event.endpoint.remote_addr6), "2001:db8::1207");
      } else {
        EXPECT_EQ(DottedAddress(d.event.endpoint.local_addr), "192.168.1.20");
        EXPECT_EQ(DottedAddress(d.event.endpoint.remote_addr), "203.0.113.7");
      }
    }
  }
}

// Each payload is copied into a block of exactly its length, so that a read past it is a
// sanitizer report and not a quiet look at the bytes that followed.
TEST(KernelNetDecode, EveryOtherLengthIsRefused) {
  for (const EventCase& c : kEvents) {
    for (PointerSize p : kPointerSizes) {
      SCOPED_TRACE(Name(c, p));
      std::vector<std::uint8_t> full = TcpEventPayload(Fields(c, p), c.connect_template, p);
      for (std::size_t cut = 0; cut < full.size(); ++cut) {
        const std::vector<std::uint8_t> shorter(full.begin(), full.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(DecodeKernelNetEvent(Header(c.id, p), shorter).status, KernelNetStatus::WrongLength) << cut;
      }
      for (std::size_t extra : {1u, 2u, 4u, 8u}) {
        std::vector<std::uint8_t> longer = full;
        longer.resize(full.size() + extra, 0);
        EXPECT_EQ(DecodeKernelNetEvent(Header(c.id, p), longer).status, KernelNetStatus::WrongLength) << extra;
      }
    }
  }
}

// A 32-bit writer's payload is four bytes shorter: read with the other pointer size it is not
// an event with a shifted field, it is refused.
TEST(KernelNetDecode, PayloadOfTheOtherPointerSizeIsRefused) {
  for (const EventCase& c : kEvents) {
    SCOPED_TRACE(c.id);
    const auto p32 = TcpEventPayload(Fields(c, PointerSize::Bits32), c.connect_template, PointerSize::Bits32);
    const auto p64 = TcpEventPayload(Fields(c, PointerSize::Bits64), c.connect_template, PointerSize::Bits64);
    EXPECT_EQ(DecodeKernelNetEvent(Header(c.id, PointerSize::Bits64), p32).status, KernelNetStatus::WrongLength);
    EXPECT_EQ(DecodeKernelNetEvent(Header(c.id, PointerSize::Bits32), p64).status, KernelNetStatus::WrongLength);
  }
}

// The provider's other events (send, receive, retransmit, copy, failure, UDP) and IDs it does
// not have are refused whatever their payload, even one the size of a read template.
TEST(KernelNetDecode, UnknownEventsAndVersionsAreRefused) {
  const EventCase& connect4 = kEvents[0];
  const auto any = TcpEventPayload(Fields(connect4, PointerSize::Bits64), true, PointerSize::Bits64);
  for (std::uint16_t id : std::initializer_list<std::uint16_t>{0, 1, 10, 11, 14, 17, 18, 26, 27, 30, 33, 34, 42, 43, 49,
                                                                  58, 59, 0x100C, 0xFFFF}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(DecodeKernelNetEvent(Header(id, PointerSize::Bits64), any).status, KernelNetStatus::UnknownEvent);
    EXPECT_EQ(DecodeKernelNetEvent(Header(id, PointerSize::Bits32), {}).status, KernelNetStatus::UnknownEvent);
    EXPECT_FALSE(KernelNetPayloadSize(id, 0, PointerSize::Bits64));
  }
  for (const EventCase& c : kEvents) {
    const auto payload = TcpEventPayload(Fields(c, PointerSize::Bits64), c.connect_template, PointerSize::Bits64);
    for (std::uint8_t version : std::initializer_list<std::uint8_t>{1, 2, 3, 255}) {
      SCOPED_TRACE(Name(c, PointerSize::Bits64) + ", version " + std::to_string(version));
      EXPECT_EQ(DecodeKernelNetEvent(Header(c.id, PointerSize::Bits64, version), payload).status,
                KernelNetStatus::UnknownVersion);
      EXPECT_FALSE(KernelNetPayloadSize(c.id, version, PointerSize::Bits64));
    }
  }
}

TEST(KernelNetDecode, PointerSizeComesFromTheHeaderFlags) {
  struct FlagsCase {
    std::uint16_t flags;
    std::optional<PointerSize> pointer;
  };
  const FlagsCase cases[] = {
      {0x0020, PointerSize::Bits32}, {0x0040, PointerSize::Bits64},
      {0x0220, PointerSize::Bits32},  // with the processor-index flag
      {0x0141, PointerSize::Bits64},  // with the classic-header and extended-info flags
      {0x0000, std::nullopt},         {0x0060, std::nullopt},
      {0xFF9F, std::nullopt},  // every other flag, neither size
  };
  for (const FlagsCase& c : cases) EXPECT_EQ(PointerSizeOfHeaderFlags(c.flags), c.pointer) << c.flags;

  const EventCase& connect6 = kEvents[4];
  const auto payload = TcpEventPayload(Fields(connect6, PointerSize::Bits64), true, PointerSize::Bits64);
  for (std::uint16_t flags : std::initializer_list<std::uint16_t>{0x0000, 0x0060}) {
    EXPECT_EQ(DecodeKernelNetEvent({28, 0, flags, 0}, payload).status, KernelNetStatus::NoPointerSize) << flags;
  }
  EXPECT_EQ(DecodeKernelNetEvent({28, 0, std::uint16_t(0x0040 | kEventHeaderFlagStringOnly), 0}, payload).status,
            KernelNetStatus::NotStructured);
  // Flags that say nothing of the layout change nothing.
  EXPECT_EQ(DecodeKernelNetEvent({28, 0, 0x0241, 0}, payload).status, KernelNetStatus::Decoded);
}

}  // namespace
}  // namespace netscry
