/*
 * Win32 window handles are bound to Window objects through GWLP_USERDATA. Windows of our own
 * classes are bound by Trampoline at their first message via a thread-local pointer set around
 * CreateWindowExW, while system controls are subclassed and bound after creation. Each message
 * passes an optional filter, then the virtual WndProc, with exceptions reported to the
 * application. A parent reflects notifications, control colours and draw messages to the child
 * object they name, and menu commands to their menu item. At WM_NCDESTROY the object is unbound,
 * then OnHandleDestroyed runs.
 */
#include "forms/window_win32.h"

#include <exception>
#include <vector>

#include "base/wide_text_win32.h"
#include "forms/application_win32.h"
#include "forms/menu_win32.h"

namespace netscry::forms {
namespace {

// The window being made on this thread: our classes bind it at the first message the new handle
// gets (for a top-level window that is WM_GETMINMAXINFO, before WM_NCCREATE).
thread_local Window* t_creating = nullptr;

// Null when nothing is bound.
Window* BoundObject(HWND hwnd) { return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The child a parent's message concerns: the control handle in lParam or the notification header's
// sender, else null.
HWND ReflectTarget(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      return reinterpret_cast<HWND>(lp);  // null for menus and accelerators
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      return hdr ? hdr->hwndFrom : nullptr;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORDLG:
      return reinterpret_cast<HWND>(lp);
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Owner-drawn menu items have no control handle, so they are not reflected.
      return dis && dis->CtlType != ODT_MENU ? dis->hwndItem : nullptr;
    }
    default:
      (void)wp;
      return nullptr;
  }
}

}  // namespace

Window::~Window() {
  if (!hwnd_) return;
  // Only the base part of the object is left: let go of the handle first so that no message of
  // the destruction reaches it, then destroy the window.
  HWND hwnd = hwnd_;
  Unbind();
  DestroyWindow(hwnd);
}

Window* Window::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // Another class may use GWLP_USERDATA otherwise, so the value is read as an object only when the
  // window procedure is ours.
  if (proc != &Window::Trampoline) return nullptr;
  return BoundObject(hwnd);
}

void Window::Destroy() {
  if (hwnd_) DestroyWindow(hwnd_);
}

HWND Window::CreateHandle(const CreateParams& p) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  const std::wstring class_name = Widen(p.class_name);
  // System classes already exist; one of ours is registered the first time its name is used.
  if (!p.subclass_system) {
    WNDCLASSW existing{};
    if (!GetClassInfoW(inst, class_name.c_str(), &existing)) {
      WNDCLASSW wc{};
      wc.style = p.class_style;
      wc.lpfnWndProc = &Window::Trampoline;
      wc.hInstance = inst;
      wc.hCursor = p.cursor ? p.cursor : LoadCursor(nullptr, IDC_ARROW);
      wc.lpszClassName = class_name.c_str();
      if (!RegisterClassW(&wc)) return nullptr;
    }
  }
  // Saved and restored so that a window created while another is being made does not lose the
  // outer one.
  Window* outer = t_creating;
  // A system control's first messages go to the system's procedure, so no pointer is set; it is
  // bound after creation.
  t_creating = p.subclass_system ? nullptr : this;
  HWND hwnd = CreateWindowExW(p.ex_style, class_name.c_str(), Widen(p.text).c_str(), p.style, p.bounds.left,
                              p.bounds.top, p.bounds.Width(), p.bounds.Height(), p.parent,
                              (p.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.id)) : nullptr,
                              inst, nullptr);
  t_creating = outer;
  if (!hwnd) return nullptr;
  if (p.subclass_system) {
    // Bound before the procedure is swapped, so the first message through Trampoline finds its
    // object; the previous procedure is kept for DefaultProc and restored by Unbind.
    Bind(hwnd);
    system_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::Trampoline)));
  }
  // For our classes Trampoline set hwnd_ during creation.
  return hwnd_;
}

void Window::Bind(HWND hwnd) {
  hwnd_ = hwnd;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::Unbind() {
  if (!hwnd_) return;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  if (system_proc_) {
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_proc_));
    system_proc_ = nullptr;
  }
  hwnd_ = nullptr;
}

