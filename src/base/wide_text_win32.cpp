/*
 * Converts between UTF-8 and Windows wide text with the program's own UTF-16 routines. It also
 * converts between UTF-8 and the ANSI code page through WideCharToMultiByte and
 * MultiByteToWideChar. Each of those two is called twice: once with no buffer to learn the size,
 * then again to write into a buffer of that size.
 */
#include "base/wide_text_win32.h"

#include <windows.h>

#include <climits>

#include "base/utf_text.h"

namespace netscry {

std::wstring Widen(std::string_view utf8) {
  std::wstring out;
  AppendUtf16(out, utf8);
  return out;
}

std::string Narrow(std::wstring_view wide) {
  std::string out;
  AppendUtf8FromUtf16(out, wide);
  return out;
}

std::string Narrow(const wchar_t* wide) { return wide ? Narrow(std::wstring_view(wide)) : std::string(); }

std::string NarrowField(const wchar_t* field, std::size_t max_len) {
  std::size_t n = 0;
  while (n < max_len && field[n] != L'\0') ++n;
  return Narrow(std::wstring_view(field, n));
}

std::string ToSystemCodePage(std::string_view utf8, bool* lossless) {
  if (lossless) *lossless = true;
  const std::wstring wide = Widen(utf8);
  if (wide.empty()) return {};
  // A text that could not be converted at all is not passed off as represented.
  if (wide.size() > INT_MAX / 4) {
    if (lossless) *lossless = false;
    return {};
  }
  // A UTF-8 system code page represents everything, and refuses the "used default" question.
  const bool utf8_acp = GetACP() == CP_UTF8;
  BOOL used_default = FALSE;
  BOOL* used = utf8_acp ? nullptr : &used_default;
  const DWORD flags = utf8_acp ? 0 : WC_NO_BEST_FIT_CHARS;
  // The wide length is passed as an int count; the earlier INT_MAX / 4 limit keeps that cast in
  // range.
  const int n = WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), nullptr, 0, nullptr, used);
  if (n <= 0) {
    if (lossless) *lossless = false;
    return {};
  }
  std::string out(std::size_t(n), '\0');
  // Reset so that only the writing call's answer decides lossless.
  used_default = FALSE;
  const int m = WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), out.data(), n, nullptr, used);
  // A failing second call leaves an empty text.
  out.resize(m > 0 ? std::size_t(m) : 0);
  if (lossless && used_default) *lossless = false;
  return out;
}

std::string FromSystemCodePage(std::string_view ansi) {
  // The calls take the byte count as an int, so a longer input cannot be passed; an empty one
  // gives an empty text at once.
  if (ansi.empty() || ansi.size() > INT_MAX) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(std::size_t(n), L'\0');
  const int m = MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), n);
  wide.resize(m > 0 ? std::size_t(m) : 0);
  return Narrow(wide);
}

}  // namespace netscry
