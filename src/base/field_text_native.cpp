#include "base/field_text.h"

namespace netscry {

// The native build has no system code page: every text is its own sort key.
CodePageEncoder PlatformSortKeyEncoder() { return nullptr; }

}  // namespace netscry
