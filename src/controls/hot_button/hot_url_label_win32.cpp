/*
 * Binds the link label model to a Win32 child window. ShellUrlOpener hands targets to
 * ShellExecuteExW, or to execute_ when that is set, and starts programs by full path from the
 * system directory. THotURLLabel turns presses into clicks through a LinkPressTracker and toggles
 * the blink colour on a timer. It paints the caption off-screen over the parent's background. A
 * shared alive_ flag lets Click see whether its own handler destroyed the label.
 */
#include "controls/hot_button/hot_url_label_win32.h"

#include <vector>

#include "base/wide_text_win32.h"

namespace netscry {

bool ShellUrlOpener::Open(const std::string& target) {
  const std::wstring file = Widen(target);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = kOpenMask;
  info.hwnd = owner_;
  info.lpVerb = L"Open";
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  const BOOL ok = execute_ ? execute_(&info) : ShellExecuteExW(&info);
  // The handle was asked for, so it is ours to close, success or not.
  if (info.hProcess) CloseHandle(info.hProcess);
  return ok != FALSE;
}

void ShellUrlOpener::Run(const std::string& command_line) {
  wchar_t system_dir[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(system_dir, MAX_PATH);
  // Zero means failure, and a value of MAX_PATH or more is the size needed for a longer path; both
  // give up.
  if (n == 0 || n >= MAX_PATH) return;
  const SystemProgramCommand command = CommandFromSystemDir(Narrow(std::wstring_view(system_dir, n)), command_line);
  if (command.application.empty()) return;
  std::wstring cmd = Widen(command.command_line);  // CreateProcessW may write into it
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  // Passing the full application path means the search path is not used; both handles are closed
  // because nothing waits on the process.
  if (!CreateProcessW(Widen(command.application).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

THotURLLabel::THotURLLabel() : opener_(&shell_) {}

THotURLLabel::~THotURLLabel() {
  *alive_ = false;
  Destroy();
}

HWND THotURLLabel::Create(forms::Container& parent, const HotURLLabelParams& params) {
  return Create(parent.Handle(), params);
}

HWND THotURLLabel::Create(HWND parent, const HotURLLabelParams& params) {
  if (HandleAllocated() || !parent) return nullptr;
  model_.url = params.url;
  model_.caption = params.caption;
  model_.colors = params.colors;
  font_ = params.font;
  // The parent window owns any shell dialogs the opener raises.
  shell_ = ShellUrlOpener(parent);
  forms::CreateParams cp;
  cp.class_name = kClassName;
  cp.class_style = 0;
  cp.cursor = LoadCursor(nullptr, IDC_HAND);
  cp.text = params.caption;
  cp.style = WS_CHILD | WS_CLIPSIBLINGS | (params.visible ? WS_VISIBLE : 0);
  cp.bounds = params.bounds;
  cp.parent = parent;
  return CreateHandle(cp);
}

void THotURLLabel::SetBlinking(bool on) {
  model_.blinking = on;
  // With blinking off, ToggleBlink only resets blink_on_, which brings back the plain colour.
  if (!on) model_.ToggleBlink();  // back to the plain colour
  if (Handle()) {
    if (on) {
      // Reusing the same timer id replaces a running timer, so switching blinking on twice keeps
      // one timer.
      SetTimer(Handle(), kBlinkTimer, kBlinkInterval, nullptr);
    } else {
      KillTimer(Handle(), kBlinkTimer);
    }
    InvalidateRect(Handle(), nullptr, FALSE);
  }
}

void THotURLLabel::Click() {
  // This copy keeps the flag alive even if model_.Click deletes the label.
  std::shared_ptr<bool> alive = alive_;
  const bool changed = model_.Click(*opener_);
  // The label's own click event may have destroyed the label.
  if (*alive && changed && Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

void THotURLLabel::PaintTo(HDC dc) {
  const Rect client = ClientRect();
  if (!dc || !surface_.Prepare(client.Width(), client.Height())) return;
  surface_.CopyParentBackground(Handle());
  GdiCanvas& canvas = *surface_.Canvas();
  canvas.SetFont(font_);
  canvas.TextOut(0, 0, model_.caption, model_.TextColor(), client);
  surface_.CopyTo(dc);
}

LRESULT THotURLLabel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (forms::HandleOwnPaint(Handle(), msg, wp, result, [this](HDC dc) { PaintTo(dc); })) return result;
  switch (msg) {
    case WM_SIZE:
      InvalidateRect(Handle(), nullptr, FALSE);
      break;
    case WM_SETCURSOR:
      // Other hit-test areas keep the default cursor handling.
      if (LOWORD(lp) == HTCLIENT) {
        SetCursor(LoadCursor(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      press_.Press();
      // Capture delivers the release even outside the label, where it is then not a click.
      SetCapture(Handle());
      return 0;
    case WM_LBUTTONUP: {
      const Rect r = ClientRect();
      // For example, a release at (-3, 5) lies outside the client and gives no click.
      const bool click = press_.Release({short(LOWORD(lp)), short(HIWORD(lp))}, {r.Width(), r.Height()});
      if (GetCapture() == Handle()) ReleaseCapture();
      if (click) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing capture to another window drops the press.
      if (reinterpret_cast<HWND>(lp) != Handle()) press_.Cancel();
      return 0;
    case WM_TIMER:
      if (wp == kBlinkTimer) {
        if (model_.ToggleBlink()) InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
      }
      // Other timer ids go to the default procedure.
      break;
    case WM_SETTEXT: {
      const LRESULT r = Window::WndProc(msg, wp, lp);
      model_.caption = Text();
      InvalidateRect(Handle(), nullptr, FALSE);
      return r;
    }
    case WM_DESTROY:
      // The blink timer stops with the window; SetBlinking starts it only while a handle exists.
      KillTimer(Handle(), kBlinkTimer);
      surface_.Release();
      break;
    default:
      break;
  }
  return Window::WndProc(msg, wp, lp);
}

}  // namespace netscry
