/*
 * Fonts are cached process-wide by description and handed out as shared owners, so controls asking
 * for the same font share one handle, which is deleted when its last owner lets go. A live-handle
 * count is kept for LiveCount. Colours are resolved to COLORREF, system colours through the
 * current system palette, and SolidBrush keeps one brush that is remade only when the resolved
 * colour changes.
 */
#include "forms/gdi_objects_win32.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/font_faces.h"
#include "base/wide_text_win32.h"

namespace netscry::forms {
namespace {

// One cache slot: the description and a weak reference, so the cache itself never keeps a font
// alive.
struct CacheEntry {
  FontDesc desc;
  std::weak_ptr<SharedFont> font;
};

// A function-local static, so the cache exists on first use whatever the order of static
// initialisation.
std::vector<CacheEntry>& Cache() {
  static std::vector<CacheEntry> cache;
  return cache;
}

// Font handles created and not yet deleted.
int g_live_fonts = 0;

}  // namespace

std::shared_ptr<SharedFont> SharedFont::Get(const FontDesc& desc) {
  auto& cache = Cache();
  // Lookup also prunes: expired slots are erased as they are passed, so the cache does not grow
  // with fonts nobody holds.
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->font.expired()) {
      it = cache.erase(it);
      continue;
    }
    if (it->desc == desc) return it->font.lock();
    ++it;
  }
  LOGFONTW lf{};
  lf.lfHeight = -desc.attrs.height;  // character height, not cell height
  lf.lfWeight = desc.attrs.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = desc.attrs.italic ? 1 : 0;
  lf.lfUnderline = desc.attrs.underline ? 1 : 0;
  lf.lfStrikeOut = desc.attrs.strikeout ? 1 : 0;
  lf.lfCharSet = BYTE(desc.charset);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH;
  std::wstring face = Widen(FaceForCodePage(desc.attrs.name, GetACP()));
  // Truncated to leave room for the terminator: a 40-character name keeps 31.
  if (face.size() >= LF_FACESIZE) face.resize(LF_FACESIZE - 1);
  if (!face.empty() && face.back() >= 0xD800 && face.back() <= 0xDBFF) face.pop_back();  // no half pair
  // lf was zero-filled, so the characters after the copied name terminate it.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  std::shared_ptr<SharedFont> shared(new SharedFont(desc, font));
  // A failed CreateFontIndirectW still yields a SharedFont with a null handle; only real handles
  // are counted, matching the destructor's check.
  if (font) ++g_live_fonts;
  cache.push_back({desc, shared});
  return shared;
}

SharedFont::~SharedFont() {
  if (font_) {
    DeleteObject(font_);
    --g_live_fonts;
  }
}

int SharedFont::LiveCount() { return g_live_fonts; }

COLORREF ResolveColor(Color color) {
  if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
  // A plain colour keeps only its low 24 bits.
  return COLORREF(color & 0x00FFFFFFu);
}

HBRUSH SolidBrush::Get(Color color) {
  const COLORREF c = ResolveColor(color);
  // A changed system colour resolves differently, so the next Get makes a new brush.
  if (brush_ && c == color_) return brush_;
  Release();
  brush_ = CreateSolidBrush(c);
  color_ = c;
  return brush_;
}

void SolidBrush::Release() {
  if (brush_) DeleteObject(brush_);
  brush_ = nullptr;
}

}  // namespace netscry::forms
