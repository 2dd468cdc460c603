// Mouse, keyboard, wheel and incremental search in the rows area.
#include <algorithm>

#include "controls/tree_list.h"

namespace netscry {

// Does nothing for a null node. Otherwise the node becomes both the focused and the selected row,
// is scrolled into view, and the rows are repainted.
void TStringTreeList::MoveFocusTo(PTreeNode node) {
  if (!node) return;
  focused_ = node;
  selected_ = node;
  // Falls back to the main column when no column has focus yet, so that later readers of
  // focus_column_ (RowMatches, ContextMenuPoint) have a column to work with.
  if (focus_column_ == NoColumn) focus_column_ = header_.MainColumn();
  ScrollIntoView(node);
  InvalidateRows();
}

void TStringTreeList::MouseDown(TMouseButton button, Point p, TShiftState /*shift*/, bool double_click) {
  if (button == TMouseButton::mbMiddle) return;
  // A press while the window lacks keyboard focus asks the host to take it.
  if (!focused_window_ && host_) host_->TakeFocus();
  if (double_click && button == TMouseButton::mbLeft) {
    // The first press of the pair already selected; this one only reports the double click
    // (the control's own double-click action toggles rows with children: there are none).
    if (OnDblClick) OnDblClick(*this);
    return;
  }
  PTreeNode node = NodeAtY(p.y);
  // A press below the last row clears press_column_, so the matching MouseUp reports no column
  // click.
  if (!node) {
    press_column_ = NoColumn;
    return;
  }
  TColumnIndex column = header_.ColumnAtX(p.x);
  header_.SetClickedColumn(column);
  // A press outside the searched column sends the search to the main column, never to the
  // clicked column itself.
  if (column != focus_column_) focus_column_ = header_.MainColumn();
  // Remembered so that MouseUp reports a column click only when the release lands in the same
  // column as the press.
  press_column_ = column;
  MoveFocusTo(node);
}

void TStringTreeList::MouseUp(TMouseButton button, Point p, TShiftState shift) {
  if (button == TMouseButton::mbMiddle) return;
  TColumnIndex column = header_.ColumnAtX(p.x);
  // The button is stored before the callback runs, so the handler can read which button made the
  // click.
  if (press_column_ != NoColumn && column == press_column_ && OnColumnClick) {
    click_button_ = button;
    OnColumnClick(*this, press_column_, shift);
  }
  if (button == TMouseButton::mbRight) {
    PTreeNode node = NodeAtY(p.y);
    // The popup gets a column only when a row lies under the release point; on empty space it gets
    // NoColumn.
    ShowPopupFor(node, node ? column : NoColumn, p);
  }
}

void TStringTreeList::ShowPopupFor(PTreeNode node, TColumnIndex column, Point p) {
  TPopupMenu menu = AskPopupMenu(node, column, p);
  if (menu && host_) host_->ShowPopup(menu, p);
}

void TStringTreeList::MouseWheel(int delta, TShiftState shift, int wheel_lines) {
  // A negative wheel_lines (page scrolling) or Ctrl scrolls one client height per notch; otherwise
  // the step is wheel_lines rows. For example, delta 120 with 3 lines gives pixels = 3 *
  // DefaultNodeHeight, and ScrollBy then gets -pixels.
  int step = (wheel_lines < 0 || shift.Ctrl) ? client_height_ : wheel_lines * DefaultNodeHeight;
  int pixels = delta * step / 120;
  // When the content fits vertically there is nothing to scroll that way, so the wheel scrolls
  // sideways.
  bool horizontal = shift.Shift || ContentHeight() <= client_height_;
  if (horizontal)
    ScrollBy(-pixels, 0);
  else
    ScrollBy(0, -pixels);
}

// The anchor for a keyboard-opened menu is the vertical middle of the focused row and the middle
// of the cell's visible text. For example, with content 80 wide in a 50-wide column starting at
// 100, x = 100 + 50/2 = 125.
Point TStringTreeList::ContextMenuPoint() {
  if (!focused_) return {0, 0};
  Rect row = RowRect(focused_);
  int y = row.top + DefaultNodeHeight / 2;
  if (!header_.IsValidColumn(focus_column_)) return {0, y};
  int extent = std::min(CellContentWidth(focused_, focus_column_), header_.Column(focus_column_).Width);
  return {header_.ColumnLeft(focus_column_) + extent / 2, y};
}

bool TStringTreeList::KeyDown(TListKey key, TShiftState shift) {
  // Keys move among the shown rows.
  const int count = ShownRowCount();
  // Returns -1 when nothing has focus.
  auto index_of_focus = [&] { return focused_ ? ShownIndex(focused_) : -1; };
  switch (key) {
    case TListKey::Up:
    case TListKey::Down: {
      bool down = key == TListKey::Down;
      // Ctrl scrolls by one row height and leaves the focus where it is.
      if (shift.Ctrl) {
        ScrollBy(0, down ? DefaultNodeHeight : -DefaultNodeHeight);
        return true;
      }
      // In an empty list the key is still reported as handled.
      if (count == 0) return true;
      if (focus_column_ == NoColumn) focus_column_ = header_.MainColumn();
      int i = index_of_focus();
      // With no focused row the first row is taken; otherwise the target is one step, clamped, so
      // Down on the last row stays there.
      int target = i < 0 ? 0 : std::clamp(i + (down ? 1 : -1), 0, count - 1);
      MoveFocusTo(ShownRowAt(target));
      return true;
    }
    case TListKey::PageUp:
    case TListKey::PageDown: {
      bool down = key == TListKey::PageDown;
      if (shift.Ctrl) {
        ScrollBy(0, down ? client_height_ : -client_height_);
        return true;
      }
      if (count == 0) return true;
      int i = index_of_focus();
      int page = RowsPerPage();
      // For example, with i = 3, a page of 10 and count 8, PageDown gives clamp(13, 0, 7) = 7 and
      // PageUp gives 0.
      int target = i < 0 ? 0 : std::clamp(i + (down ? page : -page), 0, count - 1);
      MoveFocusTo(ShownRowAt(target));
      return true;
    }
    case TListKey::Home:
    case TListKey::End:
      if (count == 0) return true;
      MoveFocusTo(ShownRowAt(key == TListKey::Home ? 0 : count - 1));
      return true;
    case TListKey::Left:
    case TListKey::Right: {
      // Without Ctrl, Left and Right are swallowed without effect; with Ctrl they scroll by the
      // average visible column width, for example 300 / 3 = 100.
      if (!shift.Ctrl) return true;
      std::vector<TColumnIndex> visible = header_.VisibleColumns();
      if (visible.empty()) return true;
      int step = header_.VisibleWidth() / int(visible.size());
      ScrollBy(key == TListKey::Right ? step : -step, 0);
      return true;
    }
    case TListKey::Apps:
      ShowPopupFor(focused_, focus_column_, ContextMenuPoint());
      return true;
    case TListKey::Escape:
      // Escape is claimed only while the header is tracking a drag; otherwise false leaves it to
      // the caller.
      if (!header_.Tracking()) return false;
      header_.CancelTracking();
      return true;
    case TListKey::Other:
      return false;
  }
  return false;
}

// --- Incremental search ----------------------------------------------------------------------------

bool TStringTreeList::RowMatches(PTreeNode node, const std::string& text) {
  // A case-sensitive byte prefix test on the focus column's text; an empty text matches every row.
  std::string cell = CellText(node, focus_column_);
  return cell.size() >= text.size() && cell.compare(0, text.size(), text) == 0;
}

// Wraps around: backward from the first shown row gives the last one, and forward from the last
// gives the first.
PTreeNode TStringTreeList::SearchStep(PTreeNode node, bool backward) const {
  // Through the shown rows only, round from the end to the start.
  if (backward) {
    PTreeNode p = PrevShownNode(node);
    return p ? p : LastShownNode();
  }
  PTreeNode n = NextShownNode(node);
  return n ? n : FirstShownNode();
}

// Ends the search: the deadline, the typed prefix, its per-character lengths and the last hit are
// all cleared.
void TStringTreeList::SearchTimerFired() {
  search_deadline_.reset();
  search_prefix_.clear();
  search_char_lengths_.clear();
  last_hit_ = nullptr;
}

void TStringTreeList::KeyChar(std::string_view ch, std::int64_t now_ms) {
  // An empty character changes nothing, not even the deadline.
  if (ch.empty()) return;
  // The timer fires at its deadline; a key that comes later finds the search already ended.
  if (search_deadline_ && now_ms >= *search_deadline_) SearchTimerFired();
  search_deadline_.reset();
  const bool backspace = ch == "\b";
  // Backspace with nothing typed only re-arms the deadline below.
  if (!(backspace && search_prefix_.empty())) {
    PTreeNode s = focused_;
    const bool new_search = search_prefix_.empty();
    // Typing the single search character again, while the focused row does not match it doubled,
    // cycles to the next row starting with that character and keeps the prefix. For example,
    // prefix "a" on "apple" plus another "a" steps on.
    const bool repeat = !backspace && search_char_lengths_.size() == 1 && ch == search_prefix_ && s &&
                        !RowMatches(s, search_prefix_ + std::string(ch));
    std::string t;
    // The byte length of each typed character is kept so that Backspace removes a whole multi-byte
    // character. The new lengths are committed only on a hit.
    std::vector<std::size_t> t_lengths = search_char_lengths_;
    if (repeat) {
      t = search_prefix_;
    } else if (backspace) {
      // Backspace shortens search_prefix_ at once, whether or not the search below finds a row.
      search_prefix_.resize(search_prefix_.size() - search_char_lengths_.back());
      search_char_lengths_.pop_back();
      t = search_prefix_;
      t_lengths = search_char_lengths_;
    } else {
      t = search_prefix_ + std::string(ch);
      t_lengths.push_back(ch.size());
    }
    PTreeNode r;
    // A new search, a repeat or a Backspace starts one row after the focused row (one before it
    // for Backspace). An extended prefix starts at the focused row itself, so that row stays
    // focused while it still matches.
    if (new_search || !s || repeat || backspace)
      r = s ? SearchStep(s, backspace) : (backspace ? LastShownNode() : FirstShownNode());
    else
      r = s;
    PTreeNode hit = nullptr;
    if (r) {
      // At most one full lap: the loop stops on returning to s, which is not tested again when r
      // was a step away from it.
      PTreeNode stop = s ? s : r;
      PTreeNode run = r;
      do {
        if (RowMatches(run, t)) {
          hit = run;
          break;
        }
        run = SearchStep(run, backspace);
      } while (run != stop);
    }
    // Only a hit commits the new prefix and lengths and moves focus and selection to the found
    // row.
    if (hit) {
      ClearSelection();
      search_prefix_ = t;
      search_char_lengths_ = t_lengths;
      last_hit_ = hit;
      FocusNode(hit);
      SelectNode(hit, true);
    } else if (s && !RowMatches(s, t) && host_) {
      host_->Beep();
    }
  }
  // Re-armed after every non-empty character, found or not; KeyChar checks the deadline first on
  // the next key.
  search_deadline_ = now_ms + IncrementalSearchTimeout;
}

}  // namespace netscry
