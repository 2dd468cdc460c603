/*
 * Holds the link label's rules without any platform code: the text colour from the blink and
 * visited state, the target a click opens, and what the click changes. Click raises on_click and
 * then hands the target to a UrlOpener. Only a successful open marks the link visited; a failed
 * open of a .htm target runs the program chooser instead.
 */
#include "controls/hot_button/hot_url_label.h"


#include "base/utf_text.h"

namespace netscry {

Color HotUrlLabelModel::TextColor() const {
  if (BlinkOn()) return colors.blink;
  return visited ? colors.visited : colors.unvisited;
}

// Leaving blink_on_ false lets a later blink start in the off half; if the blink colour equals the
// plain one, the toggle reports no change and no repaint is needed.
bool HotUrlLabelModel::ToggleBlink() {
  if (!blinking) {
    blink_on_ = false;
    return false;
  }
  const Color before = TextColor();
  blink_on_ = !blink_on_;
  return TextColor() != before;
}

std::string HotUrlLabelModel::Target() const {
  std::string t = TrimBlanks(url);
  return t.empty() ? caption : t;
}

bool HotUrlLabelModel::Click(UrlOpener& opener) {
  if (on_click) on_click();
  const std::string target = Target();
  // When url and caption are both blank nothing opens, but on_click has already run.
  if (TrimBlanks(target).empty()) return false;
  if (opener.Open(target)) {
    const Color before = TextColor();
    visited = true;
    // This is true only on the first successful open, unless the two colours match or the blink
    // colour is showing.
    return TextColor() != before;
  }
  std::string ext = FileExtensionOf(target);
  // ASCII upper-casing makes ".htm" and ".Htm" both match.
  for (char& c : ext) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  if (ext == ".HTM") opener.Run(kOpenAsHtmCommand);
  return false;
}

std::string TrimBlanks(std::string_view s) {
  // Every byte up to space counts as blank, control characters included; UTF-8 bytes are 0x80 or
  // above and stay.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string FileExtensionOf(std::string_view path) {
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); i += Utf8CharLength(path, i)) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') {
      // A separator forgets earlier dots, so "a.b/c" gives "" and "x.tar.gz" gives ".gz".
      dot = std::string_view::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

SystemProgramCommand CommandFromSystemDir(std::string_view system_dir, std::string_view command_line) {
  // For kOpenAsHtmCommand the program is "RunDLL32.exe"; the rest, from its space, follows the
  // quoted path.
  const std::size_t end = command_line.find(' ');
  const std::string_view program = command_line.substr(0, end);
  if (system_dir.empty() || program.empty()) return {};
  std::string application(system_dir);
  // back() is safe because an empty directory returned above.
  if (application.back() != '\\') application += '\\';
  application += program;
  std::string line = "\"" + application + "\"";
  if (end != std::string_view::npos) line += command_line.substr(end);
  return {application, line};
}

}  // namespace netscry
