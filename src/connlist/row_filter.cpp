#include "connlist/row_filter.h"

namespace netscry {
namespace {

inline unsigned char FoldByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

RowFilter::RowFilter(std::string_view text, const LeadBytes& lead) : lead_(lead) {
  for (unsigned b = 0; b < 256 && !double_byte_; ++b) double_byte_ = lead_.IsLead(static_cast<unsigned char>(b));
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view term = text.substr(0, space);
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (term.empty()) continue;
    if (term[0] == '-') {
      if (term.size() > 1) exclude_.push_back(Fold(term.substr(1)));
    } else {
      include_.push_back(Fold(term));
    }
  }
}

std::string RowFilter::Fold(std::string_view term) const {
  std::string folded(term);
  for (std::size_t i = 0; i < folded.size();) {
    const std::size_t n = double_byte_ ? AnsiCharLength(folded, i, lead_) : 1;
    if (n == 1) folded[i] = static_cast<char>(FoldByte(static_cast<unsigned char>(folded[i])));
    i += n;
  }
  return folded;
}

bool RowFilter::Contains(std::string_view text, std::string_view term) const {
  if (term.empty()) return true;
  if (term.size() > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* p = reinterpret_cast<const unsigned char*>(term.data());
  const std::size_t n = text.size(), m = term.size();
  if (!double_byte_) {
    // Every byte is a character of its own (UTF-8 continuation bytes are never ASCII).
    const unsigned char first = p[0];
    for (std::size_t i = 0; i + m <= n; ++i) {
      if (FoldByte(t[i]) != first) continue;
      std::size_t j = 1;
      while (j < m && FoldByte(t[i + j]) == p[j]) ++j;
      if (j == m) return true;
    }
    return false;
  }
  // By characters: a match starts at a character and covers whole characters of both. The
  // first byte, compared as the start of a character, rules out most places cheaply.
  for (std::size_t i = 0, length = 1; i + m <= n; i += length) {
    length = lead_.IsLead(t[i]) && i + 1 < n ? 2 : 1;
    if ((length == 1 ? FoldByte(t[i]) : t[i]) != p[0]) continue;
    std::size_t a = i, b = 0;
    while (b < m && a < n) {
      const std::size_t la = AnsiCharLength(text, a, lead_), lb = AnsiCharLength(term, b, lead_);
      if (la != lb) break;
      if (la == 1 ? FoldByte(t[a]) != p[b] : (t[a] != p[b] || t[a + 1] != p[b + 1])) break;
      a += la;
      b += lb;
    }
    if (b == m) return true;
  }
  return false;
}

bool RowFilter::AnyFieldContains(const TMyRec& row, std::string_view term) const {
  for (FieldText TMyRec::*field : kFilterFields) {
    if (Contains((row.*field).view(), term)) return true;
  }
  return false;
}

bool RowFilter::Shows(const TMyRec& row) const {
  for (const std::string& term : include_) {
    if (!AnyFieldContains(row, term)) return false;
  }
  for (const std::string& term : exclude_) {
    if (AnyFieldContains(row, term)) return false;
  }
  return true;
}

}  // namespace netscry
