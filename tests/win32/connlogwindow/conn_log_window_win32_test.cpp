// The log window as the user gets it: rows from the recorder, the tail followed, the oldest
// rows dropped with the log's limit, copy to the clipboard through Ctrl+C, 清空 after the
// question, 保存… to a file on disk, closing that hides, its place kept, GDI and USER objects
// flat over many reads with the window open.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "common/clipboard_text.h"
#include "common/win32_test_util.h"
#include "conn_log_fixture.h"
#include "connlog/conn_watcher_win32.h"
#include "connlogwindow/form_conn_log_win32.h"

namespace netscry {
namespace {

using namespace testing_connlog;
using netscry::testing::Pump;

// A platform whose TCP table the test sets; one process name for every ID.
class FakePlatform : public EndpointTableSource, public ProcessLookups {
 public:
  std::vector<EndpointRow> tcp;
  std::optional<std::vector<EndpointRow>> ReadTable(TableKind kind) override {
    if (kind == TableKind::Tcp) return tcp;
    return std::vector<EndpointRow>{};
  }
  std::unordered_map<std::uint32_t, std::string> ProcessImageNames() override {
    std::unordered_map<std::uint32_t, std::string> names;
    for (const EndpointRow& r : tcp) names[r.pid] = "prog" + std::to_string(r.pid) + ".exe";
    return names;
  }
  std::string ProcessPath(std::uint32_t pid) override { return "C:\\bin\\prog" + std::to_string(pid) + ".exe"; }
  VersionText FileVersionText(const std::string&) override { return {}; }
};

class NoFiles : public AppendFileSystem {
 public:
  Opened OpenAppend(const std::string&) override { return {nullptr, 5, 0}; }
};

struct Fixture {
  FakePlatform platform;
  NoFiles files;
  ConnRecorder recorder{files, UtcTimeOf, {}};
  FileRecArray tcp, udp;
  std::uint64_t now = kT0;
  std::optional<Rect> saved_place;
  bool answer_clear = false;
  int clear_questions = 0;
  std::string save_path;
  std::string kept_filter;  // what the settings file would hold
  int filter_saves = 0;
  std::unique_ptr<TFormConnLog> form;

