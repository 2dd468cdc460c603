/*
 * Asks the system for an error code's message in a fixed wide buffer, trims trailing CR, LF and
 * spaces, and returns the rest as UTF-8.
 */
#include "base/system_message_win32.h"

#include <windows.h>

#include <iterator>
#include <string_view>

#include "base/wide_text_win32.h"

namespace netscry {

std::string SystemMessageText(std::uint32_t code) {
  wchar_t buffer[1024] = {};
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                 DWORD(std::size(buffer)), nullptr);
  // A failure (n is 0) or a count that fills the whole buffer gives an empty text.
  std::wstring_view text(buffer, n < std::size(buffer) ? n : 0);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.remove_suffix(1);
  return Narrow(text);
}

}  // namespace netscry
