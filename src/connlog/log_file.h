#pragma once
// Appending the recorded events to the log file, one batch per read, flushed after each. A file
// that cannot be opened or written is tried again at the next batch; its failure is reported
// once (until a batch reaches the file again), and the events of a failed batch are not written
// later (the in-memory log has them). An existing file is appended to, never truncated; a new or
// empty one first gets the byte-order mark and the header line.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "connlog/conn_events.h"
#include "connlog/log_format.h"

namespace netscry {

// What appending needs of the platform. Errors are the platform's codes, 0 for success.
class AppendFile {
 public:
  virtual ~AppendFile() = default;
  virtual std::uint32_t Write(std::string_view bytes) = 0;
  virtual std::uint32_t Flush() = 0;
};

class AppendFileSystem {
 public:
  virtual ~AppendFileSystem() = default;
  struct Opened {
    std::unique_ptr<AppendFile> file;  // null on failure
    std::uint32_t error = 0;
    std::uint64_t size = 0;  // bytes already in the file
  };
  // Opens the file for appending, creating it when missing; never truncates.
  virtual Opened OpenAppend(const std::string& path) = 0;
};

class ConnLogFile {
 public:
  ConnLogFile(AppendFileSystem& fs, LocalTimeOf local) : fs_(fs), local_(std::move(local)) {}

  // A new path (empty: no file) closes the file open under the old one.
  void SetPath(const std::string& path);
  const std::string& Path() const { return path_; }

  struct Result {
    std::uint32_t error = 0;  // the batch's failure; 0 when written (or no file)
    bool report = false;      // the first failure since the file last worked: tell the user
  };
  // Writes the events (none: nothing happens, not even an open) and flushes.
  Result Append(std::span<const ConnEvent> events);

 private:
  std::uint32_t Write(std::span<const ConnEvent> events);

  AppendFileSystem& fs_;
  LocalTimeOf local_;
  std::string path_;
  std::unique_ptr<AppendFile> file_;
  bool failing_ = false;
};

}  // namespace netscry
