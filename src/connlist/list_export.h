#pragma once
// Saving the list: the text of the shown rows as CSV or as tab-separated text, and a write that
// replaces a file only once the new content is wholly on disk.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <vector>

#include "connlist/columns.h"
#include "connlist/row_record.h"
#include "controls/tree_list.h"

namespace netscry {

// One field of a CSV line as RFC 4180 quotes it: in double quotes, with quotes doubled, when it
// holds a comma, a quote or a line break; as it is otherwise.
void AppendCsvField(std::string& out, std::string_view text);
// One field of a tab-separated line: tabs and line breaks inside it become spaces.
void AppendTsvField(std::string& out, std::string_view text);

enum class ExportFormat {
  kCsv,  // "CSV 文件 (*.csv)": fields quoted as RFC 4180 says
  kTsv,  // "文本文件 (*.txt)": tab-separated
};

// The columns written, whatever is visible: every column with a text of the row's own.
inline constexpr int kExportColumns[] = {kColProcessID, kColProcess,    kColProtocol, kColLocalIP,
                                         kColLocalPort, kColRemoteIP,   kColRemotePort, kColState,
                                         kColFilePath,  kColFileDesc,   kColCompany};

// The file's bytes: a UTF-8 byte-order mark, the header line of the columns' captions, then one
// line per row in the order given; every line ends in CR LF. A CSV field holding a comma, a
// quote, a CR or an LF is quoted, its quotes doubled. A tab-separated field has no way to quote,
// so a tab, CR or LF in it is written as a space and the columns stay in place. The texts are
// written as they are (UTF-8, the program's text).
std::string ExportText(std::span<const TMyRec* const> rows, ExportFormat format);

// The rows the list shows, in the order it shows them (what a save writes). The pointers are the
// list's own records: valid until the list changes.
std::vector<const TMyRec*> ShownRows(const TStringTreeList& list);

// The save dialog's file types, in its order (its filter index counts from 1).
struct ExportFileType {
  ExportFormat format;
  const char* name;       // shown in the dialog
  const char* pattern;    // the files the dialog lists
  const char* extension;  // given to a name typed without one
};
inline constexpr ExportFileType kExportFileTypes[] = {
    {ExportFormat::kCsv, "CSV 文件 (*.csv)", "*.csv", "csv"},
    {ExportFormat::kTsv, "文本文件 (*.txt)", "*.txt", "txt"},
};
// The file type the dialog reports; an index out of range (none chosen) gives the first, CSV.
const ExportFileType& ExportFileTypeAt(unsigned filter_index);

inline constexpr const char* kSaveListCaption = "保存列表(&S)…";
inline constexpr const char* kMsgSaveFailed = "无法保存列表!";
// The notice of a failed save: the text above, the file's name and the system's text, each on
// its own line (no line for an empty system text).
std::string SaveFailedNotice(const std::string& file, const std::string& system_text);

// What writing a file needs of the platform. Results are the platform's error codes, 0 for
// success.
class ExportFile {
 public:
  virtual ~ExportFile() = default;
  virtual std::uint32_t Write(std::string_view bytes) = 0;
  // Onto the disk, before the file takes the target's place.
  virtual std::uint32_t Flush() = 0;
  virtual std::uint32_t Close() = 0;
};

class ExportFileSystem {
 public:
  virtual ~ExportFileSystem() = default;
  struct Created {
    std::unique_ptr<ExportFile> file;  // null on failure
    std::uint32_t error = 0;
    bool exists = false;  // failed because something has that name already
  };
  // A new file; never opens or truncates one that exists.
  virtual Created CreateNew(const std::string& path) = 0;
  // Moves the file over the target in one step, replacing it (same folder, so a rename).
  virtual std::uint32_t Replace(const std::string& from, const std::string& to) = 0;
  virtual std::uint32_t Remove(const std::string& path) = 0;
};

// The temporary name beside the target, for the attempt'th try (from 1).
std::string TemporaryNameFor(const std::string& target, int attempt);

// Writes the bytes beside the target under a temporary name and moves that file over the
// target. Any failure leaves the target as it was and removes the temporary file; the result is
// the failing step's error code (0: written).
std::uint32_t WriteFileReplacing(ExportFileSystem& fs, const std::string& target, std::string_view bytes);

}  // namespace netscry
