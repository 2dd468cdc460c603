// Painting of the rows and the header, text shortening and the tooltip decision.
#include <algorithm>

#include "base/utf_text.h"
#include "controls/tree_list.h"

namespace netscry {

namespace {

// Draws a one-pixel outline on r's inner edge pixels, with the bottom row at bottom − 1 and the
// right column at right − 1, so the frame stays inside a half-open rectangle; an empty rectangle
// draws nothing.
void Frame(Canvas& c, const Rect& r, Color color) {
  if (r.IsEmpty()) return;
  c.Line(r.left, r.top, r.right, r.top, color);
  c.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, color);
  c.Line(r.left, r.top, r.left, r.bottom, color);
  c.Line(r.right - 1, r.top, r.right - 1, r.bottom, color);
}

}  // namespace

// Returns text unchanged when it fits, an empty string when even "..." is too wide, and otherwise
// the longest whole-character prefix plus "...". Utf8CharStarts gives the byte offset of each
// character plus the end, so chars is starts.size() − 1. The binary search relies on a prefix
// never measuring narrower than a shorter one. Trace for six characters where "abc..." fits but
// "abcd..." does not: lo 0, hi 5; mid 3 fits, so lo is 3; mid 4 fails, so hi is 3; the result is
// "abc...". When no prefix fits, the result is just "...".
std::string TStringTreeList::ShortenText(std::string_view text, int width,
                                         const std::function<int(std::string_view)>& measure) {
  if (measure(text) <= width) return std::string(text);
  int ellipsis = measure("...");
  if (ellipsis > width) return {};
  std::vector<std::size_t> starts = Utf8CharStarts(text);
  std::size_t chars = starts.size() - 1;
  // Largest k ≤ chars − 1 whose first k characters plus "..." fit.
  std::size_t lo = 0, hi = chars == 0 ? 0 : chars - 1;
  while (lo < hi) {
    std::size_t mid = (lo + hi + 1) / 2;
    if (measure(text.substr(0, starts[mid])) + ellipsis <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  return std::string(text.substr(0, starts[lo])) + "...";
}

// Places one cell's state image and text; row_top is 0 for a paint strip and the row's client top
// for tooltips. The cell loses its bottom pixel row to the grid line, and its right pixel column
// too unless it is the last-positioned column. full_text_rect is where the unshortened text would
// sit, with a TextMargin on each side; TooltipAt compares it with the column. Example: with
// cell.right at 200 and TextMargin at 4, a shortened right-aligned text of width 150 gets
// full_left 200 − 150 − 8 = 42, so its rectangle ends exactly at 200.
TStringTreeList::CellTextLayout TStringTreeList::LayoutCell(PTreeNode node, TColumnIndex column, int row_top) {
  CellTextLayout l{};
  const TTreeColumn& col = header_.Column(column);
  int left = header_.ColumnLeft(column);
  l.cell = {left, row_top, left + col.Width, row_top + DefaultNodeHeight - 1};
  if (column != header_.LastPositionColumn()) l.cell.right -= 1;
  l.image_index = StateImageIndex(node, column);
  bool has_image = l.image_index >= 0;
  l.content_left = l.cell.left + Margin + (has_image ? kStateImageWidth + kStateImageGap : 0);
  l.full_text = CellText(node, column);
  auto measure = [this](std::string_view s) { return MeasureText(s).cx; };
  l.full_width = measure(l.full_text);
  int inset_left = l.content_left + TextMargin;
  int avail = l.cell.right - TextMargin - inset_left;
  l.shortened = l.full_width > avail;
  if (!l.shortened) {
    l.shown_text = l.full_text;
    switch (col.Alignment) {
      case TAlignment::taLeftJustify: l.text_x = inset_left; break;
      case TAlignment::taRightJustify: l.text_x = l.cell.right - TextMargin - l.full_width; break;
      // Centred text gets half of the spare width; integer division puts an odd leftover pixel on
      // the right.
      case TAlignment::taCenter: l.text_x = inset_left + (avail - l.full_width) / 2; break;
    }
  } else {
    // Shortened text starts at the left inset unless it is right-aligned, where the shortened
    // string, not the full one, is set against the right margin.
    l.shown_text = ShortenText(l.full_text, avail, measure);
    l.text_x = col.Alignment == TAlignment::taRightJustify ? l.cell.right - TextMargin - measure(l.shown_text)
                                                           : inset_left;
  }
  int full_left = l.text_x - TextMargin;
  // For shortened text the rectangle starts at content_left and runs past the cell, which is what
  // makes TooltipAt offer the full text.
  if (l.shortened && col.Alignment != TAlignment::taRightJustify) full_left = l.content_left;
  if (l.shortened && col.Alignment == TAlignment::taRightJustify)
    full_left = l.cell.right - l.full_width - 2 * TextMargin;
  l.full_text_rect = {full_left, row_top, full_left + l.full_width + 2 * TextMargin, row_top + DefaultNodeHeight};
  return l;
}

// Paints one row into a strip whose y origin is the row's top, and does nothing for a node that
// has no shown index. For each visible column, the order is: background, grid dots, column colour,
// selection fill and frame, focus rectangle, state image, text, and last OnAfterCellPaint, so the
// handler draws over everything else.
void TStringTreeList::PaintRow(Canvas& strip, PTreeNode node) {
  const int index = ShownIndex(node);
  if (index < 0) return;
  const int content_top = index * DefaultNodeHeight;  // of the row, for the dots
  const int h = DefaultNodeHeight;
  strip.FillRect({0, 0, client_width_, h}, Colors.Background);
  strip.SetFont(Font);
  const bool selected = node == selected_;
  const Color sel_fill = focused_window_ ? Colors.FocusedSelectionColor : Colors.UnfocusedSelectionColor;
  const Color sel_frame = focused_window_ ? Colors.FocusedSelectionBorderColor : Colors.UnfocusedSelectionBorderColor;
  // Every text of the row has the font's height: measured once, at the first text drawn.
  int text_height = -1;
  // Grid dots keep a checkerboard fixed to the content, so they line up across cells and rows.
  const int dot_phase = offset_x_ + content_top;
  for (TColumnIndex c : header_.VisibleColumns()) {
    const TTreeColumn& col = header_.Column(c);
    int left = header_.ColumnLeft(c);
    int right = left + col.Width;
    // Columns wholly left or right of the client area are skipped.
    if (right <= 0 || left >= client_width_) continue;
    Rect cell{left, 0, right, h};
    // The bottom dots span the full cell before the cell shrinks by one row, so the separators run
    // on unbroken and later fills keep off them.
    if (cell.right > cell.left)
      strip.DottedLine(cell.left, cell.bottom - 1, cell.right, cell.bottom - 1, Colors.GridLineColor,
                       Colors.Background, dot_phase);
    cell.bottom -= 1;
    // The vertical separator is skipped for the last-positioned column, in the same way that
    // LayoutCell keeps that cell's full width.
    if (c != header_.LastPositionColumn()) {
      strip.DottedLine(cell.right - 1, cell.top, cell.right - 1, cell.bottom, Colors.GridLineColor, Colors.Background,
                       dot_phase);
      cell.right -= 1;
    }
    if (!col.Options.Has(coParentColor)) strip.FillRect(cell, col.Color);
    if (selected) {
      strip.FillRect(cell, sel_fill);
      Frame(strip, cell, sel_frame);
    }
    CellTextLayout l = LayoutCell(node, c, 0);
    if (focused_window_ && node == focused_ && c == focus_column_) {
      // The focus rectangle covers the text's full width plus margins but is cut at the cell's
      // right edge.
      Rect focus{l.content_left, cell.top, std::min(cell.right, l.content_left + l.full_width + 2 * TextMargin),
                 cell.bottom};
      strip.DrawFocusRect(focus);
    }
    // An index that is past the image source's count draws nothing. The image is centred in the
    // full row height, including the grid line.
    if (l.image_index >= 0 && state_images_ && l.image_index < state_images_->Count()) {
      Size is = state_images_->ImageSize();
      state_images_->Draw(strip, l.image_index, cell.left + Margin, (h - is.cy) / 2);
    }
    if (!l.shown_text.empty()) {
      if (text_height < 0) text_height = strip.TextExtent(l.shown_text).cy;
      int y = cell.top + (cell.Height() - text_height) / 2;
      // An unfocused window shows its selection with normal window text.
      Color color = (selected && focused_window_) ? Colors.HighlightText : Colors.WindowText;
      // The text is clipped to the cell, so a long unshortened width cannot spill into the next
      // column.
      strip.TextOut(l.text_x, y, l.shown_text, color, cell);
    }
    if (OnAfterCellPaint) OnAfterCellPaint(*this, strip, node, c, cell);
  }
}

// Paints every row that the update rectangle touches, with the rectangle clamped to the client
// area. Example with a row height of 16, offset_y_ 40 and an update from 0 to 50: first is 40 / 16
// = 2 and last is (49 + 40) / 16 = 5, and row 2 starts at 2 × 16 − 40 = −8. Rows after the first
// are reached with NextShownNode rather than by index. A node counts as initialized at its first
// paint.
void TStringTreeList::PaintRows(RowStripSink& strips, Canvas& below, const Rect& update) {
  const int count = ShownRowCount();
  int first = std::max(0, (std::max(update.top, 0) + offset_y_) / DefaultNodeHeight);
  int last = std::min(count - 1, (std::min(update.bottom, client_height_) - 1 + offset_y_) / DefaultNodeHeight);
  PTreeNode node = first <= last ? ShownRowAt(first) : nullptr;
  for (int i = first; node && i <= last; ++i, node = NextShownNode(node)) {
    int top = i * DefaultNodeHeight - offset_y_;
    Canvas& strip = strips.BeginStrip({0, top, client_width_, top + DefaultNodeHeight});
    if (!node->initialized) {
      node->initialized = true;
      --uninitialized_;
    }
    PaintRow(strip, node);
    strips.EndStrip();
  }
  // The client area below the last row is filled on below, starting no higher than the update
  // rectangle's top.
  int rows_bottom = count * DefaultNodeHeight - offset_y_;
  if (rows_bottom < update.bottom)
    below.FillRect({update.left, std::max(rows_bottom, update.top), update.right, update.bottom}, Colors.Background);
}

// Picks the work area that shows the largest part of the tip, keeping the first on a tie. When
// nothing overlaps, it picks the nearest area by squared gap. Once any area overlaps,
// non-overlapping areas can no longer win. The tip is then moved only left or up to bring its
// right and bottom edges inside; for example, a right edge at 1930 against an area ending at 1920
// gives dx −10. An empty list leaves the tip where it is.
Rect TStringTreeList::PlaceTooltip(const Rect& tip, const std::vector<Rect>& work_areas) {
  if (work_areas.empty()) return tip;
  // The monitor showing most of the tip; without any overlap, the nearest one.
  const Rect* best = nullptr;
  long long best_area = 0;
  long long best_distance = 0;
  for (const Rect& area : work_areas) {
    const Rect common = tip.Intersect(area);
    // The product is formed in long long so that large rectangles cannot overflow int.
    const long long overlap = common.IsEmpty() ? 0 : static_cast<long long>(common.Width()) * common.Height();
    const long long dx = std::max({0, area.left - tip.right, tip.left - area.right});
    const long long dy = std::max({0, area.top - tip.bottom, tip.top - area.bottom});
    const long long distance = dx * dx + dy * dy;
    if (!best || overlap > best_area || (overlap == 0 && best_area == 0 && distance < best_distance)) {
      best = &area;
      best_area = overlap;
      best_distance = distance;
    }
  }
  const int dx = std::min(0, best->right - tip.right);
  const int dy = std::min(0, best->bottom - tip.bottom);
  return tip.Offset(dx, dy);
}

// Decides whether the mouse at p should get a tooltip. The remembered rectangle is forgotten once
// the mouse leaves it, so the same tip can show again later, while staying inside it returns
// nullopt. There is no tip during capture, while the application is inactive, while the header is
// tracking, or outside the client area. A hint from OnGetHint takes precedence over the cell text.
// Otherwise a tip appears only over the full text's rectangle, and only when that rectangle
// reaches past the visible part of the column or the client area.
std::optional<TreeTooltip> TStringTreeList::TooltipAt(Point p, bool app_active, bool captured) {
  if (last_tooltip_rect_ && !last_tooltip_rect_->Contains(p)) last_tooltip_rect_.reset();
  if (captured || !app_active || header_.Tracking()) return std::nullopt;
  if (p.x < 0 || p.y < 0 || p.x >= client_width_ || p.y >= client_height_) return std::nullopt;
  PTreeNode node = NodeAtY(p.y);
  TColumnIndex column = header_.ColumnAtX(p.x);
  if (!node || column == NoColumn) return std::nullopt;
  Rect row = RowRect(node);
  CellTextLayout l = LayoutCell(node, column, row.top);
  std::string hint;
  if (OnGetHint) OnGetHint(*this, node, column, hint);
  if (!hint.empty()) return HintAt(p, l, std::move(hint), node, column);
  const Rect& r = l.full_text_rect;
  if (!r.Contains(p)) return std::nullopt;
  int col_left = header_.ColumnLeft(column);
  int col_right = col_left + header_.Column(column).Width;
  // col_right − 1 excludes the column's separator pixel, and both sides are clipped to the client
  // area, so a column that is scrolled partly out of view also counts as cut.
  bool beyond = r.right > std::min(col_right - 1, client_width_) || r.left < std::max(col_left, 0) || r.top < 0 ||
                r.bottom > client_height_;
  if (!beyond) return std::nullopt;
  if (last_tooltip_rect_ && *last_tooltip_rect_ == r) return std::nullopt;
  last_tooltip_rect_ = r;
  TreeTooltip t;
  t.text_rect = r;
  // The window is one pixel wider on the left, right and top than the text, but not lower.
  t.window_rect = {r.left - 1, r.top - 1, r.right + 1, r.bottom};
  t.text = l.full_text;
  t.node = node;
  t.column = column;
  return t;
}

// A hint shows only while the mouse is in the cell, not merely on its text. The remembered keep
// rectangle is also returned as text_rect, so TooltipAt keeps this hint while the mouse stays
// anywhere in the cell or over the hint.
std::optional<TreeTooltip> TStringTreeList::HintAt(Point p, const CellTextLayout& l, std::string hint, PTreeNode node,
                                                   TColumnIndex column) {
  if (!l.cell.Contains(p)) return std::nullopt;
  // The hint's text where the cell's text begins; the tip stays while the mouse is over the
  // cell or the tip.
  const int left = l.content_left;
  const Rect text{left, l.cell.top, left + MeasureText(hint).cx + 2 * TextMargin, l.cell.top + DefaultNodeHeight};
  const Rect keep{std::min(text.left, l.cell.left), text.top, std::max(text.right, l.cell.right), text.bottom};
  if (last_tooltip_rect_ && *last_tooltip_rect_ == keep) return std::nullopt;
  last_tooltip_rect_ = keep;
  TreeTooltip t;
  t.text_rect = keep;
  t.window_rect = {text.left - 1, text.top - 1, text.right + 1, text.bottom};
  t.text = std::move(hint);
  t.node = node;
  t.column = column;
  return t;
}

// --- Header ----------------------------------------------------------------------------------------

namespace {

// Face colours of the unthemed header: normal, hot and pressed items.
constexpr Color kFaceNormal = Rgb(235, 234, 219);
constexpr Color kFaceHot = Rgb(250, 248, 243);
constexpr Color kFacePressed = Rgb(222, 223, 216);

// Shades the item's three bottom pixel rows with three separate lines.
void PaintFlatBottom(Canvas& c, const Rect& r) {
  c.Line(r.left, r.bottom - 3, r.right, r.bottom - 3, Rgb(224, 222, 207));
  c.Line(r.left, r.bottom - 2, r.right, r.bottom - 2, Rgb(213, 210, 195));
  c.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, Rgb(203, 199, 184));
}

// Draws the sort arrow with its left edge at x, vertically centred in item_height. In themed mode
// there are five rows, and row i runs from x + 4 − i to x + 5 + i. The flat glyph's half-widths by
// row are 0, 1, 1, 2, 2, 3, 3, 4. At the tip l equals r, so the fill line is skipped and the white
// pixel overwrites the dark one.
void PaintSortGlyph(Canvas& c, int x, int item_height, bool ascending, bool themed) {
  if (themed) {
    const int h = 5;
    int top = (item_height - h) / 2;
    for (int i = 0; i < h; ++i) {
      int row = ascending ? i : h - 1 - i;  // widest row at the bottom when pointing up
      int half = i;
      c.Line(x + 4 - half, top + row, x + 5 + half, top + row, Rgb(154, 154, 154));
    }
    return;
  }
  const int h = 8;
  int top = (item_height - h) / 2;
  for (int i = 0; i < h; ++i) {
    int half = (i * 4 + 3) / 7;  // 0 at the tip, 4 at the base: 9 pixels wide
    int y = top + (ascending ? i : h - 1 - i);
    int l = x + 4 - half, r = x + 4 + half;
    if (i == h - 1) {
      // The base: dark under an up-pointing glyph's shadow side, white on the lit side.
      c.Line(l, y, r + 1, y, ascending ? kWhite : Rgb(134, 134, 134));
      continue;
    }
    if (r > l) c.Line(l + 1, y, r, y, Rgb(197, 197, 197));
    c.SetPixel(l, y, Rgb(134, 134, 134));
    c.SetPixel(r, y, kWhite);
  }
}

}  // namespace

// Paints one header item: its face, either from the theme or drawn flat, then the caption and the
// sort glyph. A pressed item draws as pressed only while the header isn't tracking, and hot needs
// HotTrack and an enabled column. Centring applies only to a caption that was not shortened; a
// shortened centred caption is drawn left-aligned. A pressed item shifts its text and glyph one
// pixel right and down. Passing kHeight + 2 × shift lowers the glyph's centred top by exactly
// shift.
void TTreeHeader::PaintItem(Canvas& canvas, TColumnIndex c, const Rect& r, const HeaderTheme* theme) const {
  const TTreeColumn& col = Column(c);
  const bool pressed = c == pressed_column_ && !Tracking();
  const bool hot = !pressed && c == hot_column_ && HotTrack && col.Options.Has(coEnabled);
  if (theme) {
    theme->DrawItem(canvas, r, pressed ? HeaderTheme::ItemState::Pressed
                               : hot   ? HeaderTheme::ItemState::Hot
                                       : HeaderTheme::ItemState::Normal);
  } else if (pressed) {
    canvas.FillRect(r, kFacePressed);
    Color outer = Rgb(165, 165, 151);
    canvas.Line(r.left, r.top, r.left, r.bottom, outer);
    canvas.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, outer);
    canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom, outer);
    canvas.Line(r.left + 1, r.top, r.left + 1, r.bottom - 1, Rgb(193, 194, 184));
    canvas.Line(r.left + 1, r.top, r.right - 1, r.top, Rgb(193, 194, 184));
    canvas.Line(r.left + 2, r.top + 1, r.left + 2, r.bottom - 1, Rgb(208, 209, 201));
    canvas.Line(r.left + 2, r.top + 1, r.right - 1, r.top + 1, Rgb(208, 209, 201));
  } else if (hot) {
    canvas.FillRect(r, kFaceHot);
    canvas.Line(r.left + 1, r.bottom - 3, r.right - 1, r.bottom - 3, Rgb(227, 150, 88));
    canvas.Line(r.left, r.bottom - 2, r.right, r.bottom - 2, Rgb(227, 145, 79));
    canvas.Line(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, Rgb(207, 114, 37));
  } else {
    canvas.FillRect(r, kFaceNormal);
    canvas.Line(r.right - 2, r.top + 3, r.right - 2, r.bottom - 5, Rgb(199, 197, 178));
    canvas.Line(r.right - 1, r.top + 3, r.right - 1, r.bottom - 5, kWhite);
    PaintFlatBottom(canvas, r);
  }

  canvas.SetFont(Font);
  const bool glyph = ShowSortGlyphs && c == sort_column_;
  const int glyph_space = glyph ? kGlyphGap + kGlyphWidth : 0;
  const int shift = pressed ? 1 : 0;
  Rect inner = r.Inflate(-2, -2);
  // avail can be negative on a narrow item, and it is clamped to 0 when passed to ShortenText.
  int avail = inner.right - TStringTreeList::Margin - (inner.left + TStringTreeList::Margin) - glyph_space;
  auto measure = [&canvas](std::string_view s) { return canvas.TextWidth(s); };
  std::string shown = TStringTreeList::ShortenText(col.Text, std::max(0, avail), measure);
  int w = measure(shown);
  int x = inner.left + TStringTreeList::Margin;
  if (col.Alignment == TAlignment::taCenter && shown == col.Text)
    x = r.left + (r.Width() - w - glyph_space) / 2;
  else if (col.Alignment == TAlignment::taRightJustify)
    x = inner.right - TStringTreeList::Margin - w - glyph_space;
  // An empty caption is measured as "A" so that y still gets a line height.
  int text_h = canvas.TextExtent(shown.empty() ? std::string_view("A") : std::string_view(shown)).cy;
  int y = inner.top + (inner.Height() - text_h) / 2;
  // The hot text colour is used only in flat mode; themed items keep HeaderText.
  Color color = (hot && !theme) ? tree_.Colors.HeaderHotColor : tree_.Colors.HeaderText;
  if (!shown.empty()) canvas.TextOut(x + shift, y + shift, shown, color, inner);
  if (glyph) PaintSortGlyph(canvas, x + w + kGlyphGap + shift, kHeight + 2 * shift, sort_direction_ == sdAscending, theme != nullptr);
}

// Paints the visible header items and then fills the strip to the right of the last one. right_end
// starts at −OffsetX() and is updated even for items that are skipped off-screen, so it ends at
// the last visible column's right edge. With no columns, the fill starts at x 0.
void TTreeHeader::Paint(Canvas& canvas, int width, const HeaderTheme* theme) const {
  int right_end = -tree_.OffsetX();
  for (TColumnIndex c : VisibleColumns()) {
    Rect r{ColumnLeft(c), 0, ColumnLeft(c) + Column(c).Width, kHeight};
    right_end = r.right;
    if (r.right <= 0 || r.left >= width) continue;
    PaintItem(canvas, c, r, theme);
  }
  if (right_end < width) {
    Rect rest{std::max(right_end, 0), 0, width, kHeight};
    if (theme) {
      theme->DrawRightArea(canvas, rest);
    } else {
      canvas.FillRect(rest, kFaceNormal);
      PaintFlatBottom(canvas, rest);
    }
  }
}

}  // namespace netscry
