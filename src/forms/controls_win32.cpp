/*
 * Win32 versions of the forms layer's containers and standard controls. A Container keeps a list
 * of aligned child windows, lays them out again on every WM_SIZE through AlignBoxes, and paints
 * its colour when the background is erased. Form adds keyboard shortcuts, built lazily into an
 * accelerator table and run through WM_COMMAND, close handling through OnCloseQuery and OnClose,
 * and a modal loop that pumps messages with Application::HandleMessage. Label, CheckBox,
 * PushButton and ReadOnlyEdit wrap the system STATIC, BUTTON and EDIT classes, take a shared font,
 * and answer the reflected WM_COMMAND and colour messages in OnReflected, mostly with their parent
 * container's colour. SetTabOrder sets the z-order, which the dialog manager follows when tabbing.
 */
#include "forms/controls_win32.h"

#include <algorithm>

#include "base/wide_text_win32.h"
#include "forms/application_win32.h"

namespace netscry::forms {
namespace {

// Gets the font for these attributes and charset through SharedFont::Get.
std::shared_ptr<SharedFont> FontFor(const FontAttrs& attrs, int charset) { return SharedFont::Get({attrs, charset}); }

// Does nothing without a window, a font or a font handle. FALSE means the control does not redraw
// at once.
void ApplyFont(HWND hwnd, const std::shared_ptr<SharedFont>& font) {
  if (hwnd && font && font->Handle()) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
}

// The colour queries that the controls below answer in OnReflected.
bool IsColorMessage(UINT msg) {
  return msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLOREDIT;
}

// A parent that is not one of our Containers gives clBtnFace.
Color ParentColor(const Window& child) {
  Container* parent = Container::ParentOf(child);
  return parent ? parent->BackgroundColor() : clBtnFace;
}

}  // namespace

// --- Container -------------------------------------------------------------------------------

void Container::SetBackgroundColor(Color color) {
  // Invalidating makes WM_ERASEBKGND paint the new colour.
  color_ = color;
  Invalidate();
}

// A null child is ignored. Each addition lays all children out again at once.
void Container::AddAligned(HWND child, TAlign align) {
  if (!child) return;
  aligned_.push_back({child, align});
  Realign();
}

// Does nothing before the handle exists or with no aligned children. Each child's current bounds
// are read as its screen rectangle, mapped as two points into this client area. AlignBoxes places
// the children in AlignArea, and only children whose rectangle changed are moved, which avoids
// needless WM_SIZE messages and repaints.
void Container::Realign() {
  if (!Handle() || aligned_.empty()) return;
  // Children destroyed before their container leave the list.
  std::erase_if(aligned_, [](const Aligned& a) { return !IsWindow(a.window); });
  std::vector<AlignedBox> boxes;
  boxes.reserve(aligned_.size());
  for (const Aligned& a : aligned_) {
    RECT r{};
    GetWindowRect(a.window, &r);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&r), 2);
    boxes.push_back({a.align, {r.left, r.top, r.right, r.bottom}});
  }
  // placed is read in step with aligned_, one rectangle per box in the same order.
  const std::vector<Rect> placed = AlignBoxes(AlignArea(), boxes);
  for (std::size_t i = 0; i < aligned_.size(); ++i) {
    const Rect& p = placed[i];
    if (p != boxes[i].bounds) MoveWindow(aligned_[i].window, p.left, p.top, p.Width(), p.Height(), TRUE);
  }
}

// Null when the child has no handle or when its parent window is not a Container.
Container* Container::ParentOf(const Window& child) {
  if (!child.Handle()) return nullptr;
  return dynamic_cast<Container*>(Window::FromHandle(GetParent(child.Handle())));
}

void Container::PaintBackground(HDC dc) {
  RECT r{};
  GetClientRect(Handle(), &r);
  FillRect(dc, &r, brush_.Get(color_));
}