  Fixture() {
    ConnLogWindowDeps d;
    d.recorder = &recorder;
    d.interval_in_force = [] { return std::uint64_t(1000); };
    d.local_time = UtcTimeOf;
    d.load_place = [this] { return saved_place; };
    d.save_place = [this](const Rect& r) { saved_place = r; };
    d.ask_save_path = [this](HWND) { return save_path; };
    d.confirm_clear = [this](HWND) {
      ++clear_questions;
      return answer_clear;
    };
    d.load_filter = [this] { return kept_filter; };
    d.save_filter = [this](const std::string& text) {
      ++filter_saves;
      kept_filter = text;
    };
    form = std::make_unique<TFormConnLog>(std::move(d));
  }
  // One read in which the endpoints are exactly these (local port, PID).
  void ReadOf(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> endpoints) {
    platform.tcp.clear();
    for (const auto& [port, pid] : endpoints) platform.tcp.push_back(Tcp(Ip(127, 0, 0, 1), port, Ip(127, 0, 0, 1), 80, pid));
    now += kSecond;
    recorder.Read(platform, platform, now, tcp, udp);
  }
  // One read in which `count` new connections open and the previous ones close.
  void Churn(int count, std::uint16_t first_port) {
    platform.tcp.clear();
    for (int i = 0; i < count; ++i)
      platform.tcp.push_back(Tcp(Ip(127, 0, 0, 1), std::uint16_t(first_port + i), Ip(127, 0, 0, 1), 80, 40));
    now += kSecond;
    recorder.Read(platform, platform, now, tcp, udp);
  }
  TStringTreeList& List() { return form->VTLog->List(); }
  // What the user sees in a row's cell, asked the way the list paints it.
  std::string Cell(PTreeNode node, int column) { return List().CellText(node, column); }
};

std::string WindowTextOf(HWND h) {
  wchar_t text[512] = {};
  GetWindowTextW(h, text, 512);
  return Narrow(text);
}

std::string NewestPort(Fixture& f) {
  return std::to_string(f.recorder.EventsFrom(0).back().endpoint.local_port);
}
std::string OldestPort(Fixture& f) {
  return std::to_string(f.recorder.EventsFrom(0).front().endpoint.local_port);
}

TEST(ConnLogWindow, RowsFollowTheTailAndTheLimit) {
  Fixture f;
  f.recorder.SetLimit(300);
  f.Churn(3, 1000);  // baseline: 3 × 现有
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->Show();
  Pump();
  ASSERT_EQ(f.List().RowCount(), 3);
  EXPECT_EQ(f.Cell(f.List().FirstNode(), kLogColEvent), "现有");
  EXPECT_EQ(f.Cell(f.List().FirstNode(), kLogColProcess), "prog40.exe");
  EXPECT_EQ(WindowTextOf(f.form->LabStatus.Handle()), "已记录 3 条，丢弃 0 条　每 1.0 秒读取一次");

  // Many more: the window, notified, shows them and keeps the newest row in view.
  f.Churn(100, 2000);
  PostMessageW(f.form->Handle(), TFormConnLog::EventsMessage(), 0, 0);
  Pump();
  ASSERT_EQ(f.List().RowCount(), 3 + 3 + 100);  // 3 existing, 3 closed, 100 opened
  const Rect last = f.List().RowRect(f.List().LastNode());
  EXPECT_GT(f.List().OffsetY(), 0);
  EXPECT_EQ(f.List().OffsetX(), 0);  // following goes down, never sideways
  EXPECT_EQ(f.List().Header().Column(kLogColTime).Width, kLogViewColumns[kLogColTime].width);
  EXPECT_LE(last.bottom - f.List().OffsetY(), f.List().ClientHeight());
  EXPECT_EQ(f.Cell(f.List().LastNode(), kLogColLocalPort), NewestPort(f));

  // Scrolled up by the user: new rows do not pull the view down.
  f.List().SetOffsets(0, 0);
  f.Churn(100, 3000);
  f.form->PullEvents();
  EXPECT_EQ(f.List().OffsetY(), 0);
  // The log keeps 300 events: the oldest rows are gone.
  EXPECT_EQ(f.List().RowCount(), 300);
  EXPECT_EQ(f.recorder.GetStatus().dropped, 6u);
  EXPECT_EQ(WindowTextOf(f.form->LabStatus.Handle()), "已记录 300 条，丢弃 6 条　每 1.0 秒读取一次");
  EXPECT_EQ(f.Cell(f.List().LastNode(), kLogColLocalPort), NewestPort(f));
  EXPECT_EQ(f.Cell(f.List().FirstNode(), kLogColLocalPort), OldestPort(f));
}

// A click on the header's "本地端口" sorts by port as a number (9 before 10, 10 before 100),
// a second click the other way.
TEST(ConnLogWindow, HeaderClickSortsByTheColumn) {
  Fixture f;
  f.platform.tcp = {Tcp(Ip(127, 0, 0, 1), 100, Ip(127, 0, 0, 1), 80, 40), Tcp(Ip(127, 0, 0, 1), 9, Ip(127, 0, 0, 1), 80, 40),
                    Tcp(Ip(127, 0, 0, 1), 10, Ip(127, 0, 0, 1), 80, 40)};
  f.recorder.Read(f.platform, f.platform, f.now, f.tcp, f.udp);
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  auto ports = [&] {
    std::string out;
    for (PTreeNode n = f.List().FirstNode(); n; n = f.List().NextNode(n)) out += f.Cell(n, kLogColLocalPort) + " ";
    return out;
  };
  EXPECT_EQ(ports(), "100 9 10 ");  // as recorded
  const HWND list = f.form->VTLog->Handle();
  const int x = f.List().Header().ColumnLeft(kLogColLocalPort) + 10;
  auto click = [&] {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 8));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, 8));
    Pump();
  };
  click();
  EXPECT_EQ(ports(), "9 10 100 ");
  click();
  EXPECT_EQ(ports(), "100 10 9 ");
}

