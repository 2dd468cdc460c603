// The list's filter over 50,000 rows, as typing re-applies it, for a few kinds of filter text (a
// common word, a word found nowhere, several terms with an exclusion, a Chinese term): the rule
// alone over the records, and what a keystroke costs the window: the rule applied through the
// list's model to its 50,000 rows (flags, the shown counts, focus and scroll range).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "connlist/row_filter.h"
#include "controls/tree_list.h"

namespace {

using namespace netscry;

constexpr int kRows = 50000;

// A machine's endpoints: a few hundred programs, each with its path, description and company.
const std::vector<TMyRec>& Rows() {
  static const std::vector<TMyRec> rows = [] {
    std::mt19937 rng(12345);
    std::vector<TMyRec> v;
    v.reserve(kRows);
    const char* states[] = {"\xE5\xB7\xB2\xE5\xBB\xBA\xE7\xAB\x8B", "\xE7\x9B\x91\xE5\x90\xAC",
                            "\xE7\xAD\x89\xE5\xBE\x85\xE6\x97\xB6\xE9\x97\xB4"};  // 已建立 监听 等待时间
    for (int i = 0; i < kRows; ++i) {
      const auto program = rng() % 300;
      TMyRec r;
      r.ProcessID = std::to_string(1000 + program * 4);
      r.ProcessName = "Program" + std::to_string(program) + ".exe";
      r.Protocol = i % 5 == 0 ? "UDP" : "TCP";
      r.LocalIP = "192.168." + std::to_string(rng() % 256) + "." + std::to_string(rng() % 256);
      r.LocalPort = std::to_string(rng() % 65536);
      r.RemoteIP = std::to_string(rng() % 224) + ".184.216." + std::to_string(rng() % 256);
      r.RemotePort = std::to_string(rng() % 2 ? 443 : rng() % 65536);
      r.StateText = states[rng() % 3];
      r.FilePath = "C:\\Program Files\\Vendor " + std::to_string(program % 40) + "\\Program" + std::to_string(program) +
                   "\\bin\\Program" + std::to_string(program) + ".exe";
      r.FileDesc = "Program " + std::to_string(program) + " network service host";
      r.Company = "Vendor " + std::to_string(program % 40) + " Corporation";
      v.push_back(r);
    }
    return v;
  }();
  return rows;
}

const char* const kFilters[] = {
    "program12",                               // a common word, found early in most rows
    "zzz",                                     // found nowhere: every text of every row is read
    "tcp 443 -vendor1 corporation",            // several terms and an exclusion
    "\xE5\xB7\xB2\xE5\xBB\xBA\xE7\xAB\x8B",   // 已建立
};

void BM_FilterRule(benchmark::State& state) {
  const std::vector<TMyRec>& rows = Rows();
  const char* text = kFilters[state.range(0)];
  std::size_t shown = 0;
  for (auto _ : state) {
    // Typing makes a new filter and re-applies it to every row.
    const RowFilter filter(text);
    shown = 0;
    for (const TMyRec& row : rows) shown += filter.Shows(row) ? 1 : 0;
    benchmark::DoNotOptimize(shown);
  }
  state.SetLabel(std::string("\"") + text + "\" shows " + std::to_string(shown) + " of " + std::to_string(rows.size()));
}

// The list holds the rows as the main window's does; the focused row is in the middle.
TStringTreeList& List() {
  static TStringTreeList* list = [] {
    auto* l = new TStringTreeList;
    l->SetClientSize(746, 371);
    l->SetNodeRecordType(NodeRecordTypeOf<TMyRec>());
    l->SetNodeDataSize(48);
    for (const TMyRec& row : Rows()) *l->RowRecordAs<TMyRec>(l->AppendNode()) = row;
    return l;
  }();
  return *list;
}

void BM_FilterList(benchmark::State& state) {
  TStringTreeList& list = List();
  const char* text = kFilters[state.range(0)];
  for (auto _ : state) {
    state.PauseTiming();
    list.FilterRows(nullptr);
    list.FocusNode(list.NodeAtIndex(kRows / 2));
    state.ResumeTiming();
    const RowFilter filter(text);
    FilterListRows(list, filter);
    benchmark::DoNotOptimize(list.ShownRowCount());
  }
  state.SetLabel(std::string("\"") + text + "\" shows " + std::to_string(list.ShownRowCount()) + " of " +
                 std::to_string(list.RowCount()));
}

BENCHMARK(BM_FilterRule)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterList)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
