/*
 * Menu items get process-wide command identifiers, and a WM_COMMAND identifier is routed back to
 * its item's OnClick. A popup menu owns its items and its menu handle; Popup runs the menu
 * synchronously, gets the chosen identifier back and dispatches it itself.
 */
#include "forms/menu_win32.h"

#include <map>

#include "base/wide_text_win32.h"
#include "forms/window_win32.h"

namespace netscry::forms {
namespace {

// Command identifiers of menu items, process-wide. They start above the dialog manager's
// identifiers (IDOK, IDCANCEL …) so that those never reach a menu item.
constexpr UINT kFirstCommand = 0x1000;
// Allocation wraps from here back to kFirstCommand.
constexpr UINT kLastCommand = 0xEFFF;

// Items erase their own entries on destruction.
std::map<UINT, MenuItem*>& Commands() {
  static std::map<UINT, MenuItem*> commands;
  return commands;
}

UINT AllocateCommand(MenuItem* item) {
  static UINT next = kFirstCommand;
  auto& commands = Commands();
  // Round-robin from just after the last identifier given, at most one pass over the range,
  // skipping identifiers still held; with next at 0xEFFF that one is tried and next becomes
  // 0x1000. Returns 0 when every identifier is taken.
  for (UINT tries = 0; tries <= kLastCommand - kFirstCommand; ++tries) {
    const UINT id = next;
    next = next == kLastCommand ? kFirstCommand : next + 1;
    if (commands.emplace(id, item).second) return id;
  }
  return 0;
}

}  // namespace

MenuItem::MenuItem(HMENU menu, std::string caption, bool separator)
    : menu_(menu), caption_(std::move(caption)), separator_(separator) {
  // A separator keeps command 0, so it is never in the map and SetEnabled leaves the menu alone.
  if (!separator_) command_ = AllocateCommand(this);
}

MenuItem::~MenuItem() {
  if (command_) Commands().erase(command_);
}

void MenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (menu_ && command_) EnableMenuItem(menu_, command_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MenuItem::Click() {
  // A click from code is ignored too on a separator or a disabled item.
  if (separator_ || !enabled_) return;
  if (OnClick) OnClick();
}

bool MenuItem::DispatchCommand(UINT command) {
  auto& commands = Commands();
  auto it = commands.find(command);
  if (it == commands.end()) return false;
  it->second->Click();
  return true;
}

PopupMenu::PopupMenu() : menu_(CreatePopupMenu()) {}

PopupMenu::~PopupMenu() {
  // The items go first, giving up their identifiers, before the menu handle is destroyed.
  items_.clear();
  if (menu_) DestroyMenu(menu_);
}

MenuItem& PopupMenu::Add(const std::string& caption, std::function<void()> on_click) {
  items_.push_back(std::unique_ptr<MenuItem>(new MenuItem(menu_, caption, false)));
  MenuItem& item = *items_.back();
  item.OnClick = std::move(on_click);
  if (menu_) AppendMenuW(menu_, MF_STRING, item.Command(), Widen(caption).c_str());
  return item;
}

MenuItem& PopupMenu::AddSeparator() {
  items_.push_back(std::unique_ptr<MenuItem>(new MenuItem(menu_, "-", true)));
  if (menu_) AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
  return *items_.back();
}

void PopupMenu::Popup(Point screen, const Window& owner) {
  // Runs first, so handlers can change items before the menu shows; it runs even when nothing is
  // shown.
  if (OnPopup) OnPopup();
  if (!menu_ || !owner.Handle()) return;
  // The menu's message loop needs the owner in the foreground to close on a click elsewhere.
  SetForegroundWindow(owner.Handle());
  // TPM_RETURNCMD returns the choice instead of sending WM_COMMAND, so it is dispatched below; 0
  // means nothing was chosen.
  const UINT chosen = UINT(TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                          screen.x, screen.y, 0, owner.Handle(), nullptr));
  // Posting an empty message makes the owner's queue process a message once the menu's loop has
  // ended.
  PostMessageW(owner.Handle(), WM_NULL, 0, 0);
  if (chosen) MenuItem::DispatchCommand(chosen);
}

}  // namespace netscry::forms