LRESULT Container::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SIZE:
      Realign();
      break;
    // Returning 1 tells the system that the background has been erased, so the default handling
    // does not erase it again.
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wp));
      return 1;
    default:
      break;
  }
  return Window::WndProc(msg, wp, lp);
}

// --- Form ------------------------------------------------------------------------------------

Form::~Form() {
  // Clears the application's main-form pointer so that it does not point at a deleted form.
  if (Application::Instance().MainForm() == this) Application::Instance().SetMainForm(nullptr);
  if (shortcuts_) DestroyAcceleratorTable(shortcuts_);
}

namespace {

// Commands of shortcuts: below those of menu items (0x1000 on), so a shortcut never runs a menu
// item, above the dialog manager's, and far from the system menu's (SC_SIZE is 0xF000): the
// platform's accelerator translation turns a command the system menu has into that command.
constexpr UINT kFirstShortcutCommand = 0x0E00;
// Caps shortcuts at 256, which gives commands 0x0E00 to 0x0EFF.
constexpr UINT kShortcutCommands = 0x100;

}  // namespace

// Shortcuts past the cap are dropped silently. The command is the first command plus the key's
// index, and FVIRTKEY marks virtual_key as a virtual-key code. Any built table is destroyed so
// that the next TranslateShortcut rebuilds it with the new key.
void Form::AddShortcut(WORD virtual_key, BYTE modifiers, std::function<void()> action) {
  if (shortcut_keys_.size() >= kShortcutCommands) return;
  const UINT command = kFirstShortcutCommand + UINT(shortcut_keys_.size());
  shortcut_keys_.push_back(ACCEL{BYTE(modifiers | FVIRTKEY), virtual_key, WORD(command)});
  shortcut_actions_.push_back(std::move(action));
  if (shortcuts_) {
    DestroyAcceleratorTable(shortcuts_);
    shortcuts_ = nullptr;
  }
}

// The table is rebuilt only when a shortcut was added since the last build. Without keys or a
// handle, nothing is translated.
bool Form::TranslateShortcut(MSG& msg) {
  if (shortcut_keys_.empty() || !Handle()) return false;
  if (!shortcuts_) shortcuts_ = CreateAcceleratorTableW(shortcut_keys_.data(), int(shortcut_keys_.size()));
  return shortcuts_ && TranslateAcceleratorW(Handle(), shortcuts_, &msg) != 0;
}

// The lower bound is checked first, so the unsigned subtraction cannot wrap. A command in range
// returns true even with an empty action, so its WM_COMMAND is still consumed.
bool Form::RunShortcut(UINT command) {
  if (command < kFirstShortcutCommand || command - kFirstShortcutCommand >= shortcut_actions_.size()) return false;
  // A copy: the action may add shortcuts.
  const std::function<void()> action = shortcut_actions_[command - kFirstShortcutCommand];
  if (action) action();
  return true;
}