TEST(ConnLogWindow, CtrlCCopiesTheSelectedRow) {
  Fixture f;
  f.Churn(2, 1000);
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  PTreeNode second = f.List().NextNode(f.List().FirstNode());
  f.List().SelectNode(second, true);
  f.List().FocusNode(second);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  MSG msg{f.form->VTLog->Handle(), WM_KEYDOWN, 'C', 0, 0, {}};
  forms::Application::Instance().Dispatch(msg);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(netscry::testing::ClipboardUtf8(),
            "时间\t事件\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t进程ID\t进程\t文件路径\t持续毫秒\t来源\r\n"
            "2026-03-04 05:06:08.089\t现有\tTCP\t127.0.0.1\t1001\t127.0.0.1\t80\t已建立\t40\tprog40.exe\tC:\\bin\\prog40.exe\t\t连接表\r\n");
}

// A key as the user presses it with Ctrl held, through the program's dispatch (its shortcuts).
void CtrlKey(HWND target, WPARAM key) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  MSG msg{target, WM_KEYDOWN, key, 0, 0, {}};
  forms::Application::Instance().Dispatch(msg);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

void TypeInto(HWND edit, const std::wstring& text) {
  for (wchar_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

// The rows the list paints: a row band holds something besides the background where a row is.
int PaintedRows(Fixture& f) {
  const Bitmap32 shot = netscry::testing::Snapshot(f.form->VTLog->Handle());
  const Color background = shot.Pixel(shot.Width() - 2, shot.Height() - 2);
  int rows = 0;
  for (int top = TTreeHeader::kHeight; top + TStringTreeList::DefaultNodeHeight <= shot.Height();
       top += TStringTreeList::DefaultNodeHeight) {
    bool ink = false;
    for (int y = top + 4; y < top + TStringTreeList::DefaultNodeHeight - 4 && !ink; ++y)
      for (int x = 0; x < 300 && !ink; ++x) ink = shot.Pixel(x, y) != background;
    if (!ink) break;
    ++rows;
  }
  return rows;
}

// The filter box narrows what the window shows by the main list's rule; the log keeps every
// event, later ones are filtered as they come, 保存… writes them all, Ctrl+C copies the shown
// row, Escape empties the box, and the text is kept for the next window.
TEST(ConnLogWindow, FilterBoxNarrowsTheRowsNotTheLog) {
  Fixture f;
  f.ReadOf({{1000, 40}, {1001, 41}, {1002, 42}});
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  const HWND box = f.form->EFilter.Handle();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(f.form->EFilter.Cue(), "筛选");
  EXPECT_EQ(PaintedRows(f), 3);

  CtrlKey(f.form->VTLog->Handle(), 'F');
  EXPECT_EQ(GetFocus(), box);
  TypeInto(box, L"PROG41");
  Pump();
  EXPECT_EQ(f.List().ShownRowCount(), 1);
  EXPECT_EQ(PaintedRows(f), 1);
  EXPECT_EQ(f.recorder.GetStatus().kept, 3u);  // the log itself keeps all
  EXPECT_EQ(WindowTextOf(f.form->LabStatus.Handle()), "已记录 3 条，丢弃 0 条　每 1.0 秒读取一次");

  // Later events meet the filter as they come: 41 closes, 43 opens, 41 comes back.
  f.ReadOf({{1000, 40}, {1002, 42}, {1003, 43}});
  f.ReadOf({{1000, 40}, {1001, 41}, {1002, 42}, {1003, 43}});
  PostMessageW(f.form->Handle(), TFormConnLog::EventsMessage(), 0, 0);
  Pump();
  EXPECT_EQ(f.List().RowCount(), 6);
  EXPECT_EQ(PaintedRows(f), 3);  // 现有, 关闭 and 打开 of prog41
  std::string events;
  for (PTreeNode n = f.List().FirstShownNode(); n; n = f.List().NextShownNode(n))
    events += f.Cell(n, kLogColEvent) + f.Cell(n, kLogColPID) + " ";
  EXPECT_EQ(events, "现有41 关闭41 打开41 ");
  // Exclusions as in the main list.
  SetWindowTextW(box, L"prog41 -关闭");
  Pump();
  EXPECT_EQ(PaintedRows(f), 2);

  // Ctrl+C copies the row the user clicked among the shown ones.
  const int second_row_y = TTreeHeader::kHeight + TStringTreeList::DefaultNodeHeight + 10;
  SendMessageW(f.form->VTLog->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, second_row_y));
  SendMessageW(f.form->VTLog->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(150, second_row_y));
  CtrlKey(f.form->VTLog->Handle(), 'C');
  EXPECT_EQ(netscry::testing::ClipboardUtf8(),
            "时间\t事件\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t进程ID\t进程\t文件路径\t持续毫秒\t来源\r\n"
            "2026-03-04 05:06:10.089\t打开\tTCP\t127.0.0.1\t1001\t127.0.0.1\t80\t已建立\t41\tprog41.exe\tC:\\bin\\prog41.exe\t\t连接表\r\n");

  // 保存… writes the whole log, not the rows shown.
  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  f.save_path = std::string(dir) + "netscry_log_filtered.csv";
  f.form->BTNSave->Click();
  {
    std::ifstream in(f.save_path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), LogCsvText(f.recorder.EventsFrom(0), UtcTimeOf));
    EXPECT_NE(bytes.str().find(",prog43.exe,"), std::string::npos);
  }
  DeleteFileA(f.save_path.c_str());

  // Closing keeps the text typed; Escape in the box shows every row again.
  f.form->Close();
  Pump();
  EXPECT_EQ(f.kept_filter, "prog41 -关闭");
  f.form->ShowLog();
  SetFocus(box);
  MSG esc{box, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  forms::Application::Instance().Dispatch(esc);
  Pump();
  EXPECT_EQ(GetWindowTextLengthW(box), 0);
  EXPECT_EQ(PaintedRows(f), 6);
}

Rect RectInParent(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// The box sits left of the buttons and right of the status line, narrower when the window is,
// never under either.
TEST(ConnLogWindow, FilterBoxBetweenTheStatusLineAndTheButtons) {
  Fixture f;
  f.Churn(3, 1000);
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  for (int width : {900, 560}) {
    SetWindowPos(f.form->Handle(), nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const Rect box = RectInParent(f.form->EFilter.Handle());
    const Rect clear = RectInParent(f.form->BTNClear->Handle());
    const Rect status = RectInParent(f.form->LabStatus.Handle());
    EXPECT_TRUE(IsWindowVisible(f.form->EFilter.Handle()));
    EXPECT_LE(box.right, clear.left) << width;
    EXPECT_GE(box.left, status.right) << width;
    EXPECT_GE(box.Width(), 80) << width;
    EXPECT_LE(box.Width(), 160) << width;
    EXPECT_EQ(box.Height(), 20) << width;
  }
}

// A filter kept from last time applies as the window opens, to the rows there and later ones.
TEST(ConnLogWindow, KeptFilterAppliesFromTheStart) {
  Fixture f;
  f.kept_filter = "prog42";
  f.ReadOf({{1000, 40}, {1001, 41}, {1002, 42}});
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  EXPECT_EQ(f.form->EFilter.Text(), "prog42");
  EXPECT_EQ(PaintedRows(f), 1);
  f.ReadOf({{1000, 40}, {1001, 41}});
  f.form->PullEvents();
  EXPECT_EQ(PaintedRows(f), 2);  // 现有 and 关闭 of prog42
  f.form->Close();
  EXPECT_EQ(f.filter_saves, 0);  // unchanged: nothing written
}

// Over the time cell, which shows only the clock, the tooltip gives the date and time; a
// cell whose text fits otherwise gets none, as in the main list.
TEST(ConnLogWindow, TimeCellTooltipGivesTheDate) {
  Fixture f;
  f.ReadOf({{1000, 40}});
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  SetForegroundWindow(f.form->Handle());
  Pump();
  TreeListWindow& list = *f.form->VTLog;
  const int y = TTreeHeader::kHeight + 10;
  const int pid_x = f.List().Header().ColumnLeft(kLogColPID) + 10;
  SendMessageW(list.Handle(), WM_MOUSEHOVER, 0, MAKELPARAM(pid_x, y));
  EXPECT_EQ(list.TooltipWindow(), nullptr);
  EXPECT_EQ(f.Cell(f.List().FirstNode(), kLogColTime), "05:06:08.089");
  SendMessageW(list.Handle(), WM_MOUSEHOVER, 0, MAKELPARAM(80, y));  // right of the clock's text
  const HWND tip = list.TooltipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  RECT r{};
  GetWindowRect(tip, &r);
  const int full = list.CellTextExtent("2026-03-04 05:06:08.089").cx;
  EXPECT_EQ(r.right - r.left, full + 2 * TStringTreeList::TextMargin + 2);
  // Ink of the text to the right of where the clock's text alone would end.
  UpdateWindow(tip);
  const int w = r.right - r.left, h = r.bottom - r.top;
  Dib32 dib(w, h);
  HDC dc = GetDC(tip);
  BitBlt(dib.Dc(), 0, 0, w, h, dc, 0, 0, SRCCOPY);
  ReleaseDC(tip, dc);
  const Bitmap32 shot = dib.ToBitmap32();
  const int clock_end = list.CellTextExtent("05:06:08.089").cx + TStringTreeList::TextMargin;
  int ink = 0;
  const Color back = shot.Pixel(1, 1);
  for (int yy = 2; yy < h - 2; ++yy)
    for (int x = clock_end + 4; x < w - 2; ++x) ink += shot.Pixel(x, yy) != back;
  EXPECT_GT(ink, 20);
  // Leaving the cell and the tip hides it.
  SendMessageW(list.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(pid_x + 60, y + 44));
  EXPECT_EQ(list.TooltipWindow(), nullptr);
}

// Chooses the item with the given caption in each popup menu as it opens, as a click would.
class MenuChooser {
 public:
  explicit MenuChooser(std::wstring caption) : caption_(std::move(caption)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MenuChooser::Hook, nullptr, GetCurrentThreadId());
  }
  ~MenuChooser() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  int opened = 0;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && current_ && m->message == WM_INITMENUPOPUP) {
      ++current_->opened;
      HMENU menu = reinterpret_cast<HMENU>(m->wParam);
      UINT command = 0;
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, UINT(i), text, 128, MF_BYPOSITION);
        if (current_->caption_ == text) command = GetMenuItemID(menu, i);
      }
      EndMenu();
      if (command) PostMessageW(m->hwnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline MenuChooser* current_ = nullptr;
  std::wstring caption_;
  HHOOK hook_;
};

// A right click on a row opens its menu; 复制 copies that row (not the one focused before).
TEST(ConnLogWindow, RowMenuCopiesTheRowClicked) {
  Fixture f;
  f.ReadOf({{1000, 40}, {1001, 41}, {1002, 42}});
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  f.List().FocusNode(f.List().FirstNode());
  const HWND list = f.form->VTLog->Handle();
  const LPARAM third = MAKELPARAM(150, TTreeHeader::kHeight + 2 * TStringTreeList::DefaultNodeHeight + 10);
  {
    MenuChooser chooser(L"复制(&C)");
    SendMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, third);
    SendMessageW(list, WM_RBUTTONUP, 0, third);
    Pump();
    EXPECT_EQ(chooser.opened, 1);
  }
  EXPECT_EQ(netscry::testing::ClipboardUtf8(),
            "时间\t事件\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t进程ID\t进程\t文件路径\t持续毫秒\t来源\r\n"
            "2026-03-04 05:06:08.089\t现有\tTCP\t127.0.0.1\t1002\t127.0.0.1\t80\t已建立\t42\tprog42.exe\tC:\\bin\\prog42.exe\t\t连接表\r\n");
}

