#include "mainwindow/profile_file_win32.h"

#include <windows.h>

#include <vector>

#include "base/wide_text_win32.h"

namespace netscry {

std::string PrivateProfileFile::ReadString(const std::string& section, const std::string& key) {
  const std::wstring wide_section = Widen(section), wide_key = Widen(key), wide_path = Widen(path_);
  std::vector<wchar_t> buf(256);
  for (;;) {
    const DWORD got = GetPrivateProfileStringW(wide_section.c_str(), wide_key.c_str(), L"", buf.data(),
                                               DWORD(buf.size()), wide_path.c_str());
    if (std::size_t(got) + 1 < buf.size()) return Narrow(std::wstring_view(buf.data(), got));
    // The value filled the buffer and may have been cut, and a cut digit string could pass for
    // another number: read it again with more room, up to 1 MiB; beyond that, no value.
    if (buf.size() >= (std::size_t(1) << 20)) return {};
    buf.resize(buf.size() * 4);
  }
}

bool PrivateProfileFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  return WritePrivateProfileStringW(Widen(section).c_str(), Widen(key).c_str(), Widen(value).c_str(),
                                    Widen(path_).c_str()) != FALSE;
}

void PrivateProfileFile::Flush() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, Widen(path_).c_str()); }

}  // namespace netscry
