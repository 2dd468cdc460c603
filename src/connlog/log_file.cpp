#include "connlog/log_file.h"

namespace netscry {

void ConnLogFile::SetPath(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  file_.reset();
  failing_ = false;
}

std::uint32_t ConnLogFile::Write(std::span<const ConnEvent> events) {
  std::string bytes;
  if (!file_) {
    AppendFileSystem::Opened opened = fs_.OpenAppend(path_);
    if (!opened.file) return opened.error ? opened.error : 1;
    file_ = std::move(opened.file);
    if (opened.size == 0) {
      bytes += kUtf8Bom;
      bytes += LogHeaderLine(LogTextFormat::kCsv);
    }
  }
  for (const ConnEvent& e : events) bytes += LogLine(EventFields(e, local_), LogTextFormat::kCsv);
  if (std::uint32_t error = file_->Write(bytes)) return error;
  return file_->Flush();
}

ConnLogFile::Result ConnLogFile::Append(std::span<const ConnEvent> events) {
  if (path_.empty() || events.empty()) return {};
  const std::uint32_t error = Write(events);
  if (error == 0) {
    failing_ = false;
    return {};
  }
  // Closed, so the next batch opens the file afresh (and learns its size again: a half-written
  // header is not repeated over a file that has bytes).
  file_.reset();
  Result r{error, !failing_};
  failing_ = true;
  return r;
}

}  // namespace netscry