TEST(ConnLogWindow, ClearAfterTheQuestionAndSaveToDisk) {
  Fixture f;
  f.Churn(2, 1000);
  f.Churn(1, 5000);
  ASSERT_TRUE(f.form->Create(nullptr));
  ASSERT_EQ(f.List().RowCount(), 5);

  char dir[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, dir);
  f.save_path = std::string(dir) + "netscry_log_saved.csv";
  { std::ofstream(f.save_path) << "old content"; }
  f.form->BTNSave->Click();
  std::ifstream in(f.save_path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::vector<ConnEvent> events = f.recorder.EventsFrom(0);
  EXPECT_EQ(bytes.str(), LogCsvText(events, UtcTimeOf));
  EXPECT_EQ(bytes.str().rfind("\xEF\xBB\xBF时间,事件,", 0), 0u);
  EXPECT_NE(bytes.str().find(",关闭,TCP,127.0.0.1,1000,127.0.0.1,80,已建立,40,prog40.exe,C:\\bin\\prog40.exe,0,连接表\r\n"),
            std::string::npos);
  in.close();
  DeleteFileA(f.save_path.c_str());

  f.form->BTNClear->Click();  // answered no
  EXPECT_EQ(f.clear_questions, 1);
  EXPECT_EQ(f.List().RowCount(), 5);
  f.answer_clear = true;
  f.form->BTNClear->Click();
  EXPECT_EQ(f.List().RowCount(), 0);
  EXPECT_EQ(f.recorder.GetStatus().kept, 0u);
  EXPECT_EQ(WindowTextOf(f.form->LabStatus.Handle()), "已记录 0 条，丢弃 0 条　每 1.0 秒读取一次");
  f.Churn(1, 6000);  // recording goes on after a clear
  f.form->PullEvents();
  EXPECT_EQ(f.List().RowCount(), 2);
}

TEST(ConnLogWindow, ClosingHidesAndThePlaceIsKept) {
  Fixture f;
  f.saved_place = Rect{40, 50, 40 + 640, 50 + 300};
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  Pump();
  RECT r{};
  GetWindowRect(f.form->Handle(), &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 300);
  SetWindowPos(f.form->Handle(), nullptr, 70, 80, 700, 320, SWP_NOZORDER);
  f.form->Close();
  Pump();
  EXPECT_TRUE(IsWindow(f.form->Handle()));
  EXPECT_FALSE(IsWindowVisible(f.form->Handle()));
  ASSERT_TRUE(f.saved_place.has_value());
  EXPECT_EQ(*f.saved_place, (Rect{70, 80, 770, 400}));
}

// The thread's windows, children included: the USER objects that Wine's GetGuiResources does
// not count.
int ThreadWindows() {
  int n = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM p) -> BOOL {
        int& count = *reinterpret_cast<int*>(p);
        ++count;
        EnumChildWindows(
            h, [](HWND, LPARAM q) -> BOOL { return ++*reinterpret_cast<int*>(q) > 0; }, p);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&n));
  return n;
}

