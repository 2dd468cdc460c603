// libFuzzer target: decoding kernel network event payloads. The input's first five bytes are
// the header (event ID, little-endian; version; flags, little-endian), the rest the payload.
// The payload is decoded under that header and, so that every template is reached whatever the
// header bytes, under each event ID read at version 0 with each pointer size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "kernelnet/kernel_net_decode.h"

namespace {

using namespace netscry;

constexpr std::uint16_t kReadIds[] = {12, 13, 15, 16, 28, 29, 31, 32};
constexpr std::uint64_t kTime = 0x0123456789ABCDEFu;

std::uint32_t Little32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void Check(const KernelNetEventHeader& header, std::span<const std::uint8_t> payload) {
  const KernelNetDecoded d = DecodeKernelNetEvent(header, payload);
  const std::optional<PointerSize> pointer = PointerSizeOfHeaderFlags(header.flags);
  const std::optional<std::size_t> expected =
      pointer ? KernelNetPayloadSize(header.id, header.version, *pointer) : std::nullopt;
  if (!d) {
    // Refused only for a reason that holds.
    if (d.status == KernelNetStatus::WrongLength && (!expected || *expected == payload.size())) std::abort();
    if (d.status == KernelNetStatus::UnknownEvent && KernelNetPayloadSize(header.id, 0, PointerSize::Bits64)) std::abort();
    return;
  }
  if (!expected || *expected != payload.size()) std::abort();
  if ((header.flags & kEventHeaderFlagStringOnly) != 0) std::abort();
  const KernelNetEvent& e = d.event;
  if (e.time != header.time || e.endpoint.pid != Little32(payload.data())) std::abort();
  if (e.endpoint.ipv6 != (e.table == TableKind::Tcp6) || !IsTcpKind(e.table)) std::abort();
  if (e.endpoint.state != 0 || e.endpoint.local_scope != 0 || e.endpoint.remote_scope != 0) std::abort();
  if (*pointer == PointerSize::Bits32 && e.connection_id > 0xFFFFFFFFu) std::abort();
  if (e.endpoint.ipv6 ? (e.endpoint.local_addr != 0 || e.endpoint.remote_addr != 0)
                      : (e.endpoint.local_addr6 != Ipv6Address{} || e.endpoint.remote_addr6 != Ipv6Address{}))
    std::abort();
  // Every shorter payload, in a block of exactly its length (a read past it is a sanitizer
  // report), is refused.
  for (std::size_t cut = 0; cut < payload.size(); ++cut) {
    const std::vector<std::uint8_t> shorter(payload.begin(), payload.begin() + std::ptrdiff_t(cut));
    if (DecodeKernelNetEvent(header, shorter).status != KernelNetStatus::WrongLength) std::abort();
  }
  // The same bytes from a writer of the other pointer size are not this event.
  KernelNetEventHeader other = header;
  other.flags ^= kEventHeaderFlag32BitHeader | kEventHeaderFlag64BitHeader;
  if (DecodeKernelNetEvent(other, payload).status != KernelNetStatus::WrongLength) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  KernelNetEventHeader header;
  header.id = std::uint16_t(data[0] | (data[1] << 8));
  header.version = data[2];
  header.flags = std::uint16_t(data[3] | (data[4] << 8));
  header.time = kTime;
  // The payload in a block of its own exact length.
  const std::vector<std::uint8_t> payload(data + 5, data + size);
  Check(header, payload);
  for (std::uint16_t id : kReadIds) {
    for (std::uint16_t flags : {kEventHeaderFlag32BitHeader, kEventHeaderFlag64BitHeader}) {
      Check({id, 0, flags, kTime}, payload);
    }
  }
  return 0;
}