// Creates the top-level window with an outer size that AdjustWindowRectEx derives from the client
// size, and centres it. The reference area is the owner's window rectangle, unless
// center_on_desktop is set, there is no owner, or GetWindowRect fails; then it is the virtual
// screen. For example, a virtual screen at x −1920 with width 3840 gives −1920 to 1920. An empty
// virtual screen falls back to the primary screen. WS_EX_CONTROLPARENT lets the dialog manager tab
// into child containers.
HWND Form::CreateForm(const FormParams& p) {
  color_ = p.color;
  font_ = p.font;
  DWORD style = WS_CAPTION | WS_CLIPCHILDREN;
  if (p.system_menu) style |= WS_SYSMENU;
  if (p.minimize_box) style |= WS_MINIMIZEBOX;
  if (p.maximize_box) style |= WS_MAXIMIZEBOX;
  style |= p.sizeable ? WS_THICKFRAME : WS_BORDER;
  DWORD ex_style = WS_EX_CONTROLPARENT;
  if (p.stay_on_top) ex_style |= WS_EX_TOPMOST;
  RECT frame{0, 0, p.client_size.cx, p.client_size.cy};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const Size size{frame.right - frame.left, frame.bottom - frame.top};
  Rect area;
  RECT owner_rect{};
  if (!p.center_on_desktop && p.owner && GetWindowRect(p.owner, &owner_rect)) {
    area = {owner_rect.left, owner_rect.top, owner_rect.right, owner_rect.bottom};
  } else {
    area = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    area.right = area.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    area.bottom = area.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (area.IsEmpty()) area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  CreateParams cp;
  cp.class_name = "NetscryForm";
  cp.text = p.caption;
  cp.style = style;
  cp.ex_style = ex_style;
  cp.bounds = CenteredIn(area, size);
  cp.parent = p.owner;
  HWND hwnd = CreateHandle(cp);
  if (hwnd && p.icon) {
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(p.icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(p.icon));
  }
  return hwnd;
}

// UpdateWindow paints the form right away instead of waiting for the queue.
void Form::Show(int show_command) {
  if (!Handle()) return;
  ShowWindow(Handle(), show_command);
  UpdateWindow(Handle());
}

// Closing is allowed unless OnCloseQuery sets the flag to false.
bool Form::CloseQuery() {
  bool can_close = true;
  if (OnCloseQuery) OnCloseQuery(can_close);
  return can_close;
}

// During ShowModal, closing only sets IDCANCEL, and the modal loop then runs CloseQuery and
// OnClose itself. Otherwise the default action is caHide, which OnClose may change.
void Form::Close() {
  if (modal_) {
    modal_result_ = IDCANCEL;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(action);
  DoClose(action);
}

// Hiding the main form ends the application instead of leaving an invisible window.
void Form::DoClose(TCloseAction action) {
  switch (action) {
    case TCloseAction::caNone:
      return;
    case TCloseAction::caHide:
      if (Application::Instance().MainForm() == this) {
        Application::Instance().Terminate();
        return;
      }
      ShowWindow(Handle(), SW_HIDE);
      return;
    case TCloseAction::caMinimize:
      ShowWindow(Handle(), SW_MINIMIZE);
      return;
    case TCloseAction::caFree:
      // Destroying the main form ends the message loop (WM_DESTROY below).
      Destroy();
      return;
  }
}

// Runs a modal loop and returns its result, or 0 when there is no handle or the form is already
// modal. The owner is disabled only if it was enabled, and only then enabled again. Messages are
// pumped until modal_result_ becomes nonzero, the window goes, or HandleMessage reports quitting;
// both of the last two give a result of 0. A refusal from CloseQuery or a caNone from OnClose
// resets the result and keeps the loop going. The result is read into a local before Destroy,
// which may delete this object.
int Form::ShowModal() {
  if (!Handle() || modal_) return 0;
  HWND owner = GetWindow(Handle(), GW_OWNER);
  const bool owner_was_enabled = owner && IsWindowEnabled(owner);
  if (owner_was_enabled) EnableWindow(owner, FALSE);
  modal_ = true;
  modal_result_ = 0;
  ShowWindow(Handle(), SW_SHOW);
  SetActiveWindow(Handle());
  TCloseAction action = TCloseAction::caHide;
  for (;;) {
    while (Handle() && modal_result_ == 0) {
      if (!Application::Instance().HandleMessage()) break;
    }
    if (!Handle() || modal_result_ == 0) break;  // destroyed, or the program is quitting
    if (!CloseQuery()) {
      modal_result_ = 0;
      continue;
    }
    action = TCloseAction::caHide;
    if (OnClose) OnClose(action);
    if (action == TCloseAction::caNone) {
      modal_result_ = 0;
      continue;
    }
    break;
  }
  const int result = modal_result_;
  modal_ = false;
  // The owner must be enabled before this window goes, or the system activates another program.
  if (owner_was_enabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (Handle()) {
    // Activation is handed back to the owner before the form is hidden or destroyed.
    if (owner && IsWindow(owner) && GetActiveWindow() == Handle()) SetActiveWindow(owner);
    if (action == TCloseAction::caFree) {
      Destroy();  // may delete this object (SetDeleteWhenDestroyed)
    } else {
      ShowWindow(Handle(), SW_HIDE);
    }
  }
  return result;
}

// WM_CLOSE is answered with 0 so the default handling never destroys the window; Close decides
// instead. WM_QUERYENDSESSION answers the system's shutdown query with CloseQuery.
LRESULT Form::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_QUERYENDSESSION:
      return CloseQuery() ? TRUE : FALSE;
    case WM_COMMAND:
      // From an accelerator: no control, notification code 1.
      if (lp == 0 && HIWORD(wp) == 1 && RunShortcut(LOWORD(wp))) return 0;
      break;
    case WM_DESTROY:
      if (Application::Instance().MainForm() == this) Application::Instance().Terminate();
      break;
    default:
      break;
  }
  return Container::WndProc(msg, wp, lp);
}

// When delete_when_destroyed_ is set, this is the object's last use of itself.
void Form::OnHandleDestroyed() {
  if (delete_when_destroyed_) delete this;
}

// --- Panel -----------------------------------------------------------------------------------

HWND Panel::Create(Container& parent, const PanelParams& p) {
  // A panel takes its parent's font rather than one of its own.
  color_ = p.color;
  font_ = parent.Font();
  bevel_outer_ = p.bevel_outer;
  bevel_width_ = p.bevel_width;
  CreateParams cp;
  cp.class_name = "NetscryPanel";
  cp.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  cp.ex_style = WS_EX_CONTROLPARENT;
  cp.bounds = p.bounds;
  cp.parent = parent.Handle();
  return CreateHandle(cp);
}

// The area inside the bevel, where a negative bevel width counts as 0. A rectangle that the inset
// would invert collapses to zero size instead: a 10 × 10 client with a width of 6 gives 6..4,
// which is clamped to 6..6.
Rect Panel::AlignArea() const {
  const int inset = bevel_outer_ == TBevel::bvNone ? 0 : std::max(0, bevel_width_);
  Rect r = ClientRect().Inflate(-inset, -inset);
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Draws bevel_width_ nested one-pixel rings, stopping early once the rectangle is down to one
// pixel. A raised bevel is light at the top left and dark at the bottom right; otherwise the
// colours swap. The top and left lines stop one pixel short, so the bottom and right colours own
// the corners. The background is left to WM_ERASEBKGND in Container.
void Panel::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (!dc) return;
  RECT r{};
  GetClientRect(Handle(), &r);
  if (bevel_outer_ != TBevel::bvNone) {
    const COLORREF light = ResolveColor(clBtnHighlight);
    const COLORREF dark = ResolveColor(clBtnShadow);
    const COLORREF top_left = bevel_outer_ == TBevel::bvRaised ? light : dark;
    const COLORREF bottom_right = bevel_outer_ == TBevel::bvRaised ? dark : light;
    for (int i = 0; i < bevel_width_ && r.right - r.left > 1 && r.bottom - r.top > 1; ++i) {
      HBRUSH tl = CreateSolidBrush(top_left);
      HBRUSH br = CreateSolidBrush(bottom_right);
      RECT top{r.left, r.top, r.right - 1, r.top + 1};
      RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
      RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
      RECT right{r.right - 1, r.top, r.right, r.bottom};
      FillRect(dc, &top, tl);
      FillRect(dc, &left, tl);
      FillRect(dc, &bottom, br);
      FillRect(dc, &right, br);
      DeleteObject(tl);
      DeleteObject(br);
      InflateRect(&r, -1, -1);
    }
  }
  EndPaint(Handle(), &ps);
}

LRESULT Panel::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    Paint();
    return 0;
  }
  return Container::WndProc(msg, wp, lp);
}

