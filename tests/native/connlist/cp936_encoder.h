#pragma once
// A code page 936 encoder for the tests, standing in for the platform's (WideCharToMultiByte with
// CP_ACP on a Chinese system): glibc's converter, one character at a time, "?" for a character
// the code page lacks. Installed for a scope with Cp936SortKeys.
#include <iconv.h>

#include <stdexcept>
#include <vector>
#include <string>
#include <string_view>

#include "base/field_text.h"
#include "base/utf_text.h"

namespace netscry::testing {

inline bool Cp936Encode(std::string_view utf8, std::string& out) {
  iconv_t cd = iconv_open("CP936", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP936 converter");
  out.clear();
  bool lossless = true;
  const std::vector<std::size_t> starts = Utf8CharStarts(utf8);
  for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
    std::string in(utf8.substr(starts[k], starts[k + 1] - starts[k]));
    char buf[8];
    char* src = in.data();
    char* dst = buf;
    std::size_t src_left = in.size(), dst_left = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || src_left != 0) {
      out += '?';
      lossless = false;
    } else {
      out.append(buf, sizeof buf - dst_left);
    }
  }
  iconv_close(cd);
  return lossless;
}

// The bytes alone (tests' oracle).
inline std::string Cp936(std::string_view utf8) {
  std::string out;
  Cp936Encode(utf8, out);
  return out;
}

class Cp936SortKeys {
 public:
  Cp936SortKeys() : before_(SetSortKeyEncoder(&Cp936Encode)) {}
  ~Cp936SortKeys() { SetSortKeyEncoder(before_); }
  Cp936SortKeys(const Cp936SortKeys&) = delete;
  Cp936SortKeys& operator=(const Cp936SortKeys&) = delete;

 private:
  CodePageEncoder before_;
};

}  // namespace netscry::testing
