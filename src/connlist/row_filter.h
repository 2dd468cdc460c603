#pragma once
// The list's filter: the text typed is split at spaces into terms; a row is shown when every
// plain term occurs in at least one of its texts and no term that starts with "-" does (the
// rest of that term; a lone "-" asks nothing). Terms match inside one text, never across two.
//
// Letters compare without case, and only ASCII letters are folded. In UTF-8, the program's text,
// that is exact: an ASCII byte never occurs inside a multi-byte character, so whole-byte folding
// and search can neither change nor split a character. In a double-byte code page such as 936 a
// trail byte can be an ASCII letter ("―" is A8 44, a "D" behind a lead byte): given that code
// page's lead bytes the filter walks by characters, folds single-byte characters only and lets a
// term match only where whole characters line up, so "d" does not find "―" and A8 44 never
// equals A8 64.
#include <string>
#include <string_view>
#include <vector>

#include "base/ansi_text.h"
#include "connlist/row_record.h"

namespace netscry {

// The texts a filter looks at: process ID, process, protocol, addresses, ports, state, path,
// description, company.
inline constexpr FieldText TMyRec::*kFilterFields[] = {
    &TMyRec::ProcessID, &TMyRec::ProcessName, &TMyRec::Protocol,  &TMyRec::LocalIP,  &TMyRec::LocalPort,
    &TMyRec::RemoteIP,  &TMyRec::RemotePort,  &TMyRec::StateText, &TMyRec::FilePath, &TMyRec::FileDesc,
    &TMyRec::Company};

class RowFilter {
 public:
  // lead: the lead bytes of the texts' code page; none (the default) for UTF-8.
  explicit RowFilter(std::string_view text = {}, const LeadBytes& lead = LeadBytes());

  // No terms: every row is shown.
  bool Empty() const { return include_.empty() && exclude_.empty(); }
  bool Shows(const TMyRec& row) const;

  // Whether the term (as the filter keeps it: folded) occurs in the text; exposed for tests.
  bool Contains(std::string_view text, std::string_view folded_term) const;
  // The term as the filter keeps it: single-byte ASCII letters in lower case.
  std::string Fold(std::string_view term) const;

 private:
  bool AnyFieldContains(const TMyRec& row, std::string_view folded_term) const;

  LeadBytes lead_;
  bool double_byte_ = false;  // the code page has lead bytes
  std::vector<std::string> include_, exclude_;
};

}  // namespace netscry