// --- Label -----------------------------------------------------------------------------------

HWND Label::Create(Container& parent, const LabelParams& p) {
  // SS_NOPREFIX shows an ampersand literally. A link gets SS_NOTIFY so that the static sends
  // STN_CLICKED. AutoSize runs after the font is applied so that it measures with that font.
  font_ = FontFor(p.font, p.charset);
  color_ = p.color;
  alignment_ = p.alignment;
  auto_size_ = p.auto_size;
  CreateParams cp;
  cp.class_name = "STATIC";
  cp.subclass_system = true;
  cp.text = p.caption;
  cp.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;
  cp.style |= p.alignment == TTextAlign::taRightJustify ? SS_RIGHT : p.alignment == TTextAlign::taCenter ? SS_CENTER : SS_LEFT;
  if (p.center_vertically) cp.style |= SS_CENTERIMAGE;
  if (!p.enabled) cp.style |= WS_DISABLED;
  link_ = p.link;
  if (link_) cp.style |= SS_NOTIFY;
  cp.bounds = p.bounds;
  cp.parent = parent.Handle();
  HWND hwnd = CreateHandle(cp);
  ApplyFont(hwnd, font_);
  AutoSize();
  return hwnd;
}

// Measures the caption as one line, with the label's font selected and the previous font restored.
// Empty text gives width 0 and the font's height. Without a handle or a DC, the result is 0 × 0.
Size Label::TextExtent() const {
  Size s{};
  HWND h = Handle();
  if (!h) return s;
  HDC dc = GetDC(h);
  if (!dc) return s;
  HGDIOBJ old = font_ && font_->Handle() ? SelectObject(dc, font_->Handle()) : nullptr;
  const std::string text = Text();
  RECT r{0, 0, 0, 0};
  if (text.empty()) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    s = {0, int(tm.tmHeight)};
  } else {
    const std::wstring wide = Widen(text);
    DrawTextW(dc, wide.c_str(), int(wide.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    s = {int(r.right - r.left), int(r.bottom - r.top)};
  }
  if (old) SelectObject(dc, old);
  ReleaseDC(h, dc);
  return s;
}

// The parent is realigned even when the bounds did not change.
void Label::AutoSize() {
  if (!auto_size_ || !Handle()) return;
  const Rect now = BoundsRect();
  const Rect sized = AutoSizeBounds(now, TextExtent(), alignment_);
  if (sized != now) SetBounds(sized);
  if (Container* parent = Container::ParentOf(*this)) parent->Realign();
}

// Unchanged text does no work: no resize and no repaint.
void Label::SetCaption(const std::string& text) {
  if (text == Text()) return;
  SetText(text);
  AutoSize();
  Invalidate();
}

void Label::SetFontColor(Color color) {
  color_ = color;
  Invalidate();
}

LRESULT Label::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Link labels show the hand cursor over their client area only.
  if (msg == WM_SETCURSOR && link_ && LOWORD(lp) == HTCLIENT) {
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return TRUE;
  }
  return Window::WndProc(msg, wp, lp);
}

