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

bool PrivateProfileFile::PrepareForUnicode() {
  // The system's cached copy first, so that the file holds everything written so far.
  Flush();
  const std::wstring wide_path = Widen(path_);
  std::string bytes;
  HANDLE in = CreateFileW(wide_path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in != INVALID_HANDLE_VALUE) {
    char chunk[4096];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(in, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0) {
      bytes.append(chunk, got);
      if (bytes.size() > (std::size_t(1) << 20)) break;  // no settings file of ours is that big
    }
    CloseHandle(in);
    if (!ok || bytes.size() > (std::size_t(1) << 20)) return false;
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    return false;
  }
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
    return true;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  // The same ASCII text in UTF-16 (little-endian, with its byte-order mark), which the profile
  // functions then keep writing in.
  std::string wide = "\xFF\xFE";
  for (char c : bytes) {
    wide += c;
    wide += '\0';
  }
  HANDLE out = CreateFileW(wide_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(out, wide.data(), DWORD(wide.size()), &written, nullptr) != FALSE && written == wide.size();
  CloseHandle(out);
  Flush();
  return ok;
}

}  // namespace netscry