// A thousand reads with churn, the log full and the window open and painting: GDI and USER
// objects stay as they were.
TEST(ConnLogWindow, ObjectsFlatOverManyReads) {
  Fixture f;
  f.recorder.SetLimit(2000);
  f.Churn(5, 1000);
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  for (int i = 0; i < 20; ++i) {
    f.Churn(5, std::uint16_t(1000 + i * 5));
    f.form->PullEvents();
    netscry::testing::Snapshot(f.form->VTLog->Handle());
    Pump();
  }
  const int gdi = netscry::testing::LiveGdiObjects();
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const int windows = ThreadWindows();
  EXPECT_GT(windows, 3);
  for (int i = 0; i < 1000; ++i) {
    f.Churn(5, std::uint16_t(1000 + (i % 2000) * 5));
    f.form->PullEvents();
    if (i % 50 == 0) {
      netscry::testing::Snapshot(f.form->VTLog->Handle());
      Pump();
    }
  }
  Pump();
  EXPECT_EQ(f.List().RowCount(), 2000);
  EXPECT_EQ(netscry::testing::LiveGdiObjects(), gdi);
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user);  // where the platform counts
  EXPECT_EQ(ThreadWindows(), windows);
}

// With the real watcher: the kernel's connection events cannot be read under Wine (it starts and
// enables a trace session but refuses to open it), so the status line says that the tables alone
// are read, and why; the tables are still read at the interval.
TEST(ConnLogWindow, StatusLineSaysTheTablesAloneAreReadWhereKernelEventsCannotBe) {
  // Never freed, as in the program: its thread reads on.
  auto* watcher = new ConnWatcher;
  watcher->Configure(true, 250, 1000, "");
  ASSERT_TRUE(watcher->Start());
  watcher->StartKernelEvents();
  std::string note;
  for (int i = 0; i < 200 && note.empty(); ++i) {
    Sleep(50);
    note = watcher->Recorder().GetStatus().source_note;
  }
  watcher->StopKernelEvents();
  ASSERT_EQ(note.rfind("仅读取连接表（", 0), 0u) << note;
  EXPECT_EQ(note, "仅读取连接表（无法接收内核网络事件）");  // Wine: OpenTraceW refused

  ConnLogWindowDeps d;
  d.recorder = &watcher->Recorder();
  d.interval_in_force = [watcher] { return watcher->IntervalInForce(); };
  d.local_time = UtcTimeOf;
  TFormConnLog form(std::move(d));
  ASSERT_TRUE(form.Create(nullptr));
  form.ShowLog();
  Pump();
  const std::string status = WindowTextOf(form.LabStatus.Handle());
  EXPECT_NE(status.find("读取一次"), std::string::npos) << status;
  const std::string tail = "　" + note;
  ASSERT_GE(status.size(), tail.size()) << status;
  EXPECT_EQ(status.substr(status.size() - tail.size()), tail) << status;

  // Polling goes on.
  const std::uint64_t reads = watcher->Recorder().GetStatus().reads;
  for (int i = 0; i < 100 && watcher->Recorder().GetStatus().reads < reads + 2; ++i) Sleep(50);
  EXPECT_GE(watcher->Recorder().GetStatus().reads, reads + 2);
  form.Destroy();
}

