/*
 * Orders texts for the list ignoring ASCII case. CompareAnsiTextNoCase folds only where the bytes
 * differ, and CompareFieldTexts compares sort keys first, then the UTF-8 bytes of texts whose key
 * lost characters.
 */
#include "connlist/text_compare.h"

#include <algorithm>

namespace netscry {

namespace {

unsigned FoldAsciiLetter(unsigned c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

}  // namespace

int CompareAnsiTextNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Past its end a text reads as 0, so "ab" sorts before "abc": 0 minus 'c' is negative.
    unsigned ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
    unsigned cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
    if (ca == cb) continue;
    ca = FoldAsciiLetter(ca);
    cb = FoldAsciiLetter(cb);
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
  }
  return 0;
}

int CompareFieldTexts(const FieldText& a, const FieldText& b) {
  if (const int by_key = CompareAnsiTextNoCase(a.SortKey(), b.SortKey()); by_key != 0) return by_key;
  // A text the code page represents ties as empty, so it precedes any lossy text with an equal
  // key.
  const std::string_view tie_a = a.SortKeyLossy() ? a.view() : std::string_view();
  const std::string_view tie_b = b.SortKeyLossy() ? b.view() : std::string_view();
  const int c = tie_a.compare(tie_b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace netscry
