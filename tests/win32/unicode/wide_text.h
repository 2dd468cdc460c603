#pragma once
// Text read back from the platform with its wide calls, so that what a test sees does not pass
// through the system's ANSI code page: window and menu texts and the clipboard, converted here
// with the platform's own calls rather than the program's helpers that the tests check.
// (Message boxes: common/message_box_catcher.h, which reads them with the wide calls too.)
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace netscry::testing {

// The UTF-8 form the program holds its texts in (tests write them as wide literals, which the
// narrow execution character set does not touch).
inline std::string Utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string s(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), s.data(), n, nullptr, nullptr);
  return s;
}

inline std::wstring WideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring w(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
  return w;
}

// What the system's code page makes of wide text (characters it lacks become its default one).
inline std::string AnsiOf(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string s(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// A window's text through GetWindowTextW, as UTF-8.
inline std::string WindowText(HWND h) {
  if (!h) return "(no window)";
  std::wstring buffer(std::size_t(GetWindowTextLengthW(h)) + 2, L'\0');
  const int n = GetWindowTextW(h, buffer.data(), int(buffer.size()));
  buffer.resize(std::size_t(n > 0 ? n : 0));
  return Utf8Of(buffer);
}

// The captions of a menu's items by position, as UTF-8 ("" for separators).
inline std::vector<std::string> MenuTexts(HMENU menu) {
  std::vector<std::string> texts;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t buffer[256] = {};
    const int n = GetMenuStringW(menu, UINT(i), buffer, 256, MF_BYPOSITION);
    texts.push_back(Utf8Of(std::wstring_view(buffer, std::size_t(n > 0 ? n : 0))));
  }
  return texts;
}

// The CF_UNICODETEXT block on the clipboard, as UTF-8 ("" when there is none).
inline std::string ClipboardUnicodeUtf8() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return {};
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* p = static_cast<const wchar_t*>(GlobalLock(h))) {
      text = p;
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return Utf8Of(text);
}

}  // namespace netscry::testing
