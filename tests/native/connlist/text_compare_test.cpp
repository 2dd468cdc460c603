#include "connlist/text_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cp936_encoder.h"

namespace netscry {
namespace {

TEST(CompareAnsiTextNoCase, ByteDifferenceAfterFoldingAsciiLetters) {
  const struct {
    std::string a, b;
    int expected;
  } cases[] = {
      {"", "", 0},
      {"explorer.exe", "EXPLORER.EXE", 0},
      {"svchost.exe", "svchost.exe", 0},
      {"abc", "abd", 'C' - 'D'},
      {"abd", "ABC", 'D' - 'C'},
      // A letter sorts as its capital, so it comes before the characters between Z and a.
      {"a", "_", 'A' - '_'},
      {"Z", "[", 'Z' - '['},
      {"z", "{", 'Z' - '{'},
      {"@", "`", '@' - '`'},
      // Numbers compare as text.
      {"1000", "139", '0' - '3'},
      {"443", "80", '4' - '8'},
      {"139", "80", '1' - '8'},
      // The end of a text is a 0 byte, compared with the other text's byte after folding.
      {"ab", "abc", 0 - 'C'},
      {"abc", "ab", 'C' - 0},
      {"", "a", 0 - 'A'},
      {"ab", std::string("ab\0", 3), 0},
      // Bytes above 127 are unsigned and never folded (0xE0 is not turned into 0xC0).
      {"\xE0", "\xC0", 0xE0 - 0xC0},
      {"\xB5", "a", 0xB5 - 'A'},
      {"\xBC\xE0\xCC\xFD", "\xD2\xD1\xBD\xA8\xC1\xA2", 0xBC - 0xD2},
      {"\xC9\xBE", "\xC9\xBE\xB3\xFD", 0 - 0xB3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareAnsiTextNoCase(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

}  // namespace
}  // namespace netscry

namespace netscry {
namespace {

using testing::Cp936;
using testing::Cp936SortKeys;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The list's order is that of the texts' code page 936 bytes (what earlier versions compared),
// not that of their UTF-8 bytes; texts the code page lacks follow their key's equals in UTF-8
// order.
TEST(CompareFieldTexts, OrdersByTheSystemCodePageBytes) {
  Cp936SortKeys cp936;
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"监听", "已建立", -1},        // BC E0 before D2 D1 (in UTF-8, E7 after E5)
      {"等待关闭", "删除", -1},      // B5 C8 before C9 BE
      {"qq.exe", "QQ.EXE", 0},       // ASCII letters fold
      {"a", "监听", -1},             // ASCII before double-byte characters
      {"监听", "监听x", -1},
      {"", "监听", -1},
      {"ไทย", "???", 1},             // same key: the code page's text first
      {"ก", "ข", -1},                // same key "?": their UTF-8 bytes decide
      {"ก", "ก", 0},
      {"ไทย.exe", "z.exe", -1},      // the key "???.exe" sorts before "z.exe"
      {"C:\\ไทย\\a.exe", "C:\\网\\a.exe", -1},
  };
  for (const auto& c : cases) {
    const FieldText a(c.a), b(c.b);
    EXPECT_EQ(Sign(CompareFieldTexts(a, b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareFieldTexts(b, a)), -c.sign) << c.b << " vs " << c.a;
  }
  // ASCII texts are their own keys and stay in place; the others carry theirs.
  const FieldText ascii("qq.exe");
  EXPECT_EQ(ascii.SortKey().data(), ascii.data());
  EXPECT_EQ(FieldText("监听").SortKey(), "\xBC\xE0\xCC\xFD");
  EXPECT_FALSE(FieldText("监听").SortKeyLossy());
  EXPECT_TRUE(FieldText("ไทย").SortKeyLossy());
}

// Random texts of ASCII letters of both cases, digits, Chinese characters and characters code page
// 936 lacks: on the texts it represents the order is exactly CompareAnsiTextNoCase of their code
// page bytes, and over all of them it is a total order.
TEST(CompareFieldTexts, EqualsTheLiteralOrderOnRandomTexts) {
  Cp936SortKeys cp936;
  const std::vector<std::string> pieces = {"a", "A", "b", "B", "z", "Z", "0", "9", ".", "\\", "_",
                                           "监", "听", "已", "建", "立", "网", "络", "ก", "ข", "é"};
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<std::string> texts;
  for (int i = 0; i < 400; ++i) {
    std::string t;
    const std::uint32_t n = next() % 6;
    for (std::uint32_t k = 0; k < n; ++k) t += pieces[next() % pieces.size()];
    texts.push_back(t);
  }
  std::vector<FieldText> fields(texts.begin(), texts.end());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = 0; j < texts.size(); ++j) {
      const int got = Sign(CompareFieldTexts(fields[i], fields[j]));
      std::string ki, kj;
      const bool li = !testing::Cp936Encode(texts[i], ki), lj = !testing::Cp936Encode(texts[j], kj);
      if (!li && !lj) {
        ASSERT_EQ(got, Sign(CompareAnsiTextNoCase(ki, kj))) << texts[i] << " vs " << texts[j];
      } else {
        ASSERT_EQ(got, -Sign(CompareFieldTexts(fields[j], fields[i]))) << texts[i] << " vs " << texts[j];
        if (got == 0) {
          ASSERT_EQ(texts[i], texts[j]);
        }
      }
    }
  }
  // Sorted, every text comes before or ties with every later one (no cycles).
  std::vector<FieldText> sorted = fields;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FieldText& a, const FieldText& b) { return CompareFieldTexts(a, b) < 0; });
  for (std::size_t i = 0; i < sorted.size(); ++i)
    for (std::size_t j = i + 1; j < sorted.size(); ++j) ASSERT_LE(CompareFieldTexts(sorted[i], sorted[j]), 0) << i << " " << j;
}

}  // namespace
}  // namespace netscry
