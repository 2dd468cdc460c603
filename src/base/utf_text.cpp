/*
 * Decodes UTF-8 one code point at a time against the Unicode table of well-formed sequences, and
 * encodes code points back. The list of character starts and the UTF-16 conversions in the header
 * are built on the decoder, so they share its handling of bad bytes.
 */
#include "base/utf_text.h"

namespace netscry {

Utf8Char DecodeUtf8At(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  // The sequence's length and the range its second byte must lie in (the well-formed sequences
  // of the Unicode standard: no overlong forms, no surrogates, nothing past U+10FFFF).
  std::size_t need = 0;
  unsigned lo = 0x80, hi = 0xBF;
  char32_t code = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2, code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3, code = b0 & 0x0F;
    // After E0 the second byte must be A0 or more, which refuses overlong forms such as E0 80 80;
    // after ED it may be at most 9F, which refuses the surrogates U+D800 to U+DFFF.
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4, code = b0 & 0x07;
    // F0 with a second byte below 90 would be an overlong form; F4 above 8F would pass U+10FFFF.
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacementChar, 1};
  }
  for (std::size_t k = 1; k < need; ++k) {
    // A sequence cut off at the end of s counts only the bytes read: E2 82 as the last two bytes
    // gives U+FFFD with length 2.
    if (i + k >= s.size()) return {kReplacementChar, k};
    const unsigned b = byte(i + k);
    // The byte that cannot continue is not counted in k, so it starts the next character: E2 41
    // gives U+FFFD of length 1, then 'A'.
    if (b < (k == 1 ? lo : 0x80u) || b > (k == 1 ? hi : 0xBFu)) return {kReplacementChar, k};
    code = (code << 6) | (b & 0x3F);
  }
  return {code, need};
}

std::vector<std::size_t> Utf8CharStarts(std::string_view s) {
  std::vector<std::size_t> starts;
  // Each length is at least 1, so the loop always advances and ends.
  for (std::size_t i = 0; i < s.size(); i += Utf8CharLength(s, i)) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}

void AppendUtf8(std::string& out, char32_t code) {
  if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = kReplacementChar;
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    // U+00E9 becomes C3 A9: 0xC0 | 0x03, then 0x80 | 0x29.
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace netscry