LRESULT CALLBACK Window::Trampoline(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* self = BoundObject(hwnd);
  // Only an object with no handle yet takes the new handle, and the pointer is cleared so no later
  // window is bound to it.
  if (!self && t_creating && !t_creating->hwnd_) {
    self = t_creating;
    t_creating = nullptr;
    self->Bind(hwnd);
  }
  // Messages for a handle no object is bound to go to default handling.
  if (!self || self->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  // The handle's last message: the object handles it, then lets go of the handle, so
  // OnHandleDestroyed sees the object already unbound.
  if (msg == WM_NCDESTROY) {
    LRESULT r = self->Dispatch(msg, wp, lp);
    self->Unbind();
    self->OnHandleDestroyed();
    return r;
  }
  return self->Dispatch(msg, wp, lp);
}

LRESULT Window::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  try {
    LRESULT result = 0;
    // A filter returning true answers the message itself with result.
    if (filter_ && filter_->FilterMessage(*this, msg, wp, lp, result)) return result;
    return WndProc(msg, wp, lp);
  } catch (const std::exception& e) {
    Application::Instance().HandleException(e.what());
  } catch (...) {
    Application::Instance().HandleException("Unknown error");
  }
  return 0;
}

LRESULT Window::CallOwnProc(UINT msg, WPARAM wp, LPARAM lp) { return WndProc(msg, wp, lp); }

LRESULT Window::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (!hwnd_) return 0;
  // Subclassed controls get the system's procedure, our classes DefWindowProcW.
  if (system_proc_) return CallWindowProcW(system_proc_, hwnd_, msg, wp, lp);
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

bool Window::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  // No control handle and notification code 0 means a menu command; accelerator commands (code 1)
  // go on.
  if (msg == WM_COMMAND && lp == 0 && HIWORD(wp) == 0) return MenuItem::DispatchCommand(LOWORD(wp));
  HWND target = ReflectTarget(msg, wp, lp);
  // A message naming the window itself is not reflected.
  if (!target || target == hwnd_) return false;
  Window* child = FromHandle(target);
  if (!child) return false;
  return child->OnReflected(msg, wp, lp, result);
}

LRESULT Window::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (ReflectToChild(msg, wp, lp, result)) return result;
  return DefaultProc(msg, wp, lp);
}

// By default a child takes nothing, so the parent goes on to default processing.
bool Window::OnReflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

Rect Window::BoundsRect() const {
  if (!hwnd_) return {};
  RECT r{};
  GetWindowRect(hwnd_, &r);
  // A child's screen rectangle is mapped to its parent's client coordinates; a top-level window's
  // stays in screen coordinates.
  HWND parent = (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd_) : nullptr;
  if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

void Window::SetBounds(const Rect& r) {
  if (hwnd_) MoveWindow(hwnd_, r.left, r.top, r.Width(), r.Height(), TRUE);
}

Rect Window::ClientRect() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return {r.left, r.top, r.right, r.bottom};
}

bool Window::Visible() const { return hwnd_ && (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE); }

void Window::SetVisible(bool visible) {
  // SW_SHOWNA shows without activating.
  if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
}

bool Window::Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Window::SetEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

std::string Window::Text() const {
  if (!hwnd_) return {};
  int n = GetWindowTextLengthW(hwnd_);
  if (n <= 0) return {};
  std::vector<wchar_t> buf(std::size_t(n) + 1);
  // Only the characters actually copied are converted; the extra slot holds the terminator.
  int got = GetWindowTextW(hwnd_, buf.data(), n + 1);
  return Narrow(std::wstring_view(buf.data(), std::size_t(got > 0 ? got : 0)));
}

void Window::SetText(const std::string& text) {
  if (hwnd_) SetWindowTextW(hwnd_, Widen(text).c_str());
}

void Window::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Window::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

bool Window::Focused() const { return hwnd_ && GetFocus() == hwnd_; }

}  // namespace netscry::forms
