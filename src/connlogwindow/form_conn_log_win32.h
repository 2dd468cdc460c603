#pragma once
// The connection log window, TFormConnLog: a top-level window owned by the main window (so it
// stays above it), sizeable, its frame drawn from the details dialog's carried skin. Its list
// shows the kept events, newest at the bottom, followed while the last row is in view; it sorts
// by any column (a header click), finds by typing and copies the selected row (Ctrl+C, or the
// row menu's 复制) as text.
// Its filter box narrows what the list shows by the main list's rule (Ctrl+F, Escape empties
// it); the log keeps every event regardless. The time cell's tooltip gives the date.
// 清空 empties the log after a question, 保存… writes it as CSV, and the status line gives the
// counts and how the watcher reads. Closing hides it; recording goes on.
#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "connlog/conn_recorder.h"
#include "connlogwindow/log_view.h"
#include "controls/tree_list_win32.h"
#include "forms/controls_win32.h"
#include "forms/menu_win32.h"
#include "forms/timer_win32.h"
#include "skin/frame_window/skin_form_win32.h"
#include "skin/skin_data.h"

namespace netscry {

struct ConnLogWindowDeps {
  ConnRecorder* recorder = nullptr;  // required; outlives the window
  // The interval the watcher reads at (ms; 0: it reads only when asked).
  std::function<std::uint64_t()> interval_in_force;
  LocalTimeOf local_time;  // null: the platform's local time
  // The window's last place (screen coordinates) and where it is kept; both may be null.
  std::function<std::optional<Rect>()> load_place;
  std::function<void(const Rect&)> save_place;
  // Where 保存… writes; null: the platform's save dialog. Empty answer: cancelled.
  std::function<std::string(HWND owner)> ask_save_path;
  // The question before 清空; null: a message box.
  std::function<bool(HWND owner)> confirm_clear;
  // The filter text kept from last time, and where a new one is kept (once typing stops and at
  // closing); both may be null.
  std::function<std::string()> load_filter;
  std::function<void(const std::string&)> save_filter;
};

class TFormConnLog : public forms::Form {
 public:
  explicit TFormConnLog(ConnLogWindowDeps deps);
  ~TFormConnLog() override;

  // The hidden window, owned by owner. False when it could not be made.
  bool Create(HWND owner);
  // Shows the window (restored when minimised) and brings it forward with the list focused.
  void ShowLog();

  // The message the watcher posts after a read with events.
  static UINT EventsMessage();

  // --- Components ----------------------------------------------------------------------------
  std::unique_ptr<TreeListWindow> VTLog;
  forms::Panel PBottom;
  forms::Label LabStatus;
  forms::TextEdit EFilter;  // the filter box
  forms::WindowTimer FilterSaveTimer{700, false};
  std::unique_ptr<forms::ButtonBase> BTNClear, BTNSave;
  forms::PopupMenu PopupMenu1;  // the skinned frame's system menu: empty
  forms::PopupMenu PmRow;       // a row's menu: 复制
  forms::WindowTimer StatusTimer{1000, true};
  TskCompressedStoredSkin skCompressedStoredSkin1;
  TskSkinData skSkinData1;
  TskSkinForm skSkinForm1{*this};

  // Takes the events recorded since the last call into the list.
  void PullEvents();
  void UpdateStatus();
  void BTNClearClick();
  void BTNSaveClick();
  // The selected row as text (header and line) on the clipboard; nothing without a selection.
  void CopySelection();
  const std::string& StatusText() const { return status_; }
  // The filter box's text changed: the rows are filtered anew and the text saved once typing stops.
  void EFilterChange();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void CreateComponents();
  void SavePlace();
  bool LastRowInView();
  void PlaceFilterBox();
  // Hides the rows the filter leaves out, as each row's FilteredOut says.
  void ApplyFilter();
  void SaveFilter();

  ConnLogWindowDeps deps_;
  std::uint64_t next_sequence_ = 0;
  std::deque<PTreeNode> by_age_;  // the rows in the order recorded, to drop the oldest
  std::string status_;
  RowFilter row_filter_;
  std::string filter_text_, saved_filter_;
};

}  // namespace netscry
