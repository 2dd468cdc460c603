#pragma once
// Whole files read and written byte for byte, for tests that check what a program put on disk.
#include <fstream>
#include <sstream>
#include <string>

namespace netscry::testing {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFileBytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file's contents with exactly these bytes.
inline void WriteFileBytesOf(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace netscry::testing
