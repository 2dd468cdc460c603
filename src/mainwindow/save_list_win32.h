#pragma once
// Saving the list on the main window: the platform's files for the replacing write, the save
// dialog and the body of NSaveListClick.
#include <windows.h>

#include <optional>
#include <string>

#include "connlist/list_export.h"

namespace netscry {

class TFormNetscry;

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
