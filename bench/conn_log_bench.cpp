// The connection log's cost per read: comparing a read of N endpoints with the last one when
// 1 % of them changed (half closed, as many opened, a few in a new state), and the memory one
// kept event takes.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>
#include <vector>

#include "connlog/conn_events.h"
#include "connlog/event_store.h"

namespace {

using namespace netscry;

class SharedIdentities : public ProcessIdentitySource {
 public:
  ProcessIdentityRef Identity(std::uint32_t pid) override {
    auto& slot = by_pid_[pid % 64];
    if (!slot) slot = std::make_shared<const ProcessIdentity>(ProcessIdentity{"program.exe", "C:\\Program Files\\Vendor\\program.exe"});
    return slot;
  }

 private:
  ProcessIdentityRef by_pid_[64];
};

EndpointRow RandomRow(std::mt19937& rng) {
  EndpointRow r;
  r.state = 5;
  r.local_addr = 0x0A000001;
  r.local_port = std::uint16_t(rng());
  r.remote_addr = std::uint32_t(rng());
  r.remote_port = 443;
  r.pid = std::uint32_t(100 + rng() % 200);
  return r;
}

// Two reads alternate: B is A with 1 % churn; comparing A→B then B→A measures two reads.
void BM_CompareReads(benchmark::State& state) {
  const std::size_t n = std::size_t(state.range(0));
  std::mt19937 rng(1);
  std::vector<EndpointRow> a(n);
  for (auto& r : a) r = RandomRow(rng);
  std::vector<EndpointRow> b = a;
  const std::size_t churn = n / 100;
  for (std::size_t i = 0; i < churn / 2; ++i) b[rng() % n] = RandomRow(rng);           // closed + opened
  for (std::size_t i = 0; i < churn / 2; ++i) b[rng() % n].state = 8;                  // new state
  EndpointRead ra, rb;
  ra.tables[0] = a;
  rb.tables[0] = b;
  ConnTracker tracker;
  SharedIdentities ids;
  std::vector<ConnEvent> out;
  tracker.Apply(ra, ids, out);
  std::size_t events = 0;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    tracker.Apply(flip ? ra : rb, ids, out);
    events += out.size();
    flip = !flip;
  }
  state.counters["events_per_read"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_CompareReads)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Heap bytes in use per event kept in a full store (the events' process shared, as in a real log
// where a few processes own most endpoints).
void BM_MemoryPerKeptEvent(benchmark::State& state) {
  const std::size_t n = 100000;
  std::mt19937 rng(2);
  SharedIdentities ids;
  std::vector<ConnEvent> batch(1000);
  for (auto& e : batch) {
    e.endpoint = RandomRow(rng);
    e.kind = ConnEventKind::Opened;
    e.process = ids.Identity(e.endpoint.pid);
  }
  double per_event = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    {
      ConnEventStore store(n);
      for (std::size_t i = 0; i < n / batch.size(); ++i) store.Append(batch);
      benchmark::DoNotOptimize(store.Size());
      per_event = double(mallinfo2().uordblks - before) / double(store.Size());
    }
  }
  state.counters["bytes_per_event"] = per_event;
  state.counters["sizeof_ConnEvent"] = double(sizeof(ConnEvent));
}
BENCHMARK(BM_MemoryPerKeptEvent)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
