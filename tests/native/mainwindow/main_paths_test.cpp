/*
 * Checks two path helpers of the main window. DirectoryOf cuts a path just after its last
 * backslash and keeps that separator, for drive, relative, UNC and UTF-8 paths. SystemDirText
 * takes a character buffer up to its first NUL and upper-cases its ASCII letters. Each table case
 * carries its input and expected result, and a failure message names the case.
 */
#include "mainwindow/main_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace netscry {
namespace {

TEST(DirectoryOf, KeepsTheTrailingSeparator) {
  struct Case {
    std::string path, dir;
  };
  // "C:Netscry.exe" has no backslash and still yields "C:", so a drive prefix alone counts as the
  // directory. A path that already ends in a separator is its own directory.
  const Case cases[] = {
      {"C:\\Program Files\\Netscry\\Netscry.exe", "C:\\Program Files\\Netscry\\"},
      {"Z:\\tmp\\a.exe", "Z:\\tmp\\"},
      {"C:Netscry.exe", "C:"},
      {"Netscry.exe", ""},
      {"", ""},
      {"\\\\server\\share\\x.exe", "\\\\server\\share\\"},
      {"C:\\表\\名.exe", "C:\\表\\"},
      {"C:\\dir\\", "C:\\dir\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.dir) << c.path;
}

TEST(DirectoryOf, WalksUtf8Characters) {
  struct Case {
    const char* name;
    std::string path;
    std::string dir;
  };
  // The last case puts a lone 0xE4 lead byte just before the backslash. Walking by characters must
  // not swallow that separator, so the directory still ends right after it.
  const Case cases[] = {
      {"plain", "C:\\Tools\\Netscry.exe", "C:\\Tools\\"},
      {"accented folder", "C:\\Café\\Netscry.exe", "C:\\Café\\"},
      {"Chinese folder and name", "C:\\网络\\查看.exe", "C:\\网络\\"},
      {"Thai folder, four-byte name", "Z:\\tmp\\ไทย\\😀.exe", "Z:\\tmp\\ไทย\\"},
      {"no folder", "Netscry.exe", ""},
      {"a cut character before the separator", "C:\\a\xE4\\b.exe", "C:\\a\xE4\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.dir) << c.name;
}

TEST(SystemDirText, UpToTheFirstNulAsciiLettersUpperCased) {
  // sizeof(a) counts the embedded NUL and the terminator, so the span still holds "junk" after the
  // first NUL, and that text must be dropped.
  const char a[] = "C:\\windows\\system32\0junk";
  EXPECT_EQ(SystemDirText(std::span<const char>(a, sizeof(a))), "C:\\WINDOWS\\SYSTEM32");
  // A buffer without NUL is taken whole; an empty one gives nothing.
  const std::vector<char> full(256, 'a');
  EXPECT_EQ(SystemDirText(full), std::string(256, 'A'));
  EXPECT_EQ(SystemDirText(std::span<const char>()), "");
}

}  // namespace
}  // namespace netscry
