/*
 * Splits a filter text at spaces into terms to require and terms to exclude, and tests rows
 * against them. A term matches when it occurs, ignoring ASCII letter case, in any one of a row's
 * texts. A row shows only when every required term matches and no excluded one does.
 */
#include "connlist/row_filter.h"

namespace netscry {
namespace {

// Only the bytes A to Z change; bytes 128 and above, such as code page letters, stay as they are.
inline unsigned char FoldByte(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

}  // namespace

RowFilter::RowFilter(std::string_view text) {
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view term = text.substr(0, space);
    // Example: "tcp  -svc" yields "tcp", then an empty term from the double space that is skipped,
    // then "-svc" as the excluded term "svc".
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    if (term.empty()) continue;
    if (term[0] == '-') {
      // A lone "-" adds no term.
      if (term.size() > 1) exclude_.push_back(Fold(term.substr(1)));
    } else {
      include_.push_back(Fold(term));
    }
  }
}

std::string RowFilter::Fold(std::string_view term) {
  std::string folded(term);
  for (char& c : folded) c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
  return folded;
}

bool RowFilter::Contains(std::string_view text, std::string_view term) {
  if (term.empty()) return true;
  if (term.size() > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* p = reinterpret_cast<const unsigned char*>(term.data());
  const std::size_t n = text.size(), m = term.size();
  const unsigned char first = p[0];
  for (std::size_t i = 0; i + m <= n; ++i) {
    // The term is folded already, so only the text bytes need folding; i + m <= n keeps t[i + j]
    // inside the text.
    if (FoldByte(t[i]) != first) continue;
    std::size_t j = 1;
    while (j < m && FoldByte(t[i + j]) == p[j]) ++j;
    if (j == m) return true;
  }
  return false;
}

template <typename AnyContains>
bool RowFilter::ShowsWith(const AnyContains& any_contains) const {
  for (const std::string& term : include_) {
    if (!any_contains(term)) return false;
  }
  for (const std::string& term : exclude_) {
    if (any_contains(term)) return false;
  }
  return true;
}

bool RowFilter::Shows(const TMyRec& row) const {
  return ShowsWith([&](std::string_view term) {
    for (FieldText TMyRec::*field : kFilterFields) {
      if (Contains((row.*field).view(), term)) return true;
    }
    return false;
  });
}

bool RowFilter::ShowsTexts(std::span<const std::string_view> texts) const {
  return ShowsWith([&](std::string_view term) {
    for (std::string_view text : texts) {
      if (Contains(text, term)) return true;
    }
    return false;
  });
}

void FilterListRows(TStringTreeList& list, const RowFilter& filter) {
  if (filter.Empty()) {
    list.FilterRows(nullptr);
    return;
  }
  list.FilterRows([&](PTreeNode n) {
    const TMyRec* rec = list.ReadRowRecordAs<TMyRec>(n);
    // With a non-empty filter, a node without a record is hidden.
    return rec && filter.Shows(*rec);
  });
}

}  // namespace netscry
