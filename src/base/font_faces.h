#pragma once
// Which face to ask the platform for, given the face a window names.

#include <string_view>

namespace netscry {

// "MS Sans Serif" is a bitmap face. A bitmap face shows Chinese only through font association,
// which the platform offers on the East Asian code pages alone (932, 936, 949, 950); elsewhere it
// draws boxes. There the face's outline twin, "Microsoft Sans Serif" (same design and metrics,
// present since Windows 2000), is asked for instead: font linking gives it the Chinese glyphs.
// Every other face, and every face on an East Asian code page, stays as named.
std::string_view FaceForCodePage(std::string_view face, unsigned ansi_code_page);

}  // namespace netscry