// Only a link's STN_CLICKED is handled as a command. For the colour query, a disabled label keeps
// the DC's text colour. The background comes from the parent container, and the brush returned
// paints the rest of the control.
bool Label::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND) {
    if (!link_ || HIWORD(wp) != STN_CLICKED) return false;
    if (OnClick) OnClick();
    result = 0;
    return true;
  }
  if (msg != WM_CTLCOLORSTATIC) return false;
  HDC dc = reinterpret_cast<HDC>(wp);
  const Color back = ParentColor(*this);
  if (IsWindowEnabled(Handle())) SetTextColor(dc, ResolveColor(color_));
  SetBkColor(dc, ResolveColor(back));
  result = reinterpret_cast<LRESULT>(brush_.Get(back));
  return true;
}

// --- CheckBox --------------------------------------------------------------------------------

HWND CheckBox::Create(Container& parent, const CheckBoxParams& p) {
  // BS_AUTOCHECKBOX toggles the box itself on a click. The initial state is set with BM_SETCHECK,
  // which does not send BN_CLICKED, so OnClick does not fire during creation.
  font_ = FontFor(p.font, p.charset);
  tag_ = p.tag;
  font_color_ = p.font_color;
  own_color_ = p.own_color;
  color_ = p.color;
  CreateParams cp;
  cp.class_name = "BUTTON";
  cp.subclass_system = true;
  cp.text = p.caption;
  cp.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
  cp.bounds = p.bounds;
  cp.parent = parent.Handle();
  HWND hwnd = CreateHandle(cp);
  ApplyFont(hwnd, font_);
  if (hwnd) SendMessageW(hwnd, BM_SETCHECK, p.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return hwnd;
}

// False when there is no handle.
bool CheckBox::Checked() const {
  return Handle() && SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A change made in code also fires OnClick, but only when the state actually changes.
void CheckBox::SetChecked(bool checked) {
  if (!Handle() || checked == Checked()) return;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  Clicked();
}

void CheckBox::Clicked() {
  if (OnClick) OnClick();
}

bool CheckBox::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND) {
    if (HIWORD(wp) == BN_CLICKED) {
      Clicked();
      result = 0;
      return true;
    }
    return false;
  }
  if (!IsColorMessage(msg)) return false;
  HDC dc = reinterpret_cast<HDC>(wp);
  // own_color_ selects the box's own colour; otherwise the parent container's colour is used.
  const Color back = own_color_ ? color_ : ParentColor(*this);
  SetTextColor(dc, ResolveColor(font_color_));
  SetBkColor(dc, ResolveColor(back));
  result = reinterpret_cast<LRESULT>(brush_.Get(back));
  return true;
}

