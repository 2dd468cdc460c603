#pragma once
// The list's filter: the text typed is split at spaces into terms; a row is shown when every
// plain term occurs in at least one of its texts and no term that starts with "-" does (the
// rest of that term; a lone "-" asks nothing). Terms match inside one text, never across two.
//
// Texts and terms are UTF-8. Letters compare without case, and only ASCII letters are folded:
// an ASCII byte never occurs inside a multi-byte character, so folding byte by byte can neither
// change nor split a character, and since no character's bytes start inside another's, a term
// found byte by byte is found at whole characters ("建立" in "已建立", never half a character).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/row_record.h"
#include "controls/tree_list.h"

namespace netscry {

// The texts a filter looks at: process ID, process, protocol, addresses, ports, state, path,
// description, company.
inline constexpr FieldText TMyRec::*kFilterFields[] = {
    &TMyRec::ProcessID, &TMyRec::ProcessName, &TMyRec::Protocol,  &TMyRec::LocalIP,  &TMyRec::LocalPort,
    &TMyRec::RemoteIP,  &TMyRec::RemotePort,  &TMyRec::StateText, &TMyRec::FilePath, &TMyRec::FileDesc,
    &TMyRec::Company};

class RowFilter {
 public:
  explicit RowFilter(std::string_view text = {});

  // No terms: every row is shown.
  bool Empty() const { return include_.empty() && exclude_.empty(); }
  bool Shows(const TMyRec& row) const;
  // The same rule for a row of other texts (the log window's rows).
  bool ShowsTexts(std::span<const std::string_view> texts) const;

  // Whether the term (as the filter keeps it: folded) occurs in the text; exposed for tests.
  static bool Contains(std::string_view text, std::string_view folded_term);
  // The term as the filter keeps it: ASCII letters in lower case.
  static std::string Fold(std::string_view term);

 private:
  template <typename AnyContains>
  bool ShowsWith(const AnyContains& any_contains) const;

  std::vector<std::string> include_, exclude_;
};

// Shows the list's rows (TMyRec records) that the filter shows and hides the others; an empty
// filter shows every row. The list moves a focus that was on a hidden row (TStringTreeList::FilterRows).
void FilterListRows(TStringTreeList& list, const RowFilter& filter);

}  // namespace netscry