struct MemoryFigures {
  std::size_t private_bytes, working_set;
  // Private bytes where the platform reports them; Wine reports 0, and there the working set
  // (the pages the process touched) is the figure.
  std::size_t Measure() const { return private_bytes ? private_bytes : working_set; }
};
MemoryFigures ProcessMemory() {
  PROCESS_MEMORY_COUNTERS_EX c{};
  c.cb = sizeof c;
  EXPECT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c), sizeof c));
  return {c.PrivateUsage, c.WorkingSetSize};
}

// A thousand reads with churn and the log full (a small limit), the window open and painting:
// once the log is full, the process's memory stays where it was, within a bound far
// below what keeping one more row per read would take (1,000 reads × 10 events × some 300
// bytes). The figures are printed for the notes.
TEST(ConnLogWindow, MemoryFlatOverManyReadsWithTheLogFull) {
  Fixture f;
  f.recorder.SetLimit(500);
  ASSERT_TRUE(f.form->Create(nullptr));
  f.form->ShowLog();
  auto read = [&](int i) {
    f.Churn(5, std::uint16_t(1000 + (i % 2000) * 5));  // 5 close, 5 open
    f.form->PullEvents();
    if (i % 50 == 0) {
      netscry::testing::Snapshot(f.form->VTLog->Handle());
      Pump();
    }
  };
  int i = 0;
  for (; i < 200; ++i) read(i);
  ASSERT_EQ(f.List().RowCount(), 500);
  const MemoryFigures at200 = ProcessMemory();
  for (; i < 1000; ++i) read(i);
  Pump();
  const MemoryFigures at1000 = ProcessMemory();
  EXPECT_EQ(f.List().RowCount(), 500);
  EXPECT_EQ(f.recorder.GetStatus().kept, 500u);
  ASSERT_GT(at200.Measure(), 0u);
  const long long grew = static_cast<long long>(at1000.Measure()) - static_cast<long long>(at200.Measure());
  std::printf("private bytes after 200 reads %zu, after 1000 reads %zu (%+lld); working set %zu, %zu\n",
              at200.private_bytes, at1000.private_bytes, grew, at200.working_set, at1000.working_set);
  EXPECT_LT(grew, 512 * 1024);
}

}  // namespace
}  // namespace netscry
