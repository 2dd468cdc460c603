#pragma once
// Text inside the program is UTF-8; the platform takes and gives UTF-16. These convert between
// the two and walk UTF-8 by code points. Ill-formed input never stops a conversion: each
// ill-formed UTF-8 sequence and each unpaired surrogate becomes U+FFFD, and a character is never
// cut in half. The UTF-16 side is written for any two-byte unit type (char16_t here, wchar_t in
// the Windows glue), so no buffer is ever reinterpreted as another type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace netscry {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The code point that starts at s[i] (i < s.size()) and the length of its sequence. An
// ill-formed sequence gives U+FFFD and the length of its longest well-formed start (at least 1),
// so the next character is read from the first byte that cannot continue it.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8At(std::string_view s, std::size_t i);

// The length in bytes of the character that starts at s[i].
inline std::size_t Utf8CharLength(std::string_view s, std::size_t i) { return DecodeUtf8At(s, i).length; }

// Offsets where characters start, followed by the length of s. Shortening and searching cut
// only there, never a character in half.
std::vector<std::size_t> Utf8CharStarts(std::string_view s);

// Appends the UTF-8 form of a code point (a surrogate or a value past U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t code);

// Whether every byte is below 0x80 (such text is the same in UTF-8 and every code page here).
bool IsAscii(std::string_view s);

template <class Unit>
void AppendUtf16(std::basic_string<Unit>& out, std::string_view utf8) {
  static_assert(sizeof(Unit) == 2 && std::is_integral_v<Unit>, "UTF-16 needs two-byte units");
  out.reserve(out.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Char c = DecodeUtf8At(utf8, i);
    i += c.length;
    if (c.code < 0x10000) {
      out.push_back(static_cast<Unit>(c.code));
    } else {
      const char32_t v = c.code - 0x10000;
      out.push_back(static_cast<Unit>(0xD800 + (v >> 10)));
      out.push_back(static_cast<Unit>(0xDC00 + (v & 0x3FF)));
    }
  }
}

template <class Unit>
void AppendUtf8FromUtf16(std::string& out, std::basic_string_view<Unit> utf16) {
  static_assert(sizeof(Unit) == 2 && std::is_integral_v<Unit>, "UTF-16 needs two-byte units");
  out.reserve(out.size() + utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = static_cast<std::uint16_t>(utf16[i]);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size()) {
      const char32_t low = static_cast<std::uint16_t>(utf16[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, u);  // an unpaired surrogate becomes U+FFFD there
  }
}

inline std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf16(out, utf8);
  return out;
}
inline std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  AppendUtf8FromUtf16(out, utf16);
  return out;
}

}  // namespace netscry
