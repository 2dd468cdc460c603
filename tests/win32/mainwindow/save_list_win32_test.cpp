// Saving the list from the real main window: the frame's system menu (opened by its icon button
// and by Alt+Space) and Ctrl+S open the save dialog, the file the dialog is given holds the list's
// rows in both formats, byte for byte; a save that cannot replace the file leaves the old one and
// tells the user.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/modal_watch.h"
#include "common/wide_text.h"
#include "connlist/list_export.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form_win32.h"
#include "skin/frame/frame_objects.h"

namespace netscry {
namespace {

using testing::FakeSnapshot;
using testing::MakeRow;
using testing::Pump;
using testing::TickSteps;

constexpr int kFileNameCombo = 0x47C;  // cmb13: the file name of the explorer-style dialog
constexpr int kFileNameEdit = 0x480;   // edt1: the same where the dialog has an edit instead
constexpr int kFileTypeCombo = 0x470;  // cmb1

std::string ClassOf(HWND h) {
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  return cls;
}

struct DialogSearch {
  HWND owner, found;
};

BOOL CALLBACK MatchOwnedDialog(HWND h, LPARAM lp) {
  auto* s = reinterpret_cast<DialogSearch*>(lp);
  if (IsWindowVisible(h) && ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == s->owner) {
    s->found = h;
    return FALSE;
  }
  return TRUE;
}

// A visible dialog window of this thread owned by `owner`.
HWND OwnedDialog(HWND owner) {
  DialogSearch search{owner, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), &MatchOwnedDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The open popup menu window, if any (the platform may keep a hidden one).
HWND OpenMenu() {
  HWND menu = FindWindowA("#32768", nullptr);
  return menu && IsWindowVisible(menu) ? menu : nullptr;
}

void PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> in;
  for (WORD vk : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    in.push_back(i);
  }
  for (auto it = keys.end(); it != keys.begin();) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  SendInput(UINT(in.size()), in.data(), sizeof(INPUT));
}

void Press(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  const HANDLE f = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(f);
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  const HANDLE f = CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(f, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

// The names of the files in a folder.
std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const HANDLE find = FindFirstFileW(Widen(dir + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Narrow(data.cFileName));
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

const std::string kBom = "\xEF\xBB\xBF";
// The fixture's rows as the list shows them at start, sorted by process name.
const std::string kCsv = kBom +
                         "进程ID,进程,协议,本地IP,本地端口,目标IP,目标端口,状态,文件路径,文件说明,公司\r\n"
                         "200,a.exe,TCPv6,::1,443,::,0,监听,C:\\a.exe,,\r\n"
                         "100,\"b,c.exe\",TCP,10.0.0.1,1000,10.0.0.2,80,已建立,C:\\程序\\b.exe,\"说明 \"\"引号\"\"\",网擎\r\n"
                         "300,d.exe,UDP,0.0.0.0,53,,,,C:\\d.exe,域名,\r\n";
const std::string kTxt = kBom +
                         "进程ID\t进程\t协议\t本地IP\t本地端口\t目标IP\t目标端口\t状态\t文件路径\t文件说明\t公司\r\n"
                         "200\ta.exe\tTCPv6\t::1\t443\t::\t0\t监听\tC:\\a.exe\t\t\r\n"
                         "100\tb,c.exe\tTCP\t10.0.0.1\t1000\t10.0.0.2\t80\t已建立\tC:\\程序\\b.exe\t说明 \"引号\"\t网擎\r\n"
                         "300\td.exe\tUDP\t0.0.0.0\t53\t\t\t\tC:\\d.exe\t域名\t\r\n";

class SaveListTest : public testing::MainFormFixture {
 protected:
  SaveListTest() : MainFormFixture("save") {}

  void SetUp() override {
    MainFormFixture::SetUp();
    File_Rec b = MakeRow(5, "10.0.0.1", "1000", "10.0.0.2", "80", "100", "b,c.exe", "C:\\程序\\b.exe", "说明 \"引号\"");
    b.Company = "网擎";
    File_Rec a = MakeRow(2, "::1", "443", "::", "0", "200", "a.exe", "C:\\a.exe");
    a.IPv6 = true;
    snapshot_.tcp = {b, a};
    snapshot_.udp = {MakeRow(0, "0.0.0.0", "53", "", "", "300", "d.exe", "C:\\d.exe", "域名")};
    form_ = std::make_unique<TFormNetscry>(testing::DepsFor(snapshot_, dir_));
    ASSERT_TRUE(form_->Create());
    testing::ShowAsMainForm(*form_);
  }
  void TearDown() override {
    for (const std::string& name : FilesIn(dir_)) DeleteFileW(Widen(dir_ + name).c_str());
    MainFormFixture::TearDown();
  }

  // What the user does in the save dialog and after it, step by step on timer ticks inside the
  // modal loops: gives the file name and type and presses Save, answers the question whether to
  // replace a file with Yes, and reads and closes a notice.
  std::vector<std::function<bool()>> DialogSteps(const std::string& name, int type_index) {
    HWND main = form_->Handle();
    return {
        [this, main, name, type_index] {
          HWND dialog = OwnedDialog(main);
          if (!dialog) return false;
          dialog_ = dialog;
          dialog_title_ = testing::WindowTextUtf8(dialog);
          HWND file = GetDlgItem(dialog, kFileNameCombo);
          if (!file) file = GetDlgItem(dialog, kFileNameEdit);
          SetWindowTextW(file, Widen(name).c_str());
          HWND types = GetDlgItem(dialog, kFileTypeCombo);
          SendMessageW(types, CB_SETCURSEL, WPARAM(type_index), 0);
          // What the combo box tells the dialog when the user picks a type (dialogs listen to one or
          // the other).
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELENDOK), LPARAM(types));
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeCombo, CBN_SELCHANGE), LPARAM(types));
          for (int i = 0, n = int(SendMessageW(types, CB_GETCOUNT, 0, 0)); i < n; ++i) {
            wchar_t text[128] = {};
            if (SendMessageW(types, CB_GETLBTEXTLEN, WPARAM(i), 0) < 127) SendMessageW(types, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            file_types_.push_back(Narrow(text));
          }
          return true;
        },
        [this] {
          Press(dialog_, IDOK);
          return true;
        },
        [this] {
          if (!IsWindow(dialog_)) return true;
          if (HWND question = OwnedDialog(dialog_)) {
            replace_questions_++;
            Press(question, IDYES);
          }
          return false;
        },
        [this, main] {
          HWND notice = OwnedDialog(main);
          if (!notice) return false;
          notices_.push_back(testing::WindowTextUtf8(GetDlgItem(notice, 0xFFFF)));
          Press(notice, IDOK);
          return true;
        },
    };
  }

  // Closes whatever is still open, so a test that went wrong ends.
  std::function<void()> GiveUp() {
    return [this] {
      if (OpenMenu()) EndMenu();
      for (HWND owner : {form_->Handle(), dialog_}) {
        if (HWND open = owner ? OwnedDialog(owner) : nullptr) Press(open, IDCANCEL);
      }
    };
  }

  FakeSnapshot snapshot_;
  HWND dialog_ = nullptr;
  std::string dialog_title_;
  std::vector<std::string> file_types_;
  int replace_questions_ = 0;
  std::vector<std::string> notices_;
};

// The keyboard to a control of the main window, which becomes the active window again (the
// dialog that closed before may have left another one active).
void TypeInto(HWND control) {
  HWND main = GetAncestor(control, GA_ROOT);
  SetForegroundWindow(main);
  SetActiveWindow(main);
  ::SetFocus(control);
  Pump();
}

// The place of the frame's icon button, in screen coordinates.
POINT IconButtonPoint(TFormNetscry& form) {
  RECT window{};
  GetWindowRect(form.Handle(), &window);
  for (const auto& object : form.skSkinForm1.Frame().LiveObjects()) {
    const auto* button = dynamic_cast<const TskSkinStdButtonObject*>(object.get());
    if (button && button->Command == SkinCommand::SysMenu) {
      const Rect& r = button->ObjectRect;
      return {window.left + (r.left + r.right) / 2, window.top + (r.top + r.bottom) / 2};
    }
  }
  ADD_FAILURE() << "no icon button";
  return {};
}

TEST_F(SaveListTest, SystemMenuAndCtrlSSaveTheRowsInBothFormats) {
  // The system menu: save the list, then the connection log.
  ASSERT_EQ(form_->PopupMenu1.Count(), 2);
  EXPECT_EQ(form_->PopupMenu1.Item(0).Caption(), "保存列表(&S)…");
  EXPECT_EQ(testing::MenuTextUtf8(form_->PopupMenu1.Handle(), 0), "保存列表(&S)…");
  EXPECT_EQ(testing::MenuTextUtf8(form_->PopupMenu1.Handle(), 1), "连接记录(&L)…");

  HWND main = form_->Handle();
  struct Case {
    const char* how;
    std::function<void()> open;  // returns once the save is done
    bool through_menu;           // the system menu opens first; the item is chosen with its key
    std::string name;            // typed without an extension
    int type_index;
    std::string file;            // what the folder then holds
    const std::string& bytes;
  };
  const Case cases[] = {
      {"Ctrl+S in the list", [&] {
         TypeInto(form_->VTS->Handle());
         PressKeys({VK_CONTROL, 'S'});
         Pump();
       },
       false, "列表三", 1, "列表三.txt", kTxt},
      {"Ctrl+S on a check box", [&] {
         TypeInto(form_->CBShowIPv6.Handle());
         PressKeys({VK_CONTROL, 'S'});
         Pump();
       },
       false, "列表四", 0, "列表四.csv", kCsv},
      {"the icon button", [&] {
         const POINT at = IconButtonPoint(*form_);
         SendMessageW(main, WM_NCLBUTTONDOWN, HTOBJECT, MAKELPARAM(at.x, at.y));
         SendMessageW(main, WM_LBUTTONUP, 0, 0);
       },
       true, "列表一", 0, "列表一.csv", kCsv},
      {"Alt+Space", [&] {
         TypeInto(form_->VTS->Handle());
         PressKeys({VK_MENU, VK_SPACE});
         Pump();
       },
       true, "列表二", 1, "列表二.txt", kTxt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    dialog_ = nullptr;
    file_types_.clear();
    notices_.clear();
    bool menu_opened = false;
    std::vector<std::function<bool()>> steps;
    if (c.through_menu) {
      steps.push_back([&menu_opened] {
        if (!OpenMenu()) return false;
        menu_opened = true;
        PressKeys({'S'});
        return true;
      });
    }
    for (auto& step : DialogSteps(dir_ + c.name, c.type_index)) steps.push_back(std::move(step));
    {
      TickSteps ticks(std::move(steps), GiveUp());
      c.open();
      // Keys reach the window a moment later; the save runs inside the handling of the key.
      for (int i = 0; i < 600 && !dialog_ && !ticks.GaveUp(); ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
      }
      EXPECT_FALSE(ticks.GaveUp());
    }
    EXPECT_EQ(menu_opened, c.through_menu);
    ASSERT_NE(dialog_, nullptr) << "no save dialog";
    EXPECT_EQ(dialog_title_, "保存列表");
    EXPECT_EQ(file_types_, (std::vector<std::string>{"CSV 文件 (*.csv)", "文本文件 (*.txt)"}));
    EXPECT_TRUE(notices_.empty()) << notices_[0];
    EXPECT_EQ(ReadFileBytes(dir_ + c.file), c.bytes);
  }
  std::vector<std::string> files = FilesIn(dir_);
  std::erase(files, "Netscry.ini");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"列表一.csv", "列表三.txt", "列表二.txt", "列表四.csv"}))
      << "no temporary file left";
}

