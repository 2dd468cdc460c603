// Decoding the kernel network provider's TCP events at a simulated 10,000 connections a second:
// one second's events, each connection a connect (seven in ten) or an accept and then a
// disconnect, a third of them IPv6, written beforehand as the provider would hand them over
// (64-bit pointers; BM_DecodeSecond32 with a 32-bit writer's). Each iteration decodes the
// whole second, as the consumer's callback would one event at a time.
//   BM_DecodeSecond64 / BM_DecodeSecond32   decoding one simulated second
//   BM_DecodeMergeSecond64                  decoding it and merging it with the second's table
//                                           read into the log (every connection shorter than a
//                                           read: 打开 and 关闭 from the events, 20,000 entries)
// Prints the least CPU time per event and per simulated second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel_net_payload_builder.h"
#include "connlog/event_merge.h"
#include "kernelnet/kernel_net_decode.h"

namespace {

using namespace netscry;
using namespace netscry::testing;

constexpr int kConnectionsPerSecond = 10000;

struct Recorded {
  KernelNetEventHeader header;
  std::vector<std::uint8_t> payload;
};

std::vector<Recorded> OneSecond(PointerSize pointer) {
  std::mt19937 rng(2727);
  std::vector<Recorded> events;
  events.reserve(2 * kConnectionsPerSecond);
  std::uint64_t time = 0x01DC000000000000u;
  for (int i = 0; i < kConnectionsPerSecond; ++i) {
    const bool ipv6 = rng() % 3 == 0;
    const bool accept = rng() % 10 >= 7;
    TcpEventFields f;
    f.pid = std::uint32_t(1000 + 4 * (rng() % 300));
    if (ipv6) {
      f.saddr = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0xff, 0xfe, 0x78, 0x9a, 0xbc};
      f.daddr = f.saddr;
      for (std::size_t b = 8; b < 16; ++b) f.daddr[b] = std::uint8_t(rng());
    } else {
      f.saddr = {192, 168, 1, 5};
      f.daddr = {std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng()), std::uint8_t(rng())};
    }
    f.sport = std::uint16_t(49152 + rng() % 16384);
    f.dport = accept ? 8080 : 443;
    f.connid = 0xFFFFC20100000000u + std::uint64_t(i) * 64;
    const std::uint16_t open_id = ipv6 ? (accept ? 31 : 28) : (accept ? 15 : 12);
    const std::uint16_t close_id = ipv6 ? 29 : 13;
    events.push_back({{open_id, 0, HeaderFlagsOf(pointer), time}, TcpEventPayload(f, true, pointer)});
    events.push_back({{close_id, 0, HeaderFlagsOf(pointer), time + 1500000}, TcpEventPayload(f, false, pointer)});
    time += 1000;  // 100 µs apart
  }
  // The disconnects interleaved with later connects, as they arrive.
  std::stable_sort(events.begin(), events.end(),
                   [](const Recorded& a, const Recorded& b) { return a.header.time < b.header.time; });
  return events;
}

void DecodeSecond(benchmark::State& state, PointerSize pointer) {
  const std::vector<Recorded> events = OneSecond(pointer);
  std::size_t decoded = 0;
  for (auto _ : state) {
    for (const Recorded& r : events) {
      const KernelNetDecoded d = DecodeKernelNetEvent(r.header, r.payload);
      decoded += d ? 1 : 0;
      benchmark::DoNotOptimize(d);
    }
  }
  if (decoded != events.size() * state.iterations()) state.SkipWithError("an event was refused");
  state.SetItemsProcessed(std::int64_t(events.size()) * state.iterations());
  state.counters["events"] = double(events.size());
}
void BM_DecodeSecond64(benchmark::State& state) { DecodeSecond(state, PointerSize::Bits64); }
void BM_DecodeSecond32(benchmark::State& state) { DecodeSecond(state, PointerSize::Bits32); }

// The processes as the last read named them: one shared identity per process ID.
class Identities : public ProcessIdentitySource {
 public:
  ProcessIdentityRef Identity(std::uint32_t pid) override {
    auto [it, added] = known_.try_emplace(pid);
    if (added) {
      char name[32];
      std::snprintf(name, sizeof name, "p%u.exe", unsigned(pid));
      it->second = std::make_shared<const ProcessIdentity>(ProcessIdentity{name, "C:\\p.exe"});
    }
    return it->second;
  }

 private:
  std::unordered_map<std::uint32_t, ProcessIdentityRef> known_;
};

void BM_DecodeMergeSecond64(benchmark::State& state) {
  const std::vector<Recorded> events = OneSecond(PointerSize::Bits64);
  const std::uint64_t first = events.front().header.time;
  const std::uint64_t second = 10000000;
  Identities ids;
  std::vector<ConnEvent> out;
  // One merger for the whole run, as the watcher keeps one: each iteration is the next second.
  ConnEventMerger merger;
  merger.SetEventsActive(true, ids, out);
  std::uint64_t offset = 0;
  std::size_t logged = 0;
  for (auto _ : state) {
    out.clear();
    for (const Recorded& r : events) {
      KernelNetDecoded d = DecodeKernelNetEvent(r.header, r.payload);
      if (!d) continue;
      d.event.time += offset;
      merger.AddKernelEvent(d.event, ids);
    }
    // A table read after the last of them (none left in it), and what has settled by then.
    const std::uint64_t read_time = first + offset + 2 * second - 1;
    merger.AddRead(read_time, {}, 0xF, out);
    merger.Release(read_time + kMergeSettleTime, ids, out);
    logged += out.size();
    benchmark::DoNotOptimize(out.data());
    offset += 2 * second;
  }
  if (logged != events.size() * state.iterations()) state.SkipWithError("not every connection logged");
  state.SetItemsProcessed(std::int64_t(events.size()) * state.iterations());
  state.counters["events"] = double(events.size());
}

// The machine is shared: each figure is the least CPU time of several repetitions.
double Least(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_DecodeSecond64)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeSecond32)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeMergeSecond64)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ComputeStatistics("min", Least)->ReportAggregatesOnly(true);

class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) cpu_us[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  std::map<std::string, double> cpu_us;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double events = 2.0 * kConnectionsPerSecond;
  std::printf("\nleast CPU time of 5 runs, %d connections a second (%.0f events):\n", kConnectionsPerSecond, events);
  for (const char* name : {"BM_DecodeSecond64", "BM_DecodeSecond32", "BM_DecodeMergeSecond64"}) {
    auto it = reporter.cpu_us.find(std::string(name) + "/repeats:5_min");
    if (it == reporter.cpu_us.end()) continue;
    std::printf("  %s: %.1f ns per event, %.3f ms per simulated second (%.3f %% of one core)\n", name,
                it->second * 1000 / events, it->second / 1000, it->second / 1e4);
  }
  benchmark::Shutdown();
  return 0;
}
