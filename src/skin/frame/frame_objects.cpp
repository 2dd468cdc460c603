/*
 * Draws and drives the clickable parts of a skinned window frame. CreateFrameObject turns each
 * skin description into a plain active object, a button, a standard frame button or a caption
 * object, and skips menu descriptions. Each object tracks Hot, MouseInside and Down from mouse
 * events, forwards those events to the frame's host, and asks the frame to repaint it. Draw then
 * picks an image rectangle from the object's own picture or the frame picture, fading between the
 * normal and hot images over kMorphSteps steps. Standard buttons without a skin draw a plain look,
 * and the frame's caption object fits and draws the title text.
 */
#include "skin/frame/frame_objects.h"

#include <algorithm>
#include <cmath>

#include "base/utf_text.h"
#include "skin/frame/frame_geometry.h"
#include "skin/frame/frame_strips.h"
#include "skin/frame/skin_frame.h"

namespace netscry {

Color MorphBlend(Color a, Color b, double k) {
  k = std::clamp(k, 0.0, 1.0);
  auto channel = [k](int ca, int cb) {
    const double v = std::floor((1.0 - k) * ca + k * cb + 0.5);
    return std::uint8_t(std::clamp(v, 0.0, 255.0));
  };
  return Rgb(channel(RedOf(a), RedOf(b)), channel(GreenOf(a), GreenOf(b)), channel(BlueOf(a), BlueOf(b)));
}

Bitmap32 MorphBlendPictures(const Bitmap32& a, const Rect& a_rect, const Bitmap32& b, const Rect& b_rect,
                            double k) {
  // Never larger than the pictures the two images come from.
  const int w = std::min({a_rect.Width(), b_rect.Width(), a.Width(), b.Width()});
  const int h = std::min({a_rect.Height(), b_rect.Height(), a.Height(), b.Height()});
  // A 20-wide a_rect with a 30-wide b_rect and 64-wide pictures gives a 20-wide result.
  Bitmap32 out(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Each output pixel reads both sources at the same offset from their rectangles' top-left
      // corners.
      out.SetPixel(x, y, MorphBlend(a.Pixel(a_rect.left + x, a_rect.top + y), b.Pixel(b_rect.left + x, b_rect.top + y), k));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

TskActiveSkinObject::TskActiveSkinObject(TskSkinFrame& owner, const TskDataSkinObject& data)
    : IDName(data.IDName),
      Hint(data.Hint),
      SkinRect(BoundRect(data.SkinRect)),
      ActiveSkinRect(BoundRect(data.ActiveSkinRect)),
      InActiveSkinRect(BoundRect(data.InActiveSkinRect)),
      SkinRectInAPicture(data.SkinRectInAPicture),
      Morphing(data.Morphing),
      MorphKind(data.MorphKind),
      RollUp(data.RollUp),
      CursorIndex(data.CursorIndex),
      ObjectRect(BoundRect(data.SkinRect)),
      owner_(owner) {
  // The own picture is looked up only when the frame has skin data; otherwise own_picture_ keeps
  // its initial value.
  if (const TskSkinData* skin = owner.SkinData()) own_picture_ = skin->ActivePicture(data.ActivePictureIndex);
  // Without its own picture an object has no hot image either.
  if (own_picture_ == nullptr) ActiveSkinRect = {};
}

// RollUp objects draw on the skin's rolled-up picture and others on its main picture. Without skin
// data, an empty static picture is returned, which DrawImage skips.
const Bitmap32& TskActiveSkinObject::FramePicture() const {
  static const Bitmap32 kNone;
  const TskSkinData* skin = owner_.SkinData();
  if (skin == nullptr) return kNone;
  return RollUp ? skin->RollUpPicture : skin->Picture;
}

void TskActiveSkinObject::DrawImage(Canvas& canvas, const Bitmap32& picture, const Rect& src, Point origin) const {
  if (src.IsEmpty() || picture.IsEmpty()) return;
  // An image never spills outside the object's place.
  const Rect clipped{src.left, src.top, src.left + std::min(src.Width(), ObjectRect.Width()),
                     src.top + std::min(src.Height(), ObjectRect.Height())};
  // The source lands at the object's place, shifted by origin. An object at (100, 5) with origin
  // (90, 0) draws at (10, 5); a 40-wide source in a 30-wide object keeps only its first 30
  // columns.
  canvas.DrawBitmap(picture, clipped, ObjectRect.left - origin.x, ObjectRect.top - origin.y);
}

void TskActiveSkinObject::DrawMorph(Canvas& canvas, const Bitmap32& normal_pic, const Rect& normal, const Rect& hot,
                                    Point origin) const {
  // Without its own picture, the object has no hot image to fade towards.
  if (own_picture_ == nullptr) return;
  // The blended image is as large as the smaller rectangle and picture, and it is drawn from its
  // own top-left corner.
  const Bitmap32 blend = MorphBlendPictures(normal_pic, normal, *own_picture_, hot, MorphFactor());
  DrawImage(canvas, blend, blend.Bounds(), origin);
}

// Picks one image. The inactive image is used when the frame is inactive and one exists. Otherwise
// a blend is drawn while fading, else the hot image while hovered, else the normal image. An
// object that is part of the frame draws its normal image only when that image comes from its own
// picture.
void TskActiveSkinObject::Draw(Canvas& canvas, bool part_of_frame, Point origin) {
  // Gives own something to refer to when the object has no picture of its own.
  const Bitmap32 none;
  const Bitmap32& own = own_picture_ ? *own_picture_ : none;
  if (Enabled && !owner_.IsFormActive() && !InActiveSkinRect.IsEmpty() && own_picture_) {
    DrawImage(canvas, own, InActiveSkinRect, origin);
    return;
  }
  // SkinRectInAPicture takes the normal image from the object's own picture instead of the frame
  // picture.
  const Bitmap32& normal_pic = SkinRectInAPicture ? own : FramePicture();
  if (Morphing && IsMorphing() && HasHotImage()) {
    DrawMorph(canvas, normal_pic, SkinRect, ActiveSkinRect, origin);
  } else if (Hot && HasHotImage()) {
    DrawImage(canvas, own, ActiveSkinRect, origin);
  } else if (!part_of_frame || SkinRectInAPicture) {
    DrawImage(canvas, normal_pic, SkinRect, origin);
  }
}

void TskActiveSkinObject::MouseDown(int, int, TskMouseButton) {
  owner_.Host().ObjectEvent(FrameObjectEvent::MouseDown, IDName, ObjectRect);
}

void TskActiveSkinObject::MouseUp(int, int, TskMouseButton) {
  // The release is forwarded only while the pointer is inside, so releasing after leaving the
  // object sends no event.
  if (MouseInside) owner_.Host().ObjectEvent(FrameObjectEvent::MouseUp, IDName, ObjectRect);
}

void TskActiveSkinObject::MouseMove(int, int) {
  owner_.Host().ObjectEvent(FrameObjectEvent::MouseMove, IDName, ObjectRect);
}

void TskActiveSkinObject::MouseEnter() {
  MouseInside = true;
  Hot = true;
  // Only objects with a hot image look different when Hot changes, so only they are repainted.
  if (HasHotImage()) Repaint();
  owner_.Host().ObjectEvent(FrameObjectEvent::MouseEnter, IDName, ObjectRect);
}

void TskActiveSkinObject::MouseLeave() {
  MouseInside = false;
  Hot = false;
  if (HasHotImage()) Repaint();
  owner_.Host().ObjectEvent(FrameObjectEvent::MouseLeave, IDName, ObjectRect);
}

// While Hot, fading moves toward kMorphSteps; otherwise it moves toward 0. It is under way until
// the step reaches that end.
bool TskActiveSkinObject::IsMorphing() const {
  return (Hot && morph_step_ < kMorphSteps) || (!Hot && morph_step_ > 0);
}

// Moves one step toward the current end per call; returns false, leaving the step unchanged, once
// the end is reached.
bool TskActiveSkinObject::MorphStep() {
  if (!IsMorphing()) return false;
  morph_step_ += Hot ? 1 : -1;
  return true;
}

void TskActiveSkinObject::SetMorphFactor(double k) {
  // k is clamped and rounded to the nearest step: with 10 steps, 0.26 becomes step 3.
  morph_step_ = int(std::lround(std::clamp(k, 0.0, 1.0) * kMorphSteps));
}

// Clears hover, the pointer-inside flag and fade progress together.
void TskActiveSkinObject::ResetState() {
  Hot = false;
  MouseInside = false;
  morph_step_ = 0;
}

// Repaints are requested through the owning frame rather than drawn directly.
void TskActiveSkinObject::Repaint() { owner_.RequestRepaint(*this); }

// ---------------------------------------------------------------------------------------------

TskSkinButtonObject::TskSkinButtonObject(TskSkinFrame& owner, const TskDataSkinButton& data)
    : TskActiveSkinObject(owner, data), DownRect(BoundRect(data.DownRect)), DisableSkinRect(BoundRect(data.DisableSkinRect)),
      GroupIndex(data.GroupIndex) {}

// With an own picture, the disabled image wins, then the pressed image. A grouped button
// (GroupIndex other than -1) keeps its pressed image even after the pointer leaves; an ungrouped
// one shows it only while the pointer is inside. Otherwise the base class chooses.
void TskSkinButtonObject::Draw(Canvas& canvas, bool part_of_frame, Point origin) {
  if (own_picture_ != nullptr) {
    if (!Enabled && !DisableSkinRect.IsEmpty()) {
      DrawImage(canvas, *own_picture_, DisableSkinRect, origin);
      return;
    }
    if (Down && !DownRect.IsEmpty() && (GroupIndex != -1 || MouseInside)) {
      DrawImage(canvas, *own_picture_, DownRect, origin);
      return;
    }
  }
  TskActiveSkinObject::Draw(canvas, part_of_frame, origin);
}

// ---------------------------------------------------------------------------------------------

TskSkinStdButtonObject::TskSkinStdButtonObject(TskSkinFrame& owner, const TskDataSkinStdButton& data)
    : TskSkinButtonObject(owner, data), Command(data.Command), RestoreRect(BoundRect(data.RestoreRect)),
      RestoreActiveRect(BoundRect(data.RestoreActiveRect)), RestoreDownRect(BoundRect(data.RestoreDownRect)) {}

// The restore images apply to Maximize while maximized, Minimize while minimized and RollUp while
// rolled up. They never apply without a RestoreRect or an own picture.
bool TskSkinStdButtonObject::InRestoreState() const {
  if (RestoreRect.IsEmpty() || own_picture_ == nullptr) return false;
  switch (Command) {
    case SkinCommand::Maximize: return owner_.FrameState == TskFrameState::Maximized;
    case SkinCommand::Minimize: return owner_.FrameState == TskFrameState::Minimized;
    case SkinCommand::RollUp: return owner_.RolledUp;
    default: return false;
  }
}

bool TskSkinStdButtonObject::ShowsIcon() const {
  // A skin's button needs its own picture for that; the plain frame's always shows the icon.
  return Command == SkinCommand::SysMenu && owner_.ShowIcon && (SkinRectInAPicture || !FromSkin);
}

bool TskSkinStdButtonObject::IsMorphing() const {
  // The icon button never fades.
  return !ShowsIcon() && TskSkinButtonObject::IsMorphing();
}

void TskSkinStdButtonObject::MouseEnter() {
  TskSkinButtonObject::MouseEnter();
  if (!FromSkin) Repaint();  // the plain look changes on hover without a hot image
}

void TskSkinStdButtonObject::MouseLeave() {
  TskSkinButtonObject::MouseLeave();
  if (!FromSkin) Repaint();
}

// Paints a button without a skin. The system menu button gets the small icon on the face colour.
// Any other button gets a fill for its state, a dark blue outline when pressed or hot, and a glyph
// for its command in the ink colour, which is the shadow colour when disabled.
void TskSkinStdButtonObject::DrawPlain(Canvas& canvas, Point origin) {
  const Rect r = ObjectRect.Offset(-origin.x, -origin.y);
  const PlainFrameColors colors = owner_.Host().PlainColors();
  if (ShowsIcon()) {
    canvas.FillRect(r, colors.face);
    std::optional<Color> transparent;
    if (const Bitmap32* icon = owner_.Host().SmallIcon(&transparent)) {
      canvas.DrawBitmap(*icon, icon->Bounds(), r.left, r.top, transparent);
    }
    return;
  }
  constexpr Color kPressedFill = 11899781, kHotFill = 13811126, kDarkBlue = 8388608;
  // Counts as pressed only while held down with the pointer inside; leaving while held shows the
  // hot or normal look.
  const bool pressed = Down && MouseInside;
  canvas.FillRect(r, pressed ? kPressedFill : Hot ? kHotFill : colors.face);
  if (pressed || Hot) {
    canvas.Line(r.left, r.top, r.right, r.top, kDarkBlue);
    canvas.Line(r.left, r.bottom - 1, r.right, r.bottom - 1, kDarkBlue);
    canvas.Line(r.left, r.top, r.left, r.bottom, kDarkBlue);
    canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom, kDarkBlue);
  }
  const Color ink = Enabled ? colors.button_text : colors.shadow;
  // Glyphs in a box of about half the button, centred.
  const int s = std::max(5, (r.Width() / 2) | 1);
  // Centres the glyph box: a 21 by 21 button at (0, 0) with s 11 gives gx = gy = 5.
  const int gx = r.left + (r.Width() - s) / 2, gy = r.top + (r.Height() - s) / 2;
  // box draws an outline whose top edge is a two-pixel bar.
  auto box = [&](int x, int y, int w, int h) {
    canvas.FillRect({x, y, x + w, y + 2}, ink);
    canvas.Line(x, y, x, y + h, ink);
    canvas.Line(x + w - 1, y, x + w - 1, y + h, ink);
    canvas.Line(x, y + h - 1, x + w, y + h - 1, ink);
  };
  switch (Command) {
    case SkinCommand::Close:
      // Two diagonals, each two pixels wide, run from the box's top corners and cross in the
      // middle.
      for (int i = 0; i < s; ++i) {
        canvas.FillRect({gx + i, gy + i, gx + i + 2, gy + i + 1}, ink);
        canvas.FillRect({gx + s - 2 - i, gy + i, gx + s - i, gy + i + 1}, ink);
      }
      break;
    case SkinCommand::Maximize:
      // Maximized shows two overlapping boxes. The back box is drawn first, then the front box's
      // area is filled with the state's background so the back box is hidden behind it.
      if (owner_.FrameState == TskFrameState::Maximized) {
        box(gx + 2, gy, s - 2, s - 3);
        canvas.FillRect({gx, gy + 3, gx + s - 2, gy + s}, pressed ? kPressedFill : Hot ? kHotFill : colors.face);
        box(gx, gy + 3, s - 2, s - 3);
      } else {
        box(gx, gy, s, s);
      }
      break;
    case SkinCommand::Minimize:
      canvas.FillRect({gx, gy + s - 2, gx + s - 2, gy + s}, ink);
      break;
    case SkinCommand::RollUp:
      // A triangle whose rows widen by one pixel on each side, going down from its top point.
      for (int i = 0; i <= s / 2; ++i) canvas.Line(gx + s / 2 - i, gy + 2 + i, gx + s / 2 + i + 1, gy + 2 + i, ink);
      break;
    case SkinCommand::MinimizeToTray:
      canvas.FillRect({gx + s / 2, gy + s - 3, gx + s, gy + s}, ink);
      break;
    default:
      // Any other command gets a horizontal bar two pixels high across the middle.
      canvas.FillRect({gx + 1, gy + s / 2 - 1, gx + s - 1, gy + s / 2 + 1}, ink);
      break;
  }
}

// Skinned drawing applies while enabled and either active or without an inactive image. Then the
// system menu button shows the window's small icon, and a button in restore state picks its
// pressed, fading, hot or plain restore image. Every other case falls through to the button's
// Draw.
void TskSkinStdButtonObject::Draw(Canvas& canvas, bool part_of_frame, Point origin) {
  if (!FromSkin) {
    DrawPlain(canvas, origin);
    return;
  }
  const bool active = owner_.IsFormActive();
  if (Enabled && (active || InActiveSkinRect.IsEmpty())) {
    if (ShowsIcon()) {
      std::optional<Color> transparent;
      if (const Bitmap32* icon = owner_.Host().SmallIcon(&transparent)) {
        canvas.DrawBitmap(*icon, icon->Bounds(), ObjectRect.left - origin.x, ObjectRect.top - origin.y, transparent);
      }
      // The icon never fades, so the fade step is reset to 0.
      SetMorphFactor(0);
      return;
    }
    if (InRestoreState()) {
      const Bitmap32& own = *own_picture_;
      if (Down && MouseInside && !RestoreDownRect.IsEmpty()) {
        DrawImage(canvas, own, RestoreDownRect, origin);
      } else if (Morphing && TskActiveSkinObject::IsMorphing() && !RestoreActiveRect.IsEmpty()) {
        // Both ends of this fade come from the own picture: RestoreRect and RestoreActiveRect.
        const Bitmap32 blend = MorphBlendPictures(own, RestoreRect, own, RestoreActiveRect, MorphFactor());
        DrawImage(canvas, blend, blend.Bounds(), origin);
      } else if (Hot && !RestoreActiveRect.IsEmpty()) {
        DrawImage(canvas, own, RestoreActiveRect, origin);
      } else {
        DrawImage(canvas, own, RestoreRect, origin);
      }
      return;
    }
  }
  TskSkinButtonObject::Draw(canvas, part_of_frame, origin);
}

void TskSkinStdButtonObject::MouseDown(int x, int y, TskMouseButton button) {
  TskSkinButtonObject::MouseDown(x, y, button);
  // The base class forwards the event first. Only a left press on an enabled button that is not
  // already down presses it.
  if (button != TskMouseButton::Left || !Enabled || Down) return;
  // A fading button jumps straight to its fully hot step.
  if (Morphing) SetMorphFactor(1);
  Down = true;
  Repaint();
  // The system menu opens at the button's bottom-left corner.
  if (Command == SkinCommand::SysMenu) owner_.Host().OpenSystemMenu({ObjectRect.left, ObjectRect.bottom});
}

void TskSkinStdButtonObject::MouseUp(int x, int y, TskMouseButton button) {
  TskSkinButtonObject::MouseUp(x, y, button);
  if (button != TskMouseButton::Left || !Down) return;
  // The command runs only when the button is released while still hot and enabled; a release
  // elsewhere just raises the button.
  const bool run = Hot && Enabled;
  if (run && Command == SkinCommand::Close) {
    // Released first: closing may destroy the frame and this object with it.
    Down = false;
    Repaint();
    owner_.RunCommand(Command);
    return;
  }
  if (run) owner_.RunCommand(Command);
  Down = false;
  Repaint();
}

void TskSkinStdButtonObject::DblClick() {
  // Double-clicking the system menu button closes the form.
  if (Command == SkinCommand::SysMenu && Enabled) owner_.Host().CloseForm();
}

// ---------------------------------------------------------------------------------------------

TskSkinCaptionObject::TskSkinCaptionObject(TskSkinFrame& owner, const TskDataSkinCaption& data)
    : TskActiveSkinObject(owner, data),
      DefaultCaption(data.DefaultCaption),
      TextRect(BoundRect(data.TextRect)),
      Font(data.Font),
      FontColor(data.FontColor),
      ActiveFontColor(data.ActiveFontColor),
      Alignment(data.Alignment),
      Shadow(data.Shadow),
      ShadowColor(data.ShadowColor),
      ActiveShadowColor(data.ActiveShadowColor),
      FrameRect(BoundRect(data.FrameRect)),
      ActiveFrameRect(BoundRect(data.ActiveFrameRect)),
      FrameTextRect(BoundRect(data.FrameTextRect)),
      FrameLeftOffset(BoundCoord(data.FrameLeftOffset)),
      FrameRightOffset(BoundCoord(data.FrameRightOffset)) {}

// Places TextRect at the object's position and stretches its right edge by how much wider the
// object is than its skin image; with a text frame, it is inset by the frame's text place.
// TextRect {4,2,50,18}, an object at (10,0) 200 wide and a SkinRect 100 wide give {14,2,160,18}.
Rect TskSkinCaptionObject::TextBand() const {
  Rect band = TextRect.Offset(ObjectRect.left, ObjectRect.top);
  band.right += ObjectRect.Width() - SkinRect.Width();
  if (!FrameRect.IsEmpty()) {
    band.left += FrameTextRect.left;
    band.top += FrameTextRect.top;
    band.right -= FrameRect.Width() - FrameTextRect.right;
  }
  return band;
}

std::string TskSkinCaptionObject::FitText(Canvas& canvas, const std::string& text, int band_width) {
  // Text that fits is returned unchanged.
  if (canvas.TextWidth(text) <= band_width) return text;
  // Whole characters are dropped from the end, never part of one.
  const std::vector<std::size_t> starts = Utf8CharStarts(text);
  std::size_t keep = starts.size() - 1;  // characters kept
  while (keep > 0 && canvas.TextWidth(text.substr(0, starts[keep]) + "...") > band_width) --keep;
  return text.substr(0, starts[keep]) + "...";
}

void TskSkinCaptionObject::DrawTextFrame(Canvas& canvas, const Rect& wanted, int text_width, int x, int y) const {
  if (own_picture_ == nullptr) return;
  // Only the part of the wanted rectangle inside the own picture is used.
  const Rect src = wanted.Intersect(own_picture_->Bounds());
  // The frame widened by the text beyond its own text place. Whatever the description's
  // rectangles say, it is never wider than the picture and the text together, so the image
  // made here stays as small as the data it comes from.
  const int width = std::min(FrameRect.Width() + text_width - FrameTextRect.Width(), own_picture_->Width() + text_width);
  if (src.IsEmpty() || width <= 0) return;
  // The fixed ends are clamped so they never overlap: a width of 20 with offsets 8 and 15 gives
  // left 8, right 12 and middle 0.
  const int left = std::clamp(FrameLeftOffset, 0, src.Width());
  const int right = std::clamp(FrameRightOffset, 0, src.Width() - left);
  const int middle = src.Width() - left - right;
  Bitmap32 image(width, src.Height());
  // Left part, repeated middle, right part; a frame without a middle is only cut.
  CopyRect(*own_picture_, {src.left, src.top, src.left + left, src.bottom}, image, 0, 0);
  if (middle > 0) {
    // The middle is tiled from left up to width - right, with the last copy cut short: a middle of
    // 10 and 25 columns to fill copies 10, 10 and 5.
    for (int x0 = left; x0 < width - right; x0 += middle) {
      CopyRect(*own_picture_, {src.left + left, src.top, src.left + left + std::min(middle, width - right - x0), src.bottom},
               image, x0, 0);
    }
  }
  CopyRect(*own_picture_, {src.right - right, src.top, src.right, src.bottom}, image, width - right, 0);
  canvas.DrawBitmap(image, image.Bounds(), x, y);
}

// Hot follows the frame's activity, so the hot image serves as the active caption, and the
// object's image is drawn only when it has one. Only the frame's CaptionObject draws text: fitted
// to the band, aligned, centred vertically, over an optional text frame with an optional one-pixel
// shadow, and clipped to the band.
void TskSkinCaptionObject::Draw(Canvas& canvas, bool part_of_frame, Point origin) {
  const bool active = owner_.IsFormActive();
  Hot = active;
  if (HasHotImage()) TskActiveSkinObject::Draw(canvas, part_of_frame, origin);
  if (this != owner_.CaptionObject()) return;
  const std::string text = owner_.Host().CaptionText();
  if (text.empty() || TextRect.IsEmpty()) return;
  const Rect band = TextBand();
  canvas.SetFont(Font);
  const std::string shown = FitText(canvas, text, band.Width());
  const Size extent = canvas.TextExtent(shown);
  // Centres the text vertically: a band with top 2 and height 18, and text 13 high, gives 2 + 9 -
  // 6 = 5.
  const int y = band.top + band.Height() / 2 - extent.cy / 2;
  int x = band.left;
  if (Alignment == SkinAlignment::Right) x = band.right - extent.cx;
  if (Alignment == SkinAlignment::Center) x = band.left + band.Width() / 2 - extent.cx / 2;
  const Rect clip = band.Offset(-origin.x, -origin.y);
  if (!FrameRect.IsEmpty()) {
    const Rect& src = active && !ActiveFrameRect.IsEmpty() ? ActiveFrameRect : FrameRect;
    // The text frame is placed so that its text place begins where the text is drawn.
    DrawTextFrame(canvas, src, extent.cx, x - FrameTextRect.left - origin.x, y - FrameTextRect.top - origin.y);
  }
  if (Shadow) canvas.TextOut(x + 1 - origin.x, y + 1 - origin.y, shown, active ? ActiveShadowColor : ShadowColor, clip);
  canvas.TextOut(x - origin.x, y - origin.y, shown, active ? ActiveFontColor : FontColor, clip);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TskActiveSkinObject> CreateFrameObject(TskSkinFrame& owner, const TskDataSkinObject& data) {
  // The order matters: the derived description classes come first.
  if (dynamic_cast<const TskDataSkinMainMenuItem*>(&data) || dynamic_cast<const TskDataSkinMenuItem*>(&data) ||
      dynamic_cast<const TskDataSkinMainMenuBarButton*>(&data)) {
    // Menu item and menu bar descriptions get no frame object.
    return nullptr;
  }
  if (auto* std_button = dynamic_cast<const TskDataSkinStdButton*>(&data)) {
    return std::make_unique<TskSkinStdButtonObject>(owner, *std_button);
  }
  // Plain button descriptions are tested only after standard buttons have been taken.
  if (auto* button = dynamic_cast<const TskDataSkinButton*>(&data)) {
    return std::make_unique<TskSkinButtonObject>(owner, *button);
  }
  if (auto* caption = dynamic_cast<const TskDataSkinCaption*>(&data)) {
    return std::make_unique<TskSkinCaptionObject>(owner, *caption);
  }
  if (dynamic_cast<const TskDataUserObject*>(&data)) {
    // Draws nothing itself; the owner's paint event would.
    auto object = std::make_unique<TskActiveSkinObject>(owner, data);
    // A user object keeps no hot image, so hovering never repaints it.
    object->ActiveSkinRect = {};
    return object;
  }
  // Any other description yields no object.
  return nullptr;
}

}  // namespace netscry
