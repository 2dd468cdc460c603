/*
 * Tests the UTF-8 and UTF-16 converters and Utf8CharStarts. Well-formed text round-trips
 * unchanged, ill-formed UTF-8 and unpaired surrogates become U+FFFD, and the character starts
 * never split a sequence the converter reads as one.
 */
#include "base/utf_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netscry {
namespace {

// Well-formed text of one- to four-byte characters survives both ways unchanged.
TEST(UtfText, RoundTripsEveryLength) {
  const std::string text = "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // A é 中 😀 z
  const std::u16string wide = Utf8ToUtf16(text);
  // The four-byte character is U+1F600, above U+FFFF, so it becomes the surrogate pair D83D DE00.
  EXPECT_EQ(wide, (std::u16string{u'A', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, u'z'}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
  // The largest code points of each length.
  const std::string edges = "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF";
  // U+10FFFF, the highest code point, maps to the pair DBFF DFFF.
  EXPECT_EQ(Utf8ToUtf16(edges), (std::u16string{0x7F, 0x7FF, 0xFFFF, 0xDBFF, 0xDFFF}));
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(edges)), edges);
}

TEST(UtfText, IllFormedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string wide;
  };
  const std::u16string R(1, char16_t(0xFFFD));
  // A cut-off but otherwise valid prefix gives a single replacement (E4 B8 gives one). A byte that
  // cannot start or continue a valid sequence, such as an overlong C0, an encoded surrogate ED A0
  // or a value past U+10FFFF, gives one replacement per byte.
  const Case cases[] = {
      {"lone continuation byte", "a\x80z", u"a" + R + u"z"},
      {"lead byte at the end", "a\xE4", u"a" + R},
      {"truncated three-byte sequence at the end", "a\xE4\xB8", u"a" + R},
      {"truncated sequence before ASCII", "\xE4\xB8z", R + u"z"},
      {"overlong two-byte form of '/'", "\xC0\xAF", R + R},
      {"overlong three-byte form", "\xE0\x80\xAF", R + R + R},
      {"encoded surrogate", "\xED\xA0\x80", R + R + R},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"bytes that never start a character", "\xF8\xFF\xFE", R + R + R},
      {"truncated four-byte sequence then a whole one", "\xF0\x9F\x98\xF0\x9F\x98\x80", R + u"\U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.wide) << c.name;
    // Converting back gives well-formed UTF-8 with the replacements in place.
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(Utf8ToUtf16(c.utf8))), c.wide) << c.name;
  }
}

// Each unpaired surrogate becomes the three bytes EF BF BD. With two highs in a row, the first is
// unpaired and the second pairs with the low surrogate that follows.
TEST(UtfText, UnpairedSurrogatesBecomeReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::u16string wide;
    std::string utf8;
  };
  const Case cases[] = {
      {"high surrogate at the end", {u'a', 0xD83D}, "a" + R},
      {"high surrogate before a letter", {0xD83D, u'z'}, R + "z"},
      {"low surrogate alone", {0xDE00, u'z'}, R + "z"},
      {"two high surrogates then a low one", {0xD83D, 0xD83D, 0xDE00}, R + "\xF0\x9F\x98\x80"},
      {"reversed pair", {0xDE00, 0xD83D}, R + R},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.wide), c.utf8) << c.name;
}

TEST(Utf8CharStarts, StepsByCodePointsNeverSplittingOne) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> starts;
  };
  const Case cases[] = {
      {"empty", "", {0}},
      {"ASCII", "ab", {0, 1, 2}},
      {"one to four bytes", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0, 1, 3, 6, 10}},
      {"cut lead byte at the end", "a\xE4\xB8", {0, 1, 3}},
      {"stray continuation bytes walk alone", "\x80\x80", {0, 1, 2}},
      {"a sequence broken by ASCII", "\xE4z\xB8", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    // A lead byte whose sequence is cut short still steps over the continuation bytes present (E4
    // B8 is one step of 2), while a lead byte followed by ASCII stands alone.
    EXPECT_EQ(Utf8CharStarts(c.text), c.starts) << c.name;
    // Each character's UTF-16 form is that of the text's piece between two starts.
    std::u16string pieces;
    // Converting each piece alone must equal converting the whole, which shows that no start falls
    // inside a sequence the converter treats as one character.
    for (std::size_t k = 0; k + 1 < c.starts.size(); ++k)
      pieces += Utf8ToUtf16(std::string_view(c.text).substr(c.starts[k], c.starts[k + 1] - c.starts[k]));
    EXPECT_EQ(pieces, Utf8ToUtf16(c.text)) << c.name;
  }
}

}  // namespace
}  // namespace netscry
