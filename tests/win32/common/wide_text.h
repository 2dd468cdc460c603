#pragma once
// Texts read back from the platform as a user's program would read them: through the wide calls,
// as UTF-8 (what the program holds inside), whatever the system code page.
#include <windows.h>

#include <string>
#include <vector>

#include "base/wide_text_win32.h"

namespace netscry::testing {

// A window's text (GetWindowTextW); empty for no window.
inline std::string WindowTextUtf8(HWND h) {
  if (!h) return {};
  const int n = GetWindowTextLengthW(h);
  if (n <= 0) return {};
  std::vector<wchar_t> buf(std::size_t(n) + 1);
  const int got = GetWindowTextW(h, buf.data(), n + 1);
  return Narrow(std::wstring_view(buf.data(), std::size_t(got > 0 ? got : 0)));
}

// A window's class name (GetClassNameW).
inline std::string ClassNameUtf8(HWND h) {
  wchar_t buf[256] = {};
  const int got = h ? GetClassNameW(h, buf, 256) : 0;
  return Narrow(std::wstring_view(buf, std::size_t(got > 0 ? got : 0)));
}

// A menu item's text by position (GetMenuStringW).
inline std::string MenuTextUtf8(HMENU menu, UINT position) {
  wchar_t buf[256] = {};
  const int got = GetMenuStringW(menu, position, buf, 256, MF_BYPOSITION);
  return Narrow(std::wstring_view(buf, std::size_t(got > 0 ? got : 0)));
}

}  // namespace netscry::testing