// --- PushButton ------------------------------------------------------------------------------

HWND PushButton::Create(Container& parent, const ButtonParams& p) {
  font_ = FontFor(p.font, p.charset);
  CreateParams cp;
  cp.class_name = "BUTTON";
  cp.subclass_system = true;
  cp.text = p.caption;
  cp.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  cp.bounds = p.bounds;
  cp.parent = parent.Handle();
  HWND hwnd = CreateHandle(cp);
  ApplyFont(hwnd, font_);
  return hwnd;
}

bool PushButton::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
    Click();
    result = 0;
    return true;
  }
  return false;
}

// --- ReadOnlyEdit ----------------------------------------------------------------------------

HWND ReadOnlyEdit::Create(Container& parent, const EditParams& p) {
  // A flat border uses WS_BORDER; otherwise the edit gets the sunken client edge.
  font_ = FontFor(p.font, p.charset);
  color_ = p.color;
  CreateParams cp;
  cp.class_name = "EDIT";
  cp.subclass_system = true;
  cp.text = p.text;
  cp.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY | (p.flat_border ? WS_BORDER : 0);
  cp.ex_style = p.flat_border ? 0 : WS_EX_CLIENTEDGE;
  cp.bounds = p.bounds;
  cp.parent = parent.Handle();
  HWND hwnd = CreateHandle(cp);
  ApplyFont(hwnd, font_);
  return hwnd;
}

bool ReadOnlyEdit::OnReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  // A read-only edit asks with WM_CTLCOLORSTATIC.
  if (!IsColorMessage(msg)) return false;
  HDC dc = reinterpret_cast<HDC>(wp);
  // Only the background is set; the text keeps the DC's colour.
  SetBkColor(dc, ResolveColor(color_));
  result = reinterpret_cast<LRESULT>(brush_.Get(color_));
  return true;
}

// --- Tab order -------------------------------------------------------------------------------

void SetTabOrder(std::initializer_list<const Window*> windows) {
  // Puts the first window at the top of the z-order and each later one right after the previous,
  // which is the order the dialog manager tabs in. Null windows and windows without a handle are
  // skipped without breaking the chain.
  HWND previous = HWND_TOP;
  for (const Window* w : windows) {
    if (!w || !w->Handle()) continue;
    SetWindowPos(w->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = w->Handle();
  }
}

}  // namespace netscry::forms
