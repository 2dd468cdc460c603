#include "base/font_faces.h"

namespace netscry {

namespace {

bool HasFontAssociation(unsigned ansi_code_page) {
  return ansi_code_page == 932 || ansi_code_page == 936 || ansi_code_page == 949 || ansi_code_page == 950;
}

// Face names compare case-insensitively on the platform; ASCII folding is enough for these.
bool SameFace(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string_view FaceForCodePage(std::string_view face, unsigned ansi_code_page) {
  if (!HasFontAssociation(ansi_code_page) && SameFace(face, "MS Sans Serif")) return "Microsoft Sans Serif";
  return face;
}

}  // namespace netscry