TEST_F(SaveListTest, AFileThatCannotBeReplacedStaysAsItWasAndTheUserIsTold) {
  const std::string target = dir_ + "占用.csv";
  WriteFileBytes(target, "old list");
  // Another program holds the file open and shares it with no one.
  const HANDLE held = CreateFileW(Widen(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    TickSteps ticks(DialogSteps(target, 0), GiveUp());
    form_->NSaveList->Click();
    Pump();
    EXPECT_TRUE(ticks.Finished());
    EXPECT_FALSE(ticks.GaveUp());
  }
  CloseHandle(held);
  EXPECT_EQ(replace_questions_, 1) << "the dialog asks before an existing file is replaced";
  ASSERT_EQ(notices_.size(), 1u);
  const std::string& notice = notices_[0];
  EXPECT_EQ(notice.rfind("无法保存列表!\r\n" + target + "\r\n", 0), 0u) << notice;
  EXPECT_GT(notice.size(), ("无法保存列表!\r\n" + target + "\r\n").size()) << "the system's text follows: " << notice;
  EXPECT_EQ(ReadFileBytes(target), "old list");
  std::vector<std::string> files = FilesIn(dir_);
  std::erase(files, "Netscry.ini");
  EXPECT_EQ(files, std::vector<std::string>{"占用.csv"}) << "no temporary file left";
}

}  // namespace
}  // namespace netscry
