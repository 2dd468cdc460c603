#pragma once
// Saving the list on the main window: the platform's files for the replacing write, the save
// dialog and the body of NSaveListClick.
#include <windows.h>

#include <optional>
#include <string>

#include "connlist/list_export.h"

namespace netscry {

class TFormNetscry;

// Files through the wide file calls. The new file is made with CREATE_NEW and shared with no
// one while it is written; it takes the target's place with MoveFileExW (replacing, through to
// the disk before the call returns), a rename within the folder: the target is either the old
// file or the new one, never a part of either. ReplaceFileW is not used: it fails when the target
// does not exist yet, and its failures can leave the old file renamed aside.
class Win32ExportFileSystem : public ExportFileSystem {
 public:
  Created CreateNew(const std::string& path) override;
  std::uint32_t Replace(const std::string& from, const std::string& to) override;
  std::uint32_t Remove(const std::string& path) override;
};

struct SaveTarget {
  std::string path;
  ExportFormat format = ExportFormat::kCsv;
};

// The save dialog, owned by `owner`: the file and the type chosen; nothing when the user cancels.
// A name typed without an extension gets the chosen type's. Throws std::runtime_error when the
// dialog cannot open.
std::optional<SaveTarget> AskSaveTarget(HWND owner);

// NSaveListClick: asks for the file and writes the rows the list shows, in its order; a failed
// write leaves any file of that name as it was and shows the notice. An error it raises goes to
// the application's error handler.
void RunSaveList(TFormNetscry& form);

}  // namespace netscry
