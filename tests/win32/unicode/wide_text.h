#pragma once
// Text read back from the platform with its wide calls, so that what a test sees does not pass
// through the system's ANSI code page: window and menu texts, the message boxes this thread
// shows, and the UTF-8 form of wide text for comparing with what the program holds inside.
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

// Records the caption and text (UTF-8, read with the wide calls) of every system message box this
// thread opens, and answers each with `answer` from inside its own loop.
class WideBoxCatcher {
 public:
  struct Box {
    std::string caption, text;
  };
  explicit WideBoxCatcher(int answer) : answer_(answer) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, &WideBoxCatcher::Hook, nullptr, GetCurrentThreadId());
  }
  ~WideBoxCatcher() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  WideBoxCatcher(const WideBoxCatcher&) = delete;
  WideBoxCatcher& operator=(const WideBoxCatcher&) = delete;

  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  static constexpr UINT_PTR kReadTimer = 0x4E55;

  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    // Activated before its texts are set: read it a moment later, from its own loop.
    if (code == HCBT_ACTIVATE && current_) SetTimer(reinterpret_cast<HWND>(wp), kReadTimer, 1, &WideBoxCatcher::Read);
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  static void CALLBACK Read(HWND box, UINT, UINT_PTR id, DWORD) {
    KillTimer(box, id);
    WideBoxCatcher* self = current_;
    wchar_t cls[64] = {};
    GetClassNameW(box, cls, 64);
    if (!self || std::wstring_view(cls) != L"#32770") return;
    for (HWND seen : self->seen_) {
      if (seen == box) return;
    }
    self->seen_.push_back(box);
    self->boxes_.push_back({WindowText(box), WindowText(GetDlgItem(box, 0xFFFF))});
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(self->answer_, BN_CLICKED), 0);
  }

  static inline WideBoxCatcher* current_ = nullptr;
  HHOOK hook_ = nullptr;
  int answer_;
  std::vector<Box> boxes_;
  std::vector<HWND> seen_;
};

}  // namespace netscry::testing
