#include "mainwindow/save_list_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/system_message_win32.h"
#include "base/wide_text_win32.h"
#include "forms/application_win32.h"
#include "connlist/export_files_win32.h"
#include "mainwindow/close_connection_win32.h"
#include "mainwindow/main_form_win32.h"

namespace netscry {
namespace {

inline constexpr const char* kSaveDialogTitle = "保存列表";
inline constexpr const char* kSaveDefaultName = "连接列表";

// The dialog gives a name typed without an extension the default extension; a change of the
// file type makes that type's extension the default, so the name fits what the file holds.
UINT_PTR CALLBACK SaveDialogHook(HWND hook_dialog, UINT msg, WPARAM, LPARAM lp) {
  if (msg != WM_NOTIFY) return 0;
  const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lp);
  if (!notify || notify->hdr.code != CDN_TYPECHANGE || !notify->lpOFN) return 0;
  const std::wstring extension = Widen(ExportFileTypeAt(notify->lpOFN->nFilterIndex).extension);
  SendMessageW(GetParent(hook_dialog), CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(extension.c_str()));
  return 0;
}

}  // namespace

std::optional<SaveTarget> AskSaveTarget(HWND owner) {
  // "name\0pattern\0" per type, ended by a second zero (the string's own terminator).
  std::wstring filter;
  for (const ExportFileType& type : kExportFileTypes) {
    filter += Widen(type.name);
    filter += L'\0';
    filter += Widen(type.pattern);
    filter += L'\0';
  }
  std::wstring file(32768, L'\0');
  const std::wstring initial = Widen(kSaveDefaultName);
  std::copy(initial.begin(), initial.end(), file.begin());
  const std::wstring title = Widen(kSaveDialogTitle);
  const std::wstring default_extension = Widen(kExportFileTypes[0].extension);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = DWORD(file.size());
  ofn.lpstrTitle = title.c_str();
  // A name typed without an extension gets the chosen type's (the hook follows the type), before
  // the dialog asks whether to replace a file of that name.
  ofn.lpstrDefExt = default_extension.c_str();
  ofn.lpfnHook = &SaveDialogHook;
  ofn.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST |
              OFN_HIDEREADONLY | OFN_NOREADONLYRETURN | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&ofn)) {
    if (CommDlgExtendedError() != 0) throw std::runtime_error("The save dialog could not be opened");
    return std::nullopt;
  }
  const std::size_t length = std::min(file.find(L'\0'), file.size());
  SaveTarget target;
  target.path = Narrow(std::wstring_view(file).substr(0, length));
  const ExportFileType& type = ExportFileTypeAt(ofn.nFilterIndex);
  target.format = type.format;
  // Wherever a dialog left a name without an extension (one ending in a dot included).
  if (ofn.nFileExtension == 0 || ofn.nFileExtension >= length) {
    if (!target.path.empty() && target.path.back() != '.') target.path += '.';
    target.path += type.extension;
  }
  return target;
}

void RunSaveList(TFormNetscry& form) {
  // Inside a menu's command or a shortcut, whose guard would catch an error only after cutting
  // short the caller's handling: ended here, the caller still finishes.
  try {
    if (!form.VTS) return;
    const std::optional<SaveTarget> target = AskSaveTarget(form.Handle());
    if (!target) return;
    // The rows as the list shows them now: a refresh may have run while the dialog was open.
    const std::string bytes = ExportText(ShownRows(form.VTS->List()), target->format);
    Win32ExportFileSystem files;
    const std::uint32_t error = WriteFileReplacing(files, target->path, bytes);
    if (error != 0) forms::Application::Instance().ShowMessage(SaveFailedNotice(target->path, SystemMessageText(error)));
  } catch (const std::exception& e) {
    forms::Application::Instance().HandleException(e.what());
  }
}

}  // namespace netscry
