#pragma once
// The boundary between the program's UTF-8 text and the platform's wide calls: every text that
// goes to or comes from Windows passes through Widen or Narrow. Bytes of the system's ANSI code
// page are made only where a contract needs them (CF_TEXT, the tool's default output, the sort
// key), with ToSystemCodePage.
#include <string>
#include <string_view>

namespace netscry {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);
// A zero-terminated wide text (nullptr: empty).
std::string Narrow(const wchar_t* wide);
// A wide text in a fixed-size field, up to its first zero, at most max_len units.
std::string NarrowField(const wchar_t* field, std::size_t max_len);

// The text in the system's ANSI code page; characters it cannot represent become its default
// character ("?"). lossless, when given, tells whether every character was represented.
std::string ToSystemCodePage(std::string_view utf8, bool* lossless = nullptr);
// Bytes of the system's ANSI code page as UTF-8.
std::string FromSystemCodePage(std::string_view ansi);

}  // namespace netscry
