/*
 * Holds the list's columns and answers geometry questions in visible-column order, with the list's
 * horizontal scroll subtracted. Setters clamp widths and report changes through ColumnsChanged,
 * which notifies the list and repaints. Mouse handling keeps pressed, hot, clicked and tracking
 * columns: a press in a resize zone starts a width drag, a double click there starts the stepped
 * auto-fit, and a left press and release on one column raises the click. Two timers, the hot timer
 * and the auto-fit step timer, drive the rest.
 */
#include "controls/tree_header.h"

#include <algorithm>

#include "controls/tree_list.h"

namespace netscry {

TColumnIndex TTreeHeader::AddColumn(const TTreeColumn& column) {
  columns_.push_back(column);
  TTreeColumn& c = columns_.back();
  // The upper bound is max(MinWidth, MaxWidth) so std::clamp never gets a range with its upper
  // bound below the lower one; Min 10, Max 5, Width 50 gives 10.
  c.Width = std::clamp(c.Width, c.MinWidth, std::max(c.MinWidth, c.MaxWidth));
  ColumnsChanged();
  return ColumnCount() - 1;
}

void TTreeHeader::SetColumnOptions(TColumnIndex c, TColumnOptions options) {
  if (!IsValidColumn(c)) return;
  TTreeColumn& col = columns_[std::size_t(c)];
  if (col.Options == options) return;
  col.Options = options;
  // A column made invisible cannot stay hot.
  if (hot_column_ == c && !options.Has(coVisible)) hot_column_ = NoColumn;
  ColumnsChanged();
}

void TTreeHeader::SetColumnWidth(TColumnIndex c, int width) {
  if (!IsValidColumn(c)) return;
  TTreeColumn& col = columns_[std::size_t(c)];
  width = std::clamp(width, col.MinWidth, std::max(col.MinWidth, col.MaxWidth));
  if (width == col.Width) return;
  col.Width = width;
  ColumnsChanged();
}

void TTreeHeader::SetColumnText(TColumnIndex c, const std::string& text) {
  if (!IsValidColumn(c)) return;
  columns_[std::size_t(c)].Text = text;
  // Only the caption changed: the header is repainted but the list is not told.
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
}

void TTreeHeader::SetColumnColor(TColumnIndex c, Color color) {
  if (!IsValidColumn(c)) return;
  columns_[std::size_t(c)].Color = color;
  ColumnsChanged();
}

void TTreeHeader::SetColumnAlignment(TColumnIndex c, TAlignment a) {
  if (!IsValidColumn(c)) return;
  columns_[std::size_t(c)].Alignment = a;
  ColumnsChanged();
}

void TTreeHeader::SetColumnLimits(TColumnIndex c, int min_width, int max_width) {
  if (!IsValidColumn(c)) return;
  TTreeColumn& col = columns_[std::size_t(c)];
  col.MinWidth = std::max(0, min_width);
  col.MaxWidth = std::max(col.MinWidth, max_width);
  // MinWidth ≤ MaxWidth now holds, so plain clamping is enough.
  col.Width = std::clamp(col.Width, col.MinWidth, col.MaxWidth);
  ColumnsChanged();
}

void TTreeHeader::ColumnsChanged() {
  // Any column change, visibility included, repaints the whole list.
  tree_.ColumnsChanged();
  if (tree_.Host()) {
    tree_.Host()->InvalidateHeader();
    tree_.Host()->InvalidateRows();
  }
}

void TTreeHeader::ApplyAutoSize() {
  if (!IsValidColumn(auto_size_index_)) return;
  int others = 0;
  for (TColumnIndex c : VisibleColumns())
    if (c != auto_size_index_) others += Column(c).Width;
  TTreeColumn& col = columns_[std::size_t(auto_size_index_)];
  // Example: client width 500 and other visible columns 300 give 200, then clamped to the column's
  // limits.
  col.Width = std::clamp(tree_.ClientWidth() - others, col.MinWidth, std::max(col.MinWidth, col.MaxWidth));
}

// --- Sort state ------------------------------------------------------------------------------------

void TTreeHeader::SetSortColumn(TColumnIndex c) {
  // The upper bound stays at least NoColumn, so a header without columns still gets a valid clamp
  // range.
  c = std::clamp(c, NoColumn, std::max(NoColumn, ColumnCount() - 1));
  if (c == sort_column_) return;
  sort_column_ = c;
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
  tree_.SortOnHeaderChange();
}

void TTreeHeader::SetSortDirection(TSortDirection d) {
  if (d == sort_direction_) return;
  sort_direction_ = d;
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
  tree_.SortOnHeaderChange();
}

// --- Geometry --------------------------------------------------------------------------------------

std::vector<TColumnIndex> TTreeHeader::VisibleColumns() const {
  std::vector<TColumnIndex> v;
  for (TColumnIndex c = 0; c < ColumnCount(); ++c)
    if (Column(c).Options.Has(coVisible)) v.push_back(c);
  return v;
}

int TTreeHeader::ColumnContentLeft(TColumnIndex c) const {
  int x = 0;
  for (TColumnIndex i = 0; i < c && i < ColumnCount(); ++i)
    if (Column(i).Options.Has(coVisible)) x += Column(i).Width;
  return x;
}

int TTreeHeader::ColumnLeft(TColumnIndex c) const { return ColumnContentLeft(c) - tree_.OffsetX(); }

int TTreeHeader::VisibleWidth() const {
  int w = 0;
  for (const TTreeColumn& c : columns_)
    if (c.Options.Has(coVisible)) w += c.Width;
  return w;
}

TColumnIndex TTreeHeader::ColumnAtX(int x) const {
  // Starts at the scroll offset, so x is in window coordinates.
  int left = -tree_.OffsetX();
  for (TColumnIndex c = 0; c < ColumnCount(); ++c) {
    if (!Column(c).Options.Has(coVisible)) continue;
    int right = left + Column(c).Width;
    if (x >= left && x < right) return c;
    left = right;
  }
  return NoColumn;
}

TColumnIndex TTreeHeader::ResizeZoneAt(int x) const {
  // Asked on every mouse move over the header: one pass over the columns. Where the zones of
  // narrow neighbours overlap, the rightmost column's zone wins.
  TColumnIndex found = NoColumn;
  int edge = -tree_.OffsetX();
  for (TColumnIndex c = 0; c < ColumnCount(); ++c) {
    const TTreeColumn& col = Column(c);
    if (!col.Options.Has(coVisible)) continue;
    edge += col.Width;
    // The zone runs from 4 px left of the right edge to 2 px right of it; an edge at 100 gives 96
    // … 102.
    if (col.Options.Has(coResizable) && x >= edge - 4 && x <= edge + 2) found = c;
  }
  return found;
}

HeaderCursor TTreeHeader::CursorAt(Point p) const {
  if (Tracking() || ResizeZoneAt(p.x) != NoColumn) return HeaderCursor::HorizontalSplit;
  return HeaderCursor::Arrow;
}

// --- Mouse -----------------------------------------------------------------------------------------

void TTreeHeader::MouseDown(TMouseButton button, Point p, TShiftState shift, bool double_click) {
  if (button != TMouseButton::mbLeft) return;
  // A new press first completes any running auto-fit.
  FinishAutoFit();
  drag_press_ = false;
  TColumnIndex zone = ResizeZoneAt(p.x);
  if (double_click) {
    if (zone != NoColumn) {
      const TTreeColumn& col = Column(zone);
      // The animation starts only when the clamped fit differs from the current width.
      const int target = std::clamp(AutoFitWidth(zone), col.MinWidth, std::max(col.MinWidth, col.MaxWidth));
      if (target != col.Width) {
        anim_column_ = zone;
        anim_from_ = col.Width;
        anim_to_ = target;
        anim_step_ = 0;
      }
    } else {
      TColumnIndex c = ColumnAtX(p.x);
      if (tree_.OnHeaderDblClick) tree_.OnHeaderDblClick(*this, {c, button, shift});
    }
    // The release that ends a double click reports no column.
    pressed_column_ = NoColumn;
    if (tree_.Host()) tree_.Host()->InvalidateHeader();
    return;
  }
  if (zone != NoColumn) {
    tracking_column_ = zone;
    // Set even if Escape later ends tracking, so the release is still swallowed.
    drag_press_ = true;
    // Escape ends the drag: the keys must come to the list while it lasts.
    if (!tree_.Focused() && tree_.Host()) tree_.Host()->TakeFocus();
    return;
  }
  pressed_column_ = ColumnAtX(p.x);
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
}

void TTreeHeader::MouseMove(Point p) {
  if (Tracking()) {
    // The new width is the mouse x minus the column's scrolled left; SetColumnWidth clamps it and
    // repaints.
    SetColumnWidth(tracking_column_, p.x - ColumnLeft(tracking_column_));
    return;
  }
  TColumnIndex c = ColumnAtX(p.x);
  // Outside the header's height nothing is hot.
  if (p.y < 0 || p.y >= kHeight) c = NoColumn;
  if (c != hot_column_) {
    hot_column_ = c;
    if (tree_.Host()) tree_.Host()->InvalidateHeader();
  }
  // HotTimerFired ignores ticks until this flag is set; it clears hot state once the mouse leaves
  // or strays off the pressed column.
  hot_timer_running_ = true;
}

void TTreeHeader::MouseUp(TMouseButton button, Point p, TShiftState shift) {
  // The release that ends a width drag is never a click.
  if (button == TMouseButton::mbLeft && (Tracking() || drag_press_)) {
    tracking_column_ = NoColumn;
    drag_press_ = false;
    return;
  }
  TColumnIndex under = ColumnAtX(p.x);
  // A column without coAllowClick reports NoColumn.
  if (under != NoColumn && !Column(under).Options.Has(coAllowClick)) under = NoColumn;
  if (button == TMouseButton::mbLeft) {
    // A left click counts only when released over the column it was pressed on; other buttons take
    // the column under the release.
    clicked_column_ = (under != NoColumn && under == pressed_column_) ? under : NoColumn;
  } else {
    clicked_column_ = under;
  }
  TTreeHeaderHitInfo hit{clicked_column_, button, shift};
  if (tree_.OnHeaderClick) tree_.OnHeaderClick(*this, hit);
  if (button == TMouseButton::mbLeft) pressed_column_ = NoColumn;
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
  if (button == TMouseButton::mbRight) {
    TPopupMenu menu = tree_.AskPopupMenu(nullptr, clicked_column_, p);
    // The menu point is the release point moved up by the header's height.
    if (menu && tree_.Host()) tree_.Host()->ShowPopup(menu, {p.x, p.y - kHeight});
  }
}

// drag_press_ stays set, so the coming release still is no click.
void TTreeHeader::CancelTracking() { tracking_column_ = NoColumn; }

void TTreeHeader::ReleaseOutside() {
  tracking_column_ = NoColumn;
  drag_press_ = false;
  pressed_column_ = NoColumn;
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
}

void TTreeHeader::HotTimerFired(std::optional<Point> mouse) {
  if (!hot_timer_running_) return;
  bool outside = !mouse.has_value();
  bool off_pressed = false;
  // Over the header but off the column that was pressed also ends the hot state.
  if (mouse && pressed_column_ != NoColumn) off_pressed = ColumnAtX(mouse->x) != pressed_column_;
  if (!outside && !off_pressed) return;
  hot_column_ = NoColumn;
  clicked_column_ = NoColumn;
  pressed_column_ = NoColumn;
  hot_timer_running_ = false;
  if (tree_.Host()) tree_.Host()->InvalidateHeader();
}

void TTreeHeader::AutoFitTimerFired() {
  if (!AutoFitAnimating()) return;
  ++anim_step_;
  const TColumnIndex c = anim_column_;
  // The column is saved before clearing, so the last step still sets the target width. Example:
  // 100 to 160 gives 110 at step 1 and 160 at step 6.
  if (anim_step_ >= kAutoFitSteps) anim_column_ = NoColumn;
  SetColumnWidth(c, anim_from_ + (anim_to_ - anim_from_) * anim_step_ / kAutoFitSteps);
}

void TTreeHeader::FinishAutoFit() {
  if (!AutoFitAnimating()) return;
  // One more firing then runs the last step and lands on the target.
  anim_step_ = kAutoFitSteps - 1;
  AutoFitTimerFired();
}

int TTreeHeader::AutoFitWidth(TColumnIndex c) {
  int best = 0;
  // The rows shown: the column fits what the user sees.
  for (PTreeNode n = tree_.FirstShownNode(); n; n = tree_.NextShownNode(n))
    best = std::max(best, tree_.CellContentWidth(n, c));
  return best + 1;  // the vertical grid line
}

}  // namespace netscry
