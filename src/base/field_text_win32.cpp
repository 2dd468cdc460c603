/*
 * Supplies the Windows sort-key encoder: UTF-8 text converted to the system code page, reporting
 * whether characters were lost.
 */
#include "base/field_text.h"
#include "base/wide_text_win32.h"

namespace netscry {

namespace {

bool SystemCodePageKey(std::string_view utf8, std::string& out) {
  bool lossless = true;
  out = ToSystemCodePage(utf8, &lossless);
  return lossless;
}

}  // namespace

CodePageEncoder PlatformSortKeyEncoder() { return &SystemCodePageKey; }

}  // namespace netscry
