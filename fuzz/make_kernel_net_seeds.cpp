// Writes the seed corpus of the kernel network event fuzz target: each event read, at both
// pointer sizes, and a few the decoder refuses. Run once from the repository root:
//   clang++ -std=c++20 -Isrc fuzz/make_kernel_net_seeds.cpp -o build/fuzz/make_kernel_net_seeds
//   build/fuzz/make_kernel_net_seeds fuzz/corpus
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/native/kernelnet/kernel_net_payload_builder.h"

namespace {

using namespace netscry;
using namespace netscry::testing;
using Bytes = std::vector<std::uint8_t>;

// Opens with truncation so a rerun replaces an old seed. If the directory does not exist, the open
// fails, the write does nothing, and this returns false.
bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

// The fuzz input: event ID, version, header flags, then the payload.
Bytes Input(std::uint16_t id, std::uint8_t version, std::uint16_t flags, const Bytes& payload) {
  // The ID and the flags go in low byte first, the order the fuzz target reads its first five
  // bytes back in.
  Bytes out = {std::uint8_t(id), std::uint8_t(id >> 8), version, std::uint8_t(flags), std::uint8_t(flags >> 8)};
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits with 2 on wrong usage, so that it differs from 1, which means a seed could not be
  // written.
  if (argc != 2) return 2;
  const std::string dir = std::string(argv[1]) + "/kernel_net/";
  struct Event {
    std::uint16_t id;
    const char* name;
    bool ipv6, connect_template;
  };
  // The same eight IDs the fuzz target decodes under. The template flag is true for connect and
  // accept and false for disconnect and reconnect.
  const Event events[] = {{12, "connect4", false, true},     {15, "accept4", false, true},
                          {13, "disconnect4", false, false}, {16, "reconnect4", false, false},
                          {28, "connect6", true, true},      {31, "accept6", true, true},
                          {29, "disconnect6", true, false},  {32, "reconnect6", true, false}};
  bool ok = true;
  for (const Event& e : events) {
    for (PointerSize p : {PointerSize::Bits32, PointerSize::Bits64}) {
      TcpEventFields f;
      f.pid = 4242;
      f.daddr = e.ipv6 ? Bytes{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x07} : Bytes{93, 184, 216, 34};
      f.saddr = e.ipv6 ? Bytes{0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xff, 0xfe, 0x33, 0x44, 0x55}
                       : Bytes{10, 0, 0, 5};
      f.dport = 443;
      f.sport = 49732;
      f.seqnum = 1;
      // The 32-bit ID fits in 32 bits, since the fuzz target aborts if a 32-bit event decodes to a
      // larger connection ID.
      f.connid = p == PointerSize::Bits32 ? 0x81234560u : 0xFFFFC20123456780u;
      const Bytes payload = TcpEventPayload(f, e.connect_template, p);
      const std::string suffix = p == PointerSize::Bits32 ? "_32.bin" : "_64.bin";
      ok &= Write(dir + e.name + suffix, Input(e.id, 0, HeaderFlagsOf(p), payload));
      // Only one event gets the refused seeds, all built from the 64-bit connect6 payload. ID 26
      // is not among the IDs the decoder reads.
      if (e.id == 28 && p == PointerSize::Bits64) {
        ok &= Write(dir + "connect6_version1.bin", Input(e.id, 1, HeaderFlagsOf(p), payload));
        ok &= Write(dir + "connect6_no_pointer_size.bin", Input(e.id, 0, 0x0200, payload));
        ok &= Write(dir + "send6.bin", Input(26, 0, HeaderFlagsOf(p), payload));  // not read
      }
    }
  }
  // `ok` gathers failures with `&=`, so one failed write does not stop the others.
  return ok ? 0 : 1;
}
