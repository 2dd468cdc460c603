#include "mainwindow/settings.h"
#include "mainwindow/log_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace netscry {
namespace {

TEST(ProfileTextToInt, TableOfTexts) {
  struct Case {
    const char* text;
    int expected;  // with default 77
  };
  const Case cases[] = {
      {"5", 5},
      {"0", 0},
      {"1", 1},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {"0x0", 0},
      {"0X1F", 31},
      {"0x1f", 31},
      {"0xFFFFFFFF", -1},          // 32 bits, taken as signed
      {"0x7FFFFFFF", 2147483647},
      {"0x100000000", 77},         // more than 32 bits
      {"0x", 77},                  // two characters: decimal, and not a number
      {"0X", 77},
      {"0xG", 77},
      {"0x-1", 77},
      {"x1", 77},
      {"yes", 77},
      {"", 77},
      {" 1", 77},                  // blanks arrive only when quoted in the file: no integer
      {"1 ", 77},
      {"-", 77},
      {"+", 77},
      {"1.0", 77},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 77},          // overflow
      {"-2147483649", 77},
      {"99999999999999999999999", 77},
      {"00000000000000000000001", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ProfileTextToInt(c.text, 77), c.expected) << '"' << c.text << '"';
}

class MemoryProfile : public ProfileFile {
 public:
  std::string path = "C:\\Apps\\Netscry.ini";
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> writes;  // "key=value" in order
  bool refuse = false;
  int flushes = 0;

  const std::string& Path() const override { return path; }
  std::string ReadString(const std::string& section, const std::string& key) override {
    auto it = values.find({section, key});
    return it == values.end() ? std::string() : it->second;
  }
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    if (refuse) return false;
    values[{section, key}] = value;
    writes.push_back(key + "=" + value);
    return true;
  }
  void Flush() override { ++flushes; }
  // The file keeps any character once readied for it, unless it holds other code-page text.
  bool unicode = false;
  bool convertible = true;
  int prepares = 0;
  bool PrepareForUnicode() override {
    ++prepares;
    if (convertible) unicode = true;
    return unicode;
  }
};

TEST(ReadOptions, MissingFileGivesTheBoxDefaults) {
  MemoryProfile f;
  EXPECT_EQ(ReadOptions(f), (NetscryOptions{true, false, true, false, true}));
}

TEST(ReadOptions, ValuesAndDefaultsPerKey) {
  MemoryProfile f;
  f.values[{"Set", "ShowLocal"}] = "0x0";   // false
  f.values[{"Set", "AutoRefresh"}] = "yes"; // no integer: default false
  f.values[{"Set", "AlwaysTop"}] = "";      // empty: default true
  f.values[{"Set", "ShowInfo"}] = "-3";     // non-zero: true
  f.values[{"Other", "ShowLocal"}] = "1";   // another section is not read
  EXPECT_EQ(ReadOptions(f), (NetscryOptions{false, false, true, true}));
  f.values[{"Set", "AutoRefresh"}] = "5";
  f.values[{"Set", "AlwaysTop"}] = "0";
  EXPECT_EQ(ReadOptions(f), (NetscryOptions{false, true, false, true}));
  EXPECT_TRUE(f.writes.empty());
}

// The IPv6 key reads like the others, with "shown" as its default: a file from before the key
// existed shows IPv6 rows.
TEST(ReadOptions, ShowIPv6ValuesAsForTheOtherKeys) {
  const struct {
    const char* value;  // nullptr: no key
    bool shown;
  } cases[] = {{nullptr, true}, {"", true},     {"1", true},   {"0", false},  {"0x0", false}, {"0X00", false},
               {"5", true},     {"-3", true},   {"yes", true}, {"no", true},  {"0x", true},   {"00", false}};
  for (const auto& c : cases) {
    MemoryProfile f;
    f.values[{"Set", "ShowLocal"}] = "0";
    if (c.value) f.values[{"Set", "ShowIPv6"}] = c.value;
    const NetscryOptions o = ReadOptions(f);
    EXPECT_EQ(o.ShowIPv6, c.shown) << (c.value ? c.value : "(no key)");
    EXPECT_FALSE(o.ShowLocal) << "the other keys read as before";
  }
  MemoryProfile other_section;
  other_section.values[{"Other", "ShowIPv6"}] = "0";
  EXPECT_TRUE(ReadOptions(other_section).ShowIPv6);
}

TEST(WriteOption, WritesOnlyTheKeyOfItsKindAndFlushes) {
  MemoryProfile f;
  const NetscryOptions o{false, true, false, true, false};
  WriteOption(f, kSetShowLocal, o);
  WriteOption(f, kSetAutoRefresh, o);
  WriteOption(f, kSetAlwaysTop, o);
  WriteOption(f, kSetShowInfo, o);
  WriteOption(f, kSetShowIPv6, o);
  WriteOption(f, 0, o);
  WriteOption(f, 6, o);
  EXPECT_EQ(f.writes,
            (std::vector<std::string>{"ShowLocal=0", "AutoRefresh=1", "AlwaysTop=0", "ShowInfo=1", "ShowIPv6=0"}));
  EXPECT_EQ(f.flushes, 7);
  // What was written reads back as the same options.
  EXPECT_EQ(ReadOptions(f), o);
}

