/*
 * Checks that FileExtensionOf walks UTF-8 paths whole characters at a time. It returns the text
 * from the last dot when no backslash follows it, even when that text is a four-byte character. It
 * returns an empty string when the dot sits in a folder name.
 */
#include <gtest/gtest.h>

#include <string>

#include "controls/hot_button/hot_url_label.h"

namespace netscry {
namespace {

TEST(FileExtensionOf, WalksUtf8Characters) {
  struct Case {
    const char* name;
    std::string path;
    std::string want;
  };
  const Case cases[] = {
      {"accented folder with a dot", "C:\\x.dé\\help", ""},
      {"accented name", "C:\\Café\\résumé.htm", ".htm"},
      {"Chinese name", "C:\\帮助\\说明.chm", ".chm"},
      {"Thai folder with a dot", "Z:\\tmp\\ไทย.d\\ไทย", ""},
      {"four-byte characters around the dot", "C:\\😀.😀", ".😀"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileExtensionOf(c.path), c.want) << c.name;
}

}  // namespace
}  // namespace netscry
