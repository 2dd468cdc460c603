/*
 * Holds the platform-neutral input logic and painting of the hot button. HotButtonInput is a small
 * state machine: each input (mouse move, leave, left down and up, lost capture, keys, focus,
 * enable) updates its flags. It then returns HotButtonEffects that tell the caller whether to
 * repaint, take focus, capture or release the mouse, or fire a click. Visual() condenses those
 * flags into HotButtonVisual. PaintHotButtonFace draws that visual state as a bevel, a frame, a
 * vertical gradient and a hot or focus ring. PaintHotButtonContent draws an optional glyph and a
 * caption that LayoutCaption wraps and centres in the area LayoutHotButton leaves.
 */
#include "controls/hot_button/hot_button.h"

#include <algorithm>
#include <cmath>

#include "base/utf_text.h"
#include "controls/hot_button/hot_colors.h"

namespace netscry {

// --- State -----------------------------------------------------------------------------------

ThemedFace ThemedFaceOf(const HotButtonVisual& v) {
  // Checked in order of precedence: disabled, then pressed, hot and focused.
  if (!v.enabled) return ThemedFace::kDisabled;
  if (v.pressed) return ThemedFace::kPressed;
  if (v.hot) return ThemedFace::kHot;
  if (v.focused) return ThemedFace::kDefaulted;
  return ThemedFace::kNormal;
}

HotButtonEffects HotButtonInput::SetInside(bool inside) {
  HotButtonEffects e;
  // A repaint is asked for only when the inside flag actually changes.
  if (inside_ != inside) {
    inside_ = inside;
    e.repaint = true;
  }
  return e;
}

HotButtonEffects HotButtonInput::MouseMove(Point p, Size client) {
  // A disabled button ignores movement; MouseLeave still clears the hover.
  if (!enabled_) return {};
  return SetInside(Rect{0, 0, client.cx, client.cy}.Contains(p));
}

HotButtonEffects HotButtonInput::MouseLeave() { return SetInside(false); }

HotButtonEffects HotButtonInput::LeftDown(Point p, Size client) {
  if (!enabled_) return {};
  HotButtonEffects e = SetInside(Rect{0, 0, client.cx, client.cy}.Contains(p));
  // Tracking starts with a capture, so the matching LeftUp arrives even if the pointer is released
  // outside.
  tracking_ = true;
  e.take_focus = true;
  e.capture = true;
  e.repaint = true;
  return e;
}

HotButtonEffects HotButtonInput::LeftUp(Point p, Size client) {
  // Only a release that follows a tracked press counts, and it clicks only when released inside
  // the client area.
  if (!tracking_) return {};
  const bool inside = Rect{0, 0, client.cx, client.cy}.Contains(p);
  HotButtonEffects e = SetInside(inside);
  tracking_ = false;
  e.release_capture = true;
  e.repaint = true;
  e.click = inside;
  return e;
}

HotButtonEffects HotButtonInput::CaptureLost() {
  // Losing the capture ends tracking without a click; the hover flag is left as it was.
  if (!tracking_) return {};
  tracking_ = false;
  HotButtonEffects e;
  e.repaint = true;
  return e;
}

HotButtonEffects HotButtonInput::KeyDown(HotButtonKey key, bool alt) {
  HotButtonEffects e;
  if (!enabled_) return e;
  // Space only arms the press, and the click comes from KeyUp; space_held_ makes repeated
  // key-downs do nothing.
  if (key == HotButtonKey::kSpace && !alt && !space_held_) {
    space_held_ = true;
    e.repaint = true;
  } else if (key == HotButtonKey::kEnter && focused_) {
    e.click = true;
  }
  return e;
}

HotButtonEffects HotButtonInput::KeyUp(HotButtonKey key) {
  HotButtonEffects e;
  if (key != HotButtonKey::kSpace || !space_held_) return e;
  space_held_ = false;
  e.repaint = true;
  // A held space clicks on release only if the button is still enabled.
  e.click = enabled_;
  return e;
}

HotButtonEffects HotButtonInput::FocusChanged(bool focused) {
  HotButtonEffects e;
  if (focused_ != focused) e.repaint = true;
  focused_ = focused;
  // Losing the focus while space is held abandons that press without a click.
  if (!focused && space_held_) {
    space_held_ = false;
    e.repaint = true;
  }
  return e;
}

HotButtonEffects HotButtonInput::SetEnabled(bool enabled) {
  HotButtonEffects e;
  if (enabled_ == enabled) return e;
  enabled_ = enabled;
  e.repaint = true;
  // Disabling drops hover and a held space, and ends tracking with a capture release so no click
  // can follow.
  if (!enabled) {
    inside_ = false;
    space_held_ = false;
    if (tracking_) {
      tracking_ = false;
      e.release_capture = true;
    }
  }
  return e;
}

HotButtonVisual HotButtonInput::Visual() const {
  HotButtonVisual v;
  v.enabled = enabled_;
  v.focused = focused_;
  // Shown pressed only with the focus: while tracking with the pointer inside, or while space is
  // held.
  v.pressed = enabled_ && focused_ && ((tracking_ && inside_) || space_held_);
  v.hot = enabled_ && inside_;
  return v;
}

// --- Glyph and layout ------------------------------------------------------------------------

Size HotButtonGlyph::ImageSize() const {
  if (Empty()) return {};
  // The bitmap is a strip of num_glyphs equal cells, with at least one cell assumed.
  const int n = std::max(num_glyphs, 1);
  return {bitmap.Width() / n, bitmap.Height()};
}

Rect HotButtonGlyph::ImageRect(bool enabled) const {
  const Size s = ImageSize();
  // The second cell is used for the disabled look when there are at least two cells.
  const int index = (!enabled && num_glyphs >= 2) ? 1 : 0;
  return {index * s.cx, 0, (index + 1) * s.cx, s.cy};
}

namespace {

// Halves rounding toward negative infinity: 3 gives 1, -3 gives -2.
int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

HotButtonLayout LayoutHotButton(Size client, Size glyph_size, int margin, int spacing) {
  HotButtonLayout out;
  // Content is 5 pixels in from each edge.
  out.content = Rect{0, 0, client.cx, client.cy}.Inflate(-5, -5);
  out.caption_area = out.content;
  if (glyph_size.cx > 0 && glyph_size.cy > 0) {
    out.glyph_at = Point{out.content.left + margin,
                         out.content.top + FloorDiv2(out.content.Height() - glyph_size.cy + 1)};
    // The caption starts after the glyph's margin, width and spacing.
    out.caption_area.left += margin + glyph_size.cx + spacing;
  }
  return out;
}

namespace {

bool IsBlank(char c) { return c == ' '; }

// The longest prefix of word (in whole characters, at least one) that fits in width.
std::size_t FittingPrefix(Canvas& canvas, std::string_view word, int width) {
  const std::vector<std::size_t> starts = Utf8CharStarts(word);
  // At least one whole character is always taken, even when it alone is wider than width, so
  // cutting a word always progresses.
  std::size_t best = starts.size() > 1 ? starts[1] : word.size();
  for (std::size_t i = 2; i < starts.size(); ++i) {
    if (canvas.TextWidth(word.substr(0, starts[i])) > width) break;
    best = starts[i];
  }
  return best;
}

}  // namespace

std::vector<CaptionLine> LayoutCaption(Canvas& canvas, const std::string& caption, const Rect& area) {
  std::vector<CaptionLine> lines;
  if (caption.empty()) return lines;
  const int width = std::max(area.Width(), 0);
  std::vector<std::string> texts;
  // A caption that fits is kept as one line, blanks and all.
  if (canvas.TextWidth(caption) <= width) {
    texts.push_back(caption);
  } else {
    // Greedy filling at blanks; a word that does not fit alone is cut between characters.
    std::string_view rest = caption;
    std::string line;
    auto flush = [&] {
      texts.push_back(line);
      line.clear();
    };
    while (!rest.empty()) {
      std::size_t blanks = 0;
      while (blanks < rest.size() && IsBlank(rest[blanks])) ++blanks;
      std::size_t end = blanks;
      while (end < rest.size() && !IsBlank(rest[end])) ++end;
      const std::string_view gap = rest.substr(0, blanks), word = rest.substr(blanks, end - blanks);
      rest.remove_prefix(end);
      // An empty word can only follow trailing blanks, so the loop ends there.
      if (word.empty()) break;  // trailing blanks
      // Words join the current line with the blanks that separated them in the caption.
      std::string candidate = line.empty() ? std::string(word) : line + std::string(gap) + std::string(word);
      if (canvas.TextWidth(candidate) <= width) {
        line = std::move(candidate);
        continue;
      }
      if (!line.empty()) flush();
      std::string_view piece = word;
      // The word is cut into pieces that fit; the last piece stays as the current line so later
      // words can follow it.
      while (canvas.TextWidth(piece) > width) {
        const std::size_t n = FittingPrefix(canvas, piece, width);
        line = std::string(piece.substr(0, n));
        flush();
        piece.remove_prefix(n);
        if (piece.empty()) break;
      }
      line = std::string(piece);
    }
    if (!line.empty()) flush();
  }
  // Every line uses the height of the whole caption.
  const int line_height = canvas.TextExtent(caption).cy;
  const int total = line_height * int(texts.size());
  // The block of lines is centred vertically; when it is taller than the area, it starts above the
  // area's top.
  int y = area.top + FloorDiv2(area.Height() - total);
  for (std::string& t : texts) {
    const int w = canvas.TextWidth(t);
    // Each line is centred horizontally on its own width.
    lines.push_back({area.left + FloorDiv2(area.Width() - w), y, std::move(t)});
    y += line_height;
  }
  return lines;
}

// --- Face ------------------------------------------------------------------------------------

HotButtonFaceColors FaceColorsOf(const HotButtonStyle& style, const HotButtonSystemColors& sys) {
  HotButtonFaceColors c;
  c.outer_dark = DarkenColor(sys.btn_face, 20);
  c.outer_light = LightenColor(sys.btn_face, 20);
  c.frame = style.frame_color.value_or(sys.dark_shadow);
  c.frame_disabled = DarkenColor(style.color, 80);
  c.gradient_top = LightenColor(style.color, 30);
  c.gradient_bottom = DarkenColor(style.color, 10);
  c.line_bottom2 = DarkenColor(style.color, 20);
  c.line_bottom1 = DarkenColor(style.color, 30);
  c.hot_top = BlendColors(kWhite, style.hot_track_color, 190);
  c.hot_bottom = style.hot_track_color;
  Color h = style.highlight_color;
  // A highlight too close to the face colour is darkened so the focus ring stays visible.
  if (ColorsAreClose(h, sys.btn_face)) h = DarkenColor(h, 30);
  const Color b = c.gradient_top;
  c.focus_top = BlendColors(h, b, 60);
  c.focus_bottom = BlendColors(h, b, 160);
  return c;
}

namespace {

// Row i of n rows between top (first row) and bottom (last row), per channel to the nearest.
Color GradientRow(Color top, Color bottom, int i, int n) {
  // A single row gets the top colour, which also avoids dividing by zero.
  if (n <= 1) return top;
  auto ch = [&](std::uint8_t a, std::uint8_t b) {
    // Dividing by n - 1 makes the first row exactly top and the last exactly bottom. For example,
    // channels from 0 to 255 over 3 rows give 0, 128 and 255, since 127.5 rounds to 128.
    const double v = a + (double(b) - double(a)) * i / (n - 1);
    return std::uint8_t(std::clamp(int(std::lround(v)), 0, 255));
  };
  return Rgb(ch(RedOf(top), RedOf(bottom)), ch(GreenOf(top), GreenOf(bottom)), ch(BlueOf(top), BlueOf(bottom)));
}

void Gradient(Canvas& canvas, const Rect& r, Color top, Color bottom) {
  for (int y = r.top; y < r.bottom; ++y) {
    canvas.FillRect({r.left, y, r.right, y + 1}, GradientRow(top, bottom, y - r.top, r.Height()));
  }
}

// A ring two pixels wide along r's edge, coloured by row.
void Ring(Canvas& canvas, const Rect& r, Color top, Color bottom) {
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    const Color c = GradientRow(top, bottom, y - r.top, r.Height());
    if (y < r.top + 2 || y >= r.bottom - 2) {
      canvas.FillRect({r.left, y, r.right, y + 1}, c);
    } else {
      // min and max keep the side strips inside r when it is narrower than four pixels.
      canvas.FillRect({r.left, y, std::min(r.left + 2, r.right), y + 1}, c);
      canvas.FillRect({std::max(r.right - 2, r.left), y, r.right, y + 1}, c);
    }
  }
}

}  // namespace

void PaintHotButtonFace(Canvas& canvas, const HotButtonPaint& p) {
  if (!p.style) return;
  const HotButtonStyle& style = *p.style;
  const HotButtonFaceColors c = FaceColorsOf(style, p.sys);
  Rect r{0, 0, p.client.cx, p.client.cy};
  if (r.IsEmpty()) return;

  if (p.visual.enabled) {
    // The outer bevel is drawn only when enabled, and its corners are cut by two pixels with one
    // diagonal pixel each. The bottom-right corner is light, the others dark.
    canvas.Line(r.left, r.top + 2, r.left, r.bottom - 2, c.outer_dark);
    canvas.Line(r.left + 2, r.top, r.right - 2, r.top, c.outer_dark);
    canvas.Line(r.right - 1, r.top + 2, r.right - 1, r.bottom - 2, c.outer_light);
    canvas.Line(r.left + 2, r.bottom - 1, r.right - 2, r.bottom - 1, c.outer_light);
    canvas.SetPixel(r.left + 1, r.top + 1, c.outer_dark);
    canvas.SetPixel(r.right - 2, r.top + 1, c.outer_dark);
    canvas.SetPixel(r.left + 1, r.bottom - 2, c.outer_dark);
    canvas.SetPixel(r.right - 2, r.bottom - 2, c.outer_light);
  }

  r = r.Inflate(-1, -1);
  if (r.IsEmpty()) return;
  const Color frame = p.visual.enabled ? c.frame : c.frame_disabled;
  // A one-pixel frame drawn one pixel in, with its corner pixels left open.
  canvas.Line(r.left, r.top + 1, r.left, r.bottom - 1, frame);
  canvas.Line(r.right - 1, r.top + 1, r.right - 1, r.bottom - 1, frame);
  canvas.Line(r.left + 1, r.top, r.right - 1, r.top, frame);
  canvas.Line(r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1, frame);

  const Rect face = r.Inflate(-1, -1);
  if (face.IsEmpty()) return;
  // Disabled, pressed and few-colour faces are filled flat, and no ring is drawn over them.
  if (!p.visual.enabled) {
    canvas.FillRect(face, style.color);
    return;
  }
  if (p.visual.pressed) {
    canvas.FillRect(face, c.gradient_bottom);
    return;
  }
  if (!p.many_colors) {
    canvas.FillRect(face, style.color);
    return;
  }
  // The gradient stops two rows short of the bottom to leave room for the two bottom lines, and
  // std::max keeps the rectangle from turning inside out.
  Gradient(canvas, {face.left, face.top, face.right, std::max(face.top, face.bottom - 2)}, c.gradient_top,
           c.gradient_bottom);
  if (face.Height() >= 2) canvas.FillRect({face.left, face.bottom - 2, face.right, face.bottom - 1}, c.line_bottom2);
  canvas.FillRect({face.left, face.bottom - 1, face.right, face.bottom}, c.line_bottom1);
  // The hot ring takes precedence over the focus ring.
  if (p.visual.hot) {
    Ring(canvas, face, c.hot_top, c.hot_bottom);
  } else if (p.visual.focused) {
    Ring(canvas, face, c.focus_top, c.focus_bottom);
  }
}

void PaintHotButtonContent(Canvas& canvas, const HotButtonPaint& p) {
  if (!p.style) return;
  const HotButtonStyle& style = *p.style;
  // A glyph counts only when it is loaded and its cell has a positive width.
  const bool has_glyph = p.glyph && !p.glyph->Empty() && p.glyph->ImageSize().cx > 0;
  const HotButtonLayout layout =
      LayoutHotButton(p.client, has_glyph ? p.glyph->ImageSize() : Size{}, style.margin, style.spacing);
  if (has_glyph && layout.glyph_at) {
    canvas.DrawBitmap(p.glyph->bitmap, p.glyph->ImageRect(p.visual.enabled), layout.glyph_at->x,
                      layout.glyph_at->y, p.glyph->TransparentColor());
  }
  if (!p.caption.empty()) {
    canvas.SetFont(style.font);
    const std::vector<CaptionLine> lines = LayoutCaption(canvas, p.caption, layout.caption_area);
    const Rect clip = layout.caption_area;
    for (const CaptionLine& line : lines) {
      if (p.visual.enabled) {
        canvas.TextOut(line.x, line.y, line.text, style.font_color.value_or(p.sys.window_text), clip);
      } else {
        // Disabled text is embossed: first a highlight copy one pixel down and right, then the
        // shadow copy over it.
        canvas.TextOut(line.x + 1, line.y + 1, line.text, p.sys.btn_highlight, clip.Offset(1, 1));
        canvas.TextOut(line.x, line.y, line.text, p.sys.btn_shadow, clip);
      }
    }
  }
  if (p.visual.focused && style.show_focus_rect) {
    // The focus rectangle is drawn 3 pixels inside the edge, over the caption.
    canvas.DrawFocusRect(Rect{0, 0, p.client.cx, p.client.cy}.Inflate(-3, -3));
  }
}

}  // namespace netscry
