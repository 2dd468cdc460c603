// The list's filter rule: terms, exclusions, case, the texts it looks at, and UTF-8 texts in
// Chinese and other scripts.
#include "connlist/row_filter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace netscry {
namespace {

TMyRec Row() {
  TMyRec r;
  r.ProcessID = "2468";
  r.ProcessName = "Browser.exe";
  r.Protocol = "TCPv6";
  r.LocalIP = "fe80::1%12";
  r.LocalPort = "49731";
  r.RemoteIP = "2001:db8::AB";
  r.RemotePort = "443";
  r.StateText = "\xE5\xB7\xB2\xE5\xBB\xBA\xE7\xAB\x8B";  // 已建立 in UTF-8
  r.FilePath = "C:\\Program Files\\Web\\browser.exe";
  r.FileDesc = "Web Browser";
  r.Company = "Example Corp";
  r.Remark = "add";
  return r;
}

TEST(RowFilter, TermsAndExclusions) {
  const TMyRec row = Row();
  struct Case {
    const char* text;
    bool shown;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"-", true},                     // a lone dash asks nothing
      {"browser", true},               // process name, path, description
      {"BROWSER 443", true},           // every term, each in some text
      {"browser 444", false},          // one term in no text
      {"  browser   443  ", true},     // runs of spaces
      {"2468", true},                  // process ID
      {"tcpv6", true},                 // protocol
      {"fe80::1%12", true},            // local address
      {"db8::ab", true},               // remote address, any case
      {"49731", true},                 // local port
      {"\xE5\xB7\xB2\xE5\xBB\xBA", true},  // 已建 in the state
      {"program files", true},         // two terms, both in the path
      {"files edge", false},
      {"corp -web", false},            // an exclusion in the description
      {"corp -edge", true},
      {"-2468", false},                // exclusions look at every text too
      {"-443", false},
      {"-add", true},                  // the change mark is not looked at
      {"add", false},
      {"exetcp", false},               // never across two texts (process name, protocol)
      {"-BROWSER", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowFilter(c.text).Shows(row), c.shown) << '"' << c.text << '"';
  }
  EXPECT_TRUE(RowFilter("").Empty());
  EXPECT_TRUE(RowFilter("  - ").Empty());
  EXPECT_FALSE(RowFilter("-x").Empty());
}

TEST(RowFilter, Utf8TextsFoldOnlyAsciiLetters) {
  // "É" (C3 89) and "é" (C3 A9) are other characters and stay so; Cyrillic "Д" (D0 94) is untouched.
  TMyRec row = Row();
  row.Company = "\xC3\x89tude \xD0\x94";
  EXPECT_TRUE(RowFilter("\xC3\x89TUDE").Shows(row));
  EXPECT_FALSE(RowFilter("\xC3\xA9tude").Shows(row));
  EXPECT_TRUE(RowFilter("\xD0\x94").Shows(row));
  EXPECT_FALSE(RowFilter("\xD0\xB4").Shows(row));
}

TEST(RowFilter, ChineseTextsMatchWholeCharacters) {
  // 已建立 (E5 B7 B2 E5 BB BA E7 AB 8B) in the state, 微信 (E5 BE AE E4 BF A1) ending the description.
  TMyRec row = Row();
  row.FileDesc = "Web \xE5\xBE\xAE\xE4\xBF\xA1";
  struct Case {
    const char* text;
    bool shown;
  };
  const Case cases[] = {
      {"\xE5\xBB\xBA\xE7\xAB\x8B", true},           // 建立
      {"\xE5\xBE\xAE\xE4\xBF\xA1", true},           // 微信
      {"\xE5\xBE\xAE\xE4\xBF\xA1 WEB", true},       // with an ASCII term in another case
      {"-\xE5\xBE\xAE", false},                      // -微
      {"\xE7\x9B\x91\xE5\x90\xAC", false},          // 监听: not in the row
      {"\xE4\xBF\xA1\xE5\xB7\xB2", false},          // 信已: the end of one text and the start of another
  };
  for (const Case& c : cases) EXPECT_EQ(RowFilter(c.text).Shows(row), c.shown) << c.text;
  // Folding leaves every byte of a multi-byte character as it is.
  EXPECT_EQ(RowFilter::Fold("A\xE5\xBB\xBAZ\xC3\x89"), "a\xE5\xBB\xBAz\xC3\x89");
}

// The plain rule, written the simplest way: lower-case copies and std::string::find.
bool ReferenceContains(std::string text, std::string term) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : term) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text.find(term) != std::string::npos;
}

TEST(RowFilter, ByteSearchAgreesWithAReferenceOnRandomAsciiText) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  const char alphabet[] = "aAbB.:1";
  for (int round = 0; round < 5000; ++round) {
    std::string text, term;
    for (std::uint32_t i = 0, n = next(12); i < n; ++i) text += alphabet[next(7)];
    for (std::uint32_t i = 0, n = 1 + next(3); i < n; ++i) term += alphabet[next(7)];
    EXPECT_EQ(RowFilter::Contains(text, RowFilter::Fold(term)), ReferenceContains(text, term)) << text << " / " << term;
  }
}

}  // namespace
}  // namespace netscry
