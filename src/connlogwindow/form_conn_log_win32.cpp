/*
 * Implements the connection log window: Create builds the form, its controls and its skin,
 * restores the kept place and filter, and takes in the events already recorded. Events move from
 * the recorder into the tree list through PullEvents. That runs at creation, on ShowLog and
 * whenever the registered events message arrives. Each node holds a TLogRec stamped with the
 * recorder's sequence number, and by_age_ lists the nodes in that order so that rows the recorder
 * has stopped keeping can be removed from the front. Typing in the filter box rebuilds
 * row_filter_, marks each row's FilteredOut and hides rows through ApplyFilter, while
 * FilterSaveTimer holds back saving the text. UpdateStatus runs on StatusTimer and after each
 * change, and re-places the filter box whenever the status text changes.
 */
#include "connlogwindow/form_conn_log_win32.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include <vector>

#include "base/system_message_win32.h"
#include "connlist/export_files_win32.h"
#include "base/wide_text_win32.h"
#include "connlog/conn_watcher_win32.h"
#include "controls/hot_button/hot_button_win32.h"
#include "forms/application_win32.h"

namespace netscry {
namespace {

constexpr Size kLogClientSize{760, 360};
// Height of the bottom panel; MakeButton derives the buttons' vertical bounds from it.
constexpr int kBottomHeight = 30;
constexpr int kListId = 101;
constexpr const char* kLogCaption = "连接记录";
constexpr const char* kLogSkinResource = "DIALOGSKIN";
constexpr const char* kLogSkinFileName = "Vista世界.skn";
constexpr const char* kConfirmClear = "清空全部连接记录吗？";
constexpr const char* kFilterCue = "筛选";
constexpr int kFilterMaxLength = 256;  // UTF-16 units, as the main window's box
constexpr int kFilterWidth = 160;
constexpr int kFilterMinWidth = 80;
constexpr int kFilterHeight = 20;
constexpr int kFilterGap = 6;

// Makes a hot button with the given caption and width inside parent; the caller aligns it
// afterwards, so only its width and vertical bounds are set here.
std::unique_ptr<forms::ButtonBase> MakeButton(forms::Container& parent, const std::string& caption, int width) {
  auto b = std::make_unique<THotBitBtn>();
  HotBitBtnParams p;
  p.caption = caption;
  p.bounds = {0, 3, width, kBottomHeight - 3};
  p.font = {"Arial", 12};
  b->Create(parent, p);
  return b;
}

// Asks for a CSV path with the common save dialog; the buffer starts with the default file name,
// and OFN_OVERWRITEPROMPT asks before an existing file is replaced.
std::string PlatformSavePath(HWND owner) {
  wchar_t file[MAX_PATH] = L"连接记录.csv";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = L"CSV 文件 (*.csv)\0*.csv\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrDefExt = L"csv";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  // GetSaveFileNameW returns zero both on cancel and on failure; the empty result makes
  // BTNSaveClick do nothing in both cases.
  if (!GetSaveFileNameW(&ofn)) return {};
  return Narrow(file);
}

// Puts text on the clipboard as UTF-16 only; if the clipboard cannot be opened, nothing is done.
void PutClipboard(HWND owner, const std::string& text) {
  const std::wstring wide = Widen(text);
  if (!OpenClipboard(owner)) return;
  // EmptyClipboard also makes the window that opened the clipboard its owner.
  EmptyClipboard();
  // One more wchar_t than the text so the terminating null is copied too.
  if (HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
    if (void* p = GlobalLock(mem)) {
      std::memcpy(p, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
      GlobalUnlock(mem);
      // Once SetClipboardData succeeds the system owns the block; only on failure is it freed
      // here.
      if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    } else {
      GlobalFree(mem);
    }
  }
  CloseClipboard();
}

}  // namespace

// Registered on the first call and cached in a function-local static, so the watcher and this
// window get the same id for the same name.
UINT TFormConnLog::EventsMessage() {
  static const UINT message = RegisterWindowMessageW(L"Netscry.ConnLogEvents");
  return message;
}

TFormConnLog::TFormConnLog(ConnLogWindowDeps deps) : deps_(std::move(deps)) {
  // Leaves every later use of deps_.local_time with a callable.
  if (!deps_.local_time) deps_.local_time = LocalTimeOfFileTime;
}

TFormConnLog::~TFormConnLog() {
  // Typing that had not yet stopped is kept too; a refused write cannot be told any more.
  if (FilterSaveTimer.Enabled()) {
    // A destructor is implicitly noexcept, so an exception from the save callback must not escape
    // it.
    try {
      SaveFilter();
    } catch (const std::exception&) {
    }
  }
  SetDeleteWhenDestroyed(false);
  // The close handler is dropped before Destroy so that it cannot run SavePlace or SaveFilter
  // while the object is being torn down.
  OnClose = nullptr;
  Destroy();
}

bool TFormConnLog::Create(HWND owner) {
  forms::FormParams fp;
  fp.caption = kLogCaption;
  fp.client_size = kLogClientSize;
  // Centred on the desktop only when there is no owner window.
  fp.center_on_desktop = owner == nullptr;
  fp.owner = owner;
  fp.sizeable = true;
  fp.system_menu = true;
  fp.minimize_box = true;
  fp.maximize_box = true;
  fp.font = {{"Arial", 12}, ANSI_CHARSET};
  fp.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  if (!CreateForm(fp)) return false;
  // Closing only hides the window; its place and any filter text not yet saved are written first.
  OnClose = [this](forms::TCloseAction& action) {
    SavePlace();
    if (FilterSaveTimer.Enabled()) SaveFilter();
    action = forms::TCloseAction::caHide;
  };
  CreateComponents();
  CarriedFrameSettings frame;
  frame.sizeable = true;
  frame.border_icons = biSystemMenu | biMinimize | biMaximize;
  frame.min_width = 420;
  frame.min_height = 180;
  frame.system_menu = &PopupMenu1;
  AttachCarriedSkin(skSkinForm1, skCompressedStoredSkin1, skSkinData1, kLogSkinResource, kLogSkinFileName, frame);
  if (deps_.load_place) {
    if (std::optional<Rect> place = deps_.load_place()) {
      // SWP_NOZORDER and SWP_NOACTIVATE move and size the hidden window without changing its
      // stacking or activating it.
      SetWindowPos(Handle(), nullptr, place->left, place->top, place->Width(), place->Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // Rows are taken in before the kept filter is set, so the filter is applied to them.
  PullEvents();
  // The kept filter applies from the start, to the rows above and every later one.
  if (deps_.load_filter) saved_filter_ = deps_.load_filter();
  if (!saved_filter_.empty()) EFilter.SetText(saved_filter_);
  // Stops any save wait that setting the text may have started; saved_filter_ already holds that
  // text.
  FilterSaveTimer.SetEnabled(false);
  UpdateStatus();
  return true;
}

void TFormConnLog::CreateComponents() {
  const int width = kLogClientSize.cx, height = kLogClientSize.cy;
  PBottom.Create(*this, {{0, height - kBottomHeight, width, height}, forms::clBtnFace, forms::TBevel::bvNone, 0});
  AddAligned(PBottom, forms::TAlign::alBottom);
  BTNSave = MakeButton(PBottom, "保存…", 72);
  BTNClear = MakeButton(PBottom, "清空", 64);
  PBottom.AddAligned(*BTNSave, forms::TAlign::alRight);
  PBottom.AddAligned(*BTNClear, forms::TAlign::alRight);
  forms::LabelParams status;
  status.bounds = {6, 8, 6, 8};
  status.font = {"Arial", 12};
  LabStatus.Create(PBottom, status);
  forms::TextEditParams filter;
  filter.cue = kFilterCue;
  filter.font = {"Arial", 11};
  filter.max_length = kFilterMaxLength;
  filter.escape_clears = true;
  EFilter.Create(PBottom, filter);
  EFilter.OnChange = [this] { EFilterChange(); };
  // The box sits left of BTNClear, whose place moves when the panel realigns, so it is placed
  // again each time.
  PBottom.OnAligned = [this] { PlaceFilterBox(); };
  PlaceFilterBox();
  FilterSaveTimer.OnTimer = [this] { SaveFilter(); };
  BTNClear->OnClick = [this] { BTNClearClick(); };
  BTNSave->OnClick = [this] { BTNSaveClick(); };

  VTLog = std::make_unique<TreeListWindow>();
  VTLog->Create(Handle(), kListId, {0, 0, width, height - kBottomHeight});
  TStringTreeList& list = VTLog->List();
  // Each node stores a TLogRec; the type and size registered here are what RowRecordAs and
  // ReadRowRecordAs read back.
  list.SetNodeRecordType(NodeRecordTypeOf<TLogRec>());
  list.SetNodeDataSize(int(sizeof(TLogRec)));
  TTreeHeader& header = list.Header();
  // The path, last, takes the width left over; the others keep their own (set before the
  // columns come, so that none is sized as the filler meanwhile).
  header.SetAutoSizeIndex(kLogColPath);
  for (const LogViewColumnInfo& info : kLogViewColumns) {
    TTreeColumn col;
    col.Text = info.caption;
    col.Width = info.width;
    // Only the last column, the filler, gets a minimum width, so that taking up the leftover width
    // never shrinks it below its starting width.
    if (&info == &kLogViewColumns.back()) col.MinWidth = info.width;
    header.AddColumn(col);
  }

  // No sort column at the start, so rows stay in the order they were appended.
  header.SetSortColumn(-1);
  list.OnGetText = [this](TStringTreeList& s, PTreeNode n, TColumnIndex c, TTreeTextType, std::string& text) {
    const TLogRec* rec = s.ReadRowRecordAs<TLogRec>(n);
    // A node without a record shows empty cells.
    text = rec ? LogCellText(*rec, c, deps_.local_time) : std::string();
  };
  list.OnGetHint = [this](TStringTreeList& s, PTreeNode n, TColumnIndex c, std::string& hint) {
    const TLogRec* rec = s.ReadRowRecordAs<TLogRec>(n);
    if (rec) hint = LogCellHint(*rec, c, deps_.local_time);
  };
  // A right click on a row selects it and offers to copy it.
  PmRow.Add("复制(&C)", [this] { CopySelection(); });
  list.OnGetPopupMenu = [this](TStringTreeList& s, PTreeNode n, TColumnIndex, Point, bool&, TPopupMenu& menu) {
    // Over empty space there is no node, and no menu is set.
    if (!n) return;
    s.FocusNode(n);
    s.SelectNode(n, true);
    menu = PmRow.Handle();
  };
  list.OnCompareNodes = [](TStringTreeList& s, PTreeNode a, PTreeNode b, TColumnIndex c, int& result) {
    const TLogRec* x = s.ReadRowRecordAs<TLogRec>(a);
    const TLogRec* y = s.ReadRowRecordAs<TLogRec>(b);
    // When either record is missing, result is left as the list passed it.
    if (x && y) result = CompareLogRows(*x, *y, c);
  };
  // A first click on a column sorts it ascending, and later clicks on the same column toggle the
  // direction; a negative index means no column was hit.
  list.OnHeaderClick = [](TTreeHeader& h, const TTreeHeaderHitInfo&) {
    const TColumnIndex c = h.ClickedColumn();
    if (c < 0) return;
    if (h.SortColumn() != c) {
      h.SetSortColumn(c);
      h.SetSortDirection(sdAscending);
    } else {
      h.SetSortDirection(h.SortDirection() == sdAscending ? sdDescending : sdAscending);
    }
  };
  AddAligned(VTLog->Handle(), forms::TAlign::alClient);
  StatusTimer.OnTimer = [this] { UpdateStatus(); };
  // Returns true when the key is handled here, false to let it go on.
  OnShortCut = [this](const MSG& Key) {
    if (IsCtrlKey(Key, 'F')) {
      EFilter.FocusAndSelectAll();
      return true;
    }
    // In the filter box Ctrl+C copies its selected text, as any edit does.
    if (!IsCtrlKey(Key, 'C') || Key.hwnd == EFilter.Handle()) return false;
    CopySelection();
    return true;
  };
  // Tab moves through the filter box, then 清空, then 保存….
  forms::SetTabOrder({&EFilter, BTNClear.get(), BTNSave.get()});
}

void TFormConnLog::ShowLog() {
  // A minimised window is restored before it is shown and brought forward.
  if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
  Show(SW_SHOWNORMAL);
  SetForegroundWindow(Handle());
  ::SetFocus(VTLog->Handle());
  // Takes in anything recorded since the last pull, in case a message was missed while the window
  // was hidden.
  PullEvents();
  UpdateStatus();
}

// True when the view bottom is within one default row height of the content bottom. For example,
// with content 1000 high and rows 20 high, an offset plus client height of 980 still counts. An
// empty list counts as in view.
bool TFormConnLog::LastRowInView() {
  TStringTreeList& list = VTLog->List();
  if (list.RowCount() == 0) return true;
  return list.OffsetY() + list.ClientHeight() >= list.ContentHeight() - TStringTreeList::DefaultNodeHeight;
}

void TFormConnLog::PullEvents() {
  std::uint64_t sequence = 0, oldest = 0;
  // EventsFrom returns the events from next_sequence_ on, sets sequence to the first one's number
  // and oldest to the oldest number still kept.
  const std::vector<ConnEvent> events = deps_.recorder->EventsFrom(next_sequence_, &sequence, &oldest);
  TStringTreeList& list = VTLog->List();
  // Measured before rows change, so the decision reflects where the user was looking.
  const bool follow = LastRowInView();
  list.BeginUpdate();
  // Rows of events the log no longer keeps (dropped or cleared) go first.
  while (!by_age_.empty()) {
    const TLogRec* row = list.ReadRowRecordAs<TLogRec>(by_age_.front());
    // Rows are in sequence order, so removal stops at the first row still kept; a node with no
    // record is removed as well.
    if (row && row->Sequence >= oldest) break;
    list.RemoveNode(by_age_.front());
    by_age_.pop_front();
  }
  for (const ConnEvent& e : events) {
    PTreeNode node = list.AppendNode();
    if (TLogRec* rec = list.RowRecordAs<TLogRec>(node)) {
      rec->Event = e;
      rec->Sequence = sequence;
      // FilteredOut is decided once here with the current filter; EFilterChange recomputes it for
      // every row when the filter changes.
      rec->FilteredOut = !LogRowShown(row_filter_, *rec);
    }
    ++sequence;
    by_age_.push_back(node);
  }
  // std::max keeps next_sequence_ from moving back, whatever sequence comes back with an empty
  // batch.
  next_sequence_ = std::max(next_sequence_, sequence);
  // Visibility is re-applied only when a filter is active and new rows arrived.
  if (!row_filter_.Empty() && !events.empty()) ApplyFilter();
  list.EndUpdate();
  // Down to the newest row, the columns left where the user put them.
  if (follow) list.SetOffsets(list.OffsetX(), list.ContentHeight());
  UpdateStatus();
}

void TFormConnLog::PlaceFilterBox() {
  if (!EFilter.Handle() || !BTNClear) return;
  // Left of the buttons, centred in the bottom line.
  RECT clear{};
  GetWindowRect(BTNClear->Handle(), &clear);
  // Both rectangles are in screen coordinates; mapping their two corners puts them in panel
  // coordinates.
  MapWindowPoints(nullptr, PBottom.Handle(), reinterpret_cast<POINT*>(&clear), 2);
  const Rect area = PBottom.ClientRect();
  const int right = clear.left - kFilterGap;
  const int top = area.top + (area.Height() - kFilterHeight) / 2;
  // As wide as the status line leaves room for, down to kFilterMinWidth.
  RECT status{};
  GetWindowRect(LabStatus.Handle(), &status);
  MapWindowPoints(nullptr, PBottom.Handle(), reinterpret_cast<POINT*>(&status), 2);
  // For example, with BTNClear at 620 and the gap at 6, right is 614. With the status ending at
  // 300, left is 454, and the box is the full 160 wide. With the status ending at 560, left would
  // be 566, but it is capped at 534, so the box keeps its 80-pixel minimum and overlaps the
  // status.
  int left = std::max<int>(right - kFilterWidth, status.right + kFilterGap);
  left = std::max(area.left, std::min(left, right - kFilterMinWidth));
  // max(left, right) keeps the width from going negative when the buttons leave no room.
  const Rect box{left, top, std::max(left, right), top + kFilterHeight};
  // Moved only when the bounds actually change.
  if (EFilter.BoundsRect() != box) EFilter.SetBounds(box);
}

void TFormConnLog::EFilterChange() {
  filter_text_ = EFilter.Text();
  row_filter_ = RowFilter(filter_text_);
  TStringTreeList& list = VTLog->List();
  for (PTreeNode n = list.FirstNode(); n; n = list.NextNode(n)) {
    if (TLogRec* rec = list.RowRecordAs<TLogRec>(n)) rec->FilteredOut = !LogRowShown(row_filter_, *rec);
  }
  // Taken after the flags change but before rows are hidden, while the scroll position still
  // reflects the old view.
  const bool follow = LastRowInView();
  ApplyFilter();
  // The row the user was on stays in view as the list narrows; without one, the tail.
  if (list.FocusedRow()) {
    list.ScrollIntoView(list.FocusedRow());
  } else if (follow) {
    list.SetOffsets(list.OffsetX(), list.ContentHeight());
  }
  // Saved once typing stops: each change starts the wait anew.
  FilterSaveTimer.SetEnabled(false);
  // Switching the timer off and then on restarts its 700 ms wait, so only a pause in typing fires
  // SaveFilter.
  FilterSaveTimer.SetEnabled(true);
}

void TFormConnLog::ApplyFilter() {
  TStringTreeList& list = VTLog->List();
  if (row_filter_.Empty()) {
    // A null predicate shows every row again.
    list.FilterRows(nullptr);
    return;
  }
  list.FilterRows([&list](PTreeNode n) {
    const TLogRec* rec = list.ReadRowRecordAs<TLogRec>(n);
    return rec && !rec->FilteredOut;
  });
}

void TFormConnLog::SaveFilter() {
  // Stopped first so that each wait saves only once, even when nothing is written.
  FilterSaveTimer.SetEnabled(false);
  // Nothing is written when the text equals the last saved one or when there is no save callback.
  if (filter_text_ == saved_filter_ || !deps_.save_filter) return;
  saved_filter_ = filter_text_;
  deps_.save_filter(filter_text_);
}

void TFormConnLog::UpdateStatus() {
  const ConnRecorder::Status s = deps_.recorder->GetStatus();
  // Without the callback the interval is 0, and LogStatusText then shows the recording-off text
  // even while recording.
  const std::uint64_t interval = deps_.interval_in_force ? deps_.interval_in_force() : 0;
  std::string text = LogStatusText(deps_.recorder->Recording(), s.kept, s.dropped, interval, s.file_error);
  if (!s.source_note.empty()) text += "　" + s.source_note;
  // The label is set and the filter box re-placed only when the text changes, because the status
  // width limits the box.
  if (text != status_) {
    status_ = std::move(text);
    LabStatus.SetCaption(status_);
    PlaceFilterBox();
  }
}

void TFormConnLog::BTNClearClick() {
  const bool yes = deps_.confirm_clear
                       ? deps_.confirm_clear(Handle())
                       : forms::Application::Instance().ShowMessageBox(kConfirmClear, forms::Application::Instance().Title(),
                                                                        MB_YESNO | MB_ICONQUESTION) == IDYES;
  if (!yes) return;
  deps_.recorder->Clear();
  // The list and by_age_ are emptied together, so by_age_ never holds removed nodes.
  VTLog->List().Clear();
  by_age_.clear();
  // Jumps past the cleared events so the next pull does not fetch any that were cleared.
  next_sequence_ = deps_.recorder->GetStatus().next_sequence;
  UpdateStatus();
}

void TFormConnLog::BTNSaveClick() {
  const std::string path = deps_.ask_save_path ? deps_.ask_save_path(Handle()) : PlatformSavePath(Handle());
  if (path.empty()) return;
  // Every kept event from sequence 0 on is written; the window's filter does not limit the file.
  const std::vector<ConnEvent> events = deps_.recorder->EventsFrom(0);
  Win32ExportFileSystem files;
  const std::uint32_t error = WriteFileReplacing(files, path, LogCsvText(events, deps_.local_time));
  // A non-zero result is a system error code, shown with the path and the system's message text.
  if (error) forms::Application::Instance().ShowMessage("无法保存连接记录!\r\n" + path + "\r\n" + SystemMessageText(error));
}

void TFormConnLog::CopySelection() {
  TStringTreeList& list = VTLog->List();
  // The selected row, or the focused one when none is selected; only one row is copied.
  PTreeNode node = list.SelectedRow() ? list.SelectedRow() : list.FocusedRow();
  const TLogRec* rec = node ? list.ReadRowRecordAs<TLogRec>(node) : nullptr;
  if (!rec) return;
  const TLogRec* rows[] = {rec};
  PutClipboard(Handle(), LogRowsText(rows, deps_.local_time));
}

void TFormConnLog::SavePlace() {
  // Not saved while minimised or maximised, so the kept place is always a normal window's
  // rectangle.
  if (!deps_.save_place || IsIconic(Handle()) || IsZoomed(Handle())) return;
  RECT r{};
  GetWindowRect(Handle(), &r);
  deps_.save_place({r.left, r.top, r.right, r.bottom});
}

LRESULT TFormConnLog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The msg != 0 check guards against a failed registration, where EventsMessage returns 0 and
  // would otherwise match WM_NULL.
  if (msg == EventsMessage() && msg != 0) {
    PullEvents();
    return 0;
  }
  return Form::WndProc(msg, wp, lp);
}

}  // namespace netscry
