/*
 * Builds the export text, the header line and then each row through one line writer, and saves it.
 * WriteFileReplacing creates a temporary file beside the target, then writes, flushes and closes
 * it, and moves it over the target; on any failure it removes the file. The platform's calls come
 * in through ExportFileSystem.
 */
#include "connlist/list_export.h"

namespace netscry {

void AppendCsvField(std::string& out, std::string_view text) {
  // For example, a field holding say "hi" is written as "say ""hi""".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendTsvField(std::string& out, std::string_view text) {
  for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

namespace {

template <typename TextOf>
void AppendLine(std::string& out, ExportFormat format, TextOf&& text_of) {
  bool first = true;
  // Columns follow kExportColumns in its order; a separator goes before every field but the first.
  for (int column : kExportColumns) {
    if (!first) out += format == ExportFormat::kCsv ? ',' : '\t';
    first = false;
    if (format == ExportFormat::kCsv) {
      AppendCsvField(out, text_of(kConnColumns[std::size_t(column)]));
    } else {
      AppendTsvField(out, text_of(kConnColumns[std::size_t(column)]));
    }
  }
  out += "\r\n";
}

constexpr int kTemporaryAttempts = 100;

}  // namespace

std::string ExportText(std::span<const TMyRec* const> rows, ExportFormat format) {
  std::string out = "\xEF\xBB\xBF";
  AppendLine(out, format, [](const ConnColumnInfo& info) { return std::string_view(info.caption); });
  for (const TMyRec* row : rows) {
    AppendLine(out, format, [row](const ConnColumnInfo& info) { return (row->*info.text).view(); });
  }
  return out;
}

std::vector<const TMyRec*> ShownRows(const TStringTreeList& list) {
  std::vector<const TMyRec*> rows;
  rows.reserve(std::size_t(list.ShownRowCount()));
  for (PTreeNode node = list.FirstShownNode(); node; node = list.NextShownNode(node)) {
    if (const TMyRec* rec = list.ReadRowRecordAs<TMyRec>(node)) rows.push_back(rec);
  }
  return rows;
}

const ExportFileType& ExportFileTypeAt(unsigned filter_index) {
  // Index 0 and any index past the table, such as 3 with two types, fall back to CSV.
  if (filter_index < 1 || filter_index > std::size(kExportFileTypes)) return kExportFileTypes[0];
  return kExportFileTypes[filter_index - 1];
}

std::string SaveFailedNotice(const std::string& file, const std::string& system_text) {
  std::string text = std::string(kMsgSaveFailed) + "\r\n" + file;
  if (!system_text.empty()) text += "\r\n" + system_text;
  return text;
}

std::string TemporaryNameFor(const std::string& target, int attempt) {
  return target + "." + std::to_string(attempt) + ".tmp";
}

std::uint32_t WriteFileReplacing(ExportFileSystem& fs, const std::string& target, std::string_view bytes) {
  ExportFileSystem::Created created;
  std::string temporary;
  // A name some other file already has is never touched: the next one is tried.
  for (int attempt = 1; attempt <= kTemporaryAttempts; ++attempt) {
    temporary = TemporaryNameFor(target, attempt);
    created = fs.CreateNew(temporary);
    // Stops at a created file or at any failure other than a name in use. For example, if
    // target.1.tmp already exists, the second try uses target.2.tmp.
    if (created.file || !created.exists) break;
  }
  // After 100 names in use, this returns the error of the last attempt.
  if (!created.file) return created.error;

  std::uint32_t error = created.file->Write(bytes);
  if (error == 0) error = created.file->Flush();
  // The file is closed even after a failed write, so that it can be removed. The first error from
  // write, flush and close is the one returned.
  const std::uint32_t closed = created.file->Close();
  created.file.reset();
  if (error == 0) error = closed;
  if (error == 0) error = fs.Replace(temporary, target);
  if (error != 0) fs.Remove(temporary);
  return error;
}

}  // namespace netscry
