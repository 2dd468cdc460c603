#pragma once
#include <string_view>

#include "base/field_text.h"

namespace netscry {

// Orders two ANSI texts ignoring the case of ASCII letters, byte by byte: a text's end counts as
// a 0 byte; at the first position where the bytes differ, a to z are folded to A to Z, and if
// they still differ the result is the first byte minus the second (both unsigned). Other bytes,
// lead and trail bytes of double-byte characters among them, compare by value, so numbers sort as
// text and Chinese texts by their code-page bytes.
int CompareAnsiTextNoCase(std::string_view a, std::string_view b);

// The list's order of two texts: CompareAnsiTextNoCase of their sort keys (their bytes in the
// system code page). Texts whose keys compare equal are equal when the code page represents
// both; a text it cannot represent (its key holds "?" for a character) follows those and is
// ordered among its like by its UTF-8 bytes, so two different texts never tie by accident and
// the order stays total.
int CompareFieldTexts(const FieldText& a, const FieldText& b);

}  // namespace netscry
