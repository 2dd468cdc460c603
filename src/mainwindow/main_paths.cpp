/*
 * Works out two folder strings for the main window. DirectoryOf cuts a path just after its last
 * backslash, slash or colon. SystemDirText turns a fixed system-directory buffer into upper-cased
 * text.
 */
#include "mainwindow/main_paths.h"

#include <algorithm>

#include "base/ansi_text.h"
#include "base/utf_text.h"

namespace netscry {

std::string DirectoryOf(std::string_view path) {
  std::size_t end = 0;
  // For "C:\app\x.exe" the last separator is the backslash at index 6, so end becomes 7 and
  // "C:\app\" is returned.
  for (std::size_t i = 0; i < path.size(); i += Utf8CharLength(path, i)) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') end = i + 1;
  }
  return std::string(path.substr(0, end));
}

std::string SystemDirText(std::span<const char> buffer) {
  std::string text = TextOfField(buffer.data(), buffer.size());
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

}  // namespace netscry