TEST(WriteOption, RefusedWriteThrowsWithThePathAfterFlushing) {
  MemoryProfile f;
  f.refuse = true;
  try {
    WriteOption(f, kSetAlwaysTop, NetscryOptions{});
    FAIL() << "no error";
  } catch (const SettingsWriteError& e) {
    EXPECT_STREQ(e.what(), "Unable to write to C:\\Apps\\Netscry.ini");
  }
  EXPECT_EQ(f.flushes, 1);
  EXPECT_TRUE(f.values.empty());
}

// The profile functions as they read a value: one pair of matching quotes around it is dropped.
// With lossy set, the file is kept in a single-byte code page: any character beyond ASCII comes
// back as "?", as it does from a file the system writes in such a code page.
class PlatformLikeProfile : public MemoryProfile {
 public:
  bool lossy = false;
  std::string ReadString(const std::string& section, const std::string& key) override {
    std::string v = MemoryProfile::ReadString(section, key);
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
  }
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) override {
    std::string stored;
    const bool lossy_now = lossy && !unicode;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto c = static_cast<unsigned char>(value[i]);
      if (!lossy_now || c < 0x80) {
        stored += value[i];
      } else if ((c & 0xC0) == 0xC0) {
        stored += '?';  // the start of a character; its continuation bytes are dropped
      }
    }
    return MemoryProfile::WriteString(section, key, stored);
  }
};

TEST(FilterSetting, ValuesReadAsTheirTextOrAsNoFilter) {
  const std::string longest(kFilterMaxLength, 'a');
  const std::string chinese_longest = [] {
    std::string t;
    for (std::size_t i = 0; i < kFilterMaxLength; ++i) t += "\xE7\xAD\x9B";  // 筛: one unit each
    return t;
  }();
  struct Case {
    std::string value;
    std::string filter;
  };
  const Case cases[] = {
      {"", ""},
      {"chrome 443", "chrome 443"},
      {"\xE5\xBE\xAE\xE4\xBF\xA1 -\xE7\x9B\x91\xE5\x90\xAC", "\xE5\xBE\xAE\xE4\xBF\xA1 -\xE7\x9B\x91\xE5\x90\xAC"},
      {"a\tb", "a\tb"},                            // a tab is text
      {longest, longest},
      {longest + "a", ""},                         // overlong
      {chinese_longest, chinese_longest},
      {chinese_longest + "\xE7\xAD\x9B", ""},
      {std::string(kFilterMaxLength / 2, 'a') + std::string(kFilterMaxLength / 4, 'b') +
           [] { std::string t; for (std::size_t i = 0; i < kFilterMaxLength / 8 + 1; ++i) t += "\xF0\x9F\x98\x80"; return t; }(),
       ""},                                        // characters beyond U+FFFF count two units
      {"\xE7\xAD", ""},                            // a character cut off
      {"abc\xFF", ""},                             // a byte no UTF-8 text has
      {"\xEF\xBF\xBD", ""},                        // what the conversion makes of an unreadable character
      {"a\rb", ""},
      {"a\nb", ""},
      {std::string("a\0b", 3), ""},
      {"a\x7F", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterFromSetting(c.value), c.filter) << '"' << c.value << '"';
    MemoryProfile f;
    f.values[{"Set", "Filter"}] = c.value;
    EXPECT_EQ(ReadFilter(f), c.filter) << '"' << c.value << '"';
  }
  MemoryProfile none;
  EXPECT_EQ(ReadFilter(none), "");
}

TEST(FilterSetting, WrittenTextsComeBackAsThemselves) {
  const std::string texts[] = {
      "chrome",
      "  tcp 443 ",                                 // blanks at either end
      "\"quoted\"",                                 // quotes of its own
      "'x'",
      "\xE5\xBE\xAE\xE4\xBF\xA1 -svchost",           // 微信 -svchost
      "",
  };
  for (const std::string& t : texts) {
    PlatformLikeProfile f;
    WriteFilter(f, t);
    EXPECT_EQ(ReadFilter(f), t) << '"' << t << '"';
    EXPECT_EQ(f.flushes, 1);
  }
}

// A file in a code page is readied for a text beyond ASCII, and only then: it holds it afterwards.
TEST(FilterSetting, ATextBeyondAsciiReadiesTheFileForIt) {
  PlatformLikeProfile f;
  f.lossy = true;
  WriteFilter(f, "chrome -443");
  EXPECT_EQ(f.prepares, 0);
  EXPECT_EQ(ReadFilter(f), "chrome -443");
  WriteFilter(f, "\xE5\xBE\xAE\xE4\xBF\xA1 -svc");  // 微信 -svc
  EXPECT_EQ(f.prepares, 1);
  EXPECT_EQ(ReadFilter(f), "\xE5\xBE\xAE\xE4\xBF\xA1 -svc");
}

