/*
 * Checks that FaceForCodePage swaps one bitmap sans-serif face for its outline counterpart, except
 * under code pages 932, 936, 949 and 950, where it returns the face unchanged.
 */
#include "base/font_faces.h"

#include <gtest/gtest.h>

#include <string>

namespace netscry {
namespace {

TEST(FaceForCodePage, BitmapSansSerifGetsItsOutlineTwinOutsideEastAsianCodePages) {
  struct Case {
    const char* face;
    unsigned code_page;
    const char* asked;
  } cases[] = {
      {"MS Sans Serif", 936, "MS Sans Serif"},  // association draws Chinese in it
      {"MS Sans Serif", 932, "MS Sans Serif"},
      {"MS Sans Serif", 949, "MS Sans Serif"},
      {"MS Sans Serif", 950, "MS Sans Serif"},
      {"MS Sans Serif", 1252, "Microsoft Sans Serif"},
      {"MS Sans Serif", 1251, "Microsoft Sans Serif"},
      {"MS Sans Serif", 65001, "Microsoft Sans Serif"},
      {"ms sans serif", 1252, "Microsoft Sans Serif"},
      {"MS Sans Serif ", 1252, "MS Sans Serif "},
      {"Arial", 1252, "Arial"},
      {"宋体", 1252, "宋体"},
      {"", 1252, ""},
  };
  // The match on the face name ignores case but not spaces: a trailing space leaves the face as
  // given, and so do an empty name and any other face.
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(FaceForCodePage(c.face, c.code_page)), c.asked) << c.face << " " << c.code_page;
  }
}

}  // namespace
}  // namespace netscry