// A text the file cannot hold, or one no start would take back, leaves no filter for the next
// start rather than another one.
TEST(FilterSetting, ATextThatWouldNotComeBackIsWrittenEmpty) {
  PlatformLikeProfile lossy;
  lossy.lossy = true;
  lossy.convertible = false;  // a file in a code page with other texts already, left as it is
  WriteFilter(lossy, "chrome");
  EXPECT_EQ(ReadFilter(lossy), "chrome");
  WriteFilter(lossy, "\xE5\xBE\xAE\xE4\xBF\xA1");  // 微信 would read back as "??"
  EXPECT_EQ(ReadFilter(lossy), "");
  EXPECT_EQ(lossy.writes.back(), "Filter=\"\"");

  PlatformLikeProfile f;
  WriteFilter(f, std::string(kFilterMaxLength + 1, 'a'));
  EXPECT_EQ(f.writes, (std::vector<std::string>{"Filter=\"\""}));
  WriteFilter(f, "a\r\nShowLocal=0");
  EXPECT_EQ(f.writes.back(), "Filter=\"\"") << "no line of its own in the file";
}

// The log window keeps its filter in section "Log", apart from the main window's in "Set".
TEST(FilterSetting, TheLogWindowsFilterInItsOwnSection) {
  PlatformLikeProfile f;
  WriteFilter(f, "chrome");
  WriteFilter(f, "\xE5\x85\xB3\xE9\x97\xAD -svchost", kLogSection);  // 关闭 -svchost
  EXPECT_EQ(ReadFilter(f), "chrome");
  EXPECT_EQ(ReadFilter(f, kLogSection), "\xE5\x85\xB3\xE9\x97\xAD -svchost");
  EXPECT_EQ((f.values[{"Log", "Filter"}]), "\"\xE5\x85\xB3\xE9\x97\xAD -svchost\"");
  WriteFilter(f, "", kLogSection);
  EXPECT_EQ(ReadFilter(f, kLogSection), "");
  EXPECT_EQ(ReadFilter(f), "chrome");
}

TEST(FilterSetting, RefusedWriteThrowsWithThePath) {
  PlatformLikeProfile f;
  f.refuse = true;
  EXPECT_THROW(WriteFilter(f, "chrome"), SettingsWriteError);
  EXPECT_EQ(f.flushes, 1);
}

}  // namespace
}  // namespace netscry

namespace netscry {
namespace {

TEST(ReadConnLogSettings, DefaultsClampsAndKeys) {
  MemoryProfile f;
  EXPECT_EQ(ReadConnLogSettings(f), (ConnLogSettings{true, 1000, 100000, ""}));
  const struct {
    const char* connections;
    const char* interval;
    const char* limit;
    ConnLogSettings expected;
  } cases[] = {
      {"0", "500", "20", {false, 500, 20, "C:\\log.csv"}},
      {"x", "100", "0", {true, 250, 100000, "C:\\log.csv"}},      // below the range; a limit of 0 keeps the default
      {"1", "999999", "-4", {true, 60000, 100000, "C:\\log.csv"}},
      {"2", "0x3e8", "", {true, 1000, 100000, "C:\\log.csv"}},
  };
  for (const auto& c : cases) {
    f.values[{"Set", "LogConnections"}] = c.connections;
    f.values[{"Set", "LogInterval"}] = c.interval;
    f.values[{"Set", "LogLimit"}] = c.limit;
    f.values[{"Set", "LogFile"}] = "C:\\log.csv";
    f.values[{"Log", "LogInterval"}] = "7000";  // the window's section is not read for these
    EXPECT_EQ(ReadConnLogSettings(f), c.expected) << c.interval;
  }
}

TEST(LogWindowPlace, WrittenAndReadBackInSectionLog) {
  MemoryProfile f;
  EXPECT_EQ(ReadLogWindowPlace(f), std::nullopt);
  EXPECT_TRUE(WriteLogWindowPlace(f, {-20, 30, 640, 300}));
  EXPECT_EQ(f.values[(std::pair<std::string, std::string>{"Log", "Width"})], "640");
  EXPECT_EQ(ReadLogWindowPlace(f), (LogWindowPlace{-20, 30, 640, 300}));
  EXPECT_GE(f.flushes, 1);
  f.values[{"Log", "Height"}] = "20";  // too small to be a window the user can find
  EXPECT_EQ(ReadLogWindowPlace(f), std::nullopt);
  f.values[{"Log", "Height"}] = "tall";
  EXPECT_EQ(ReadLogWindowPlace(f), std::nullopt);
  f.refuse = true;
  EXPECT_FALSE(WriteLogWindowPlace(f, {0, 0, 200, 200}));
}

}  // namespace
}  // namespace netscry
