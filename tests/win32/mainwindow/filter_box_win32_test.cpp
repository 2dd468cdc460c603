// The filter box of the real main window, driven with the keyboard as a person types: the rows
// it hides are gone from the screen while the counters still count them, Ctrl+F reaches it from
// the list, Escape empties it, the settings file keeps its text once typing stops and the next
// start brings it back, and it sits between the counters line and the buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/message_box_catcher.h"
#include "common/wide_text.h"
#include "common/test_files.h"
#include "common/win32_test_util.h"
#include "main_form_fixture.h"
#include "mainwindow/main_form_win32.h"

namespace netscry {
namespace {

using testing::MakeRow;
using testing::Pump;

RECT RectIn(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Pumps until done() holds, at most about three seconds; true when it did.
bool PumpUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 300 && !done(); ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Pump();
  }
  return done();
}

void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {  // virtual key, released
  std::vector<INPUT> in;
  for (const auto& [vk, up] : keys) {
    INPUT i{};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    in.push_back(i);
  }
  ASSERT_EQ(SendInput(UINT(in.size()), in.data(), sizeof(INPUT)), in.size());
}
void PressKey(WORD vk) { SendKeys({{vk, false}, {vk, true}}); }

// Types text as characters of a keyboard would give them (Unicode input, so Chinese too).
void TypeText(const std::wstring& text) {
  std::vector<INPUT> in;
  for (wchar_t c : text) {
    for (bool up : {false, true}) {
      INPUT i{};
      i.type = INPUT_KEYBOARD;
      i.ki.wScan = c;
      i.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      in.push_back(i);
    }
  }
  ASSERT_EQ(SendInput(UINT(in.size()), in.data(), sizeof(INPUT)), in.size());
}

class FilterBoxTest : public testing::MainFormFixture {
 protected:
  FilterBoxTest() : MainFormFixture("filter") {}

  void SetUp() override {
    MainFormFixture::SetUp();
    snapshot_.tcp = {MakeRow(5, "10.0.0.1", "1000", "10.0.0.2", "80", "100", "alpha.exe", "C:\\alpha.exe"),
                     MakeRow(5, "10.0.0.1", "1001", "10.0.0.3", "443", "200", "bravo.exe", "C:\\bravo.exe"),
                     MakeRow(2, "0.0.0.0", "135", "0.0.0.0", "0", "300", "svc.exe", "C:\\svc.exe")};
    snapshot_.udp = {MakeRow(0, "0.0.0.0", "53", "", "", "100", "alpha.exe", "C:\\alpha.exe")};
  }

  TFormNetscry& Make() {
    form_ = std::make_unique<TFormNetscry>(testing::DepsFor(snapshot_, dir_));
    EXPECT_TRUE(form_->Create());
    testing::ShowAsMainForm(*form_);
    SetForegroundWindow(form_->Handle());
    Pump();
    return *form_;
  }

  // What the list shows: its pixels as they are on the screen, without asking it to paint.
  Bitmap32 ListOnScreen() { return OnScreen(form_->VTS->Handle()); }
  static Bitmap32 OnScreen(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    Dib32 dib(rc.right, rc.bottom);
    EXPECT_TRUE(dib.Valid());
    HDC dc = GetDC(h);
    BitBlt(dib.Dc(), 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(h, dc);
    return dib.ToBitmap32();
  }
  // Lines of rows drawn on the screen: row bands holding anything but the background, which
  // fills the list below its last row.
  int RowsOnScreen() {
    const Bitmap32 shot = ListOnScreen();
    const Color background = shot.Pixel(2, shot.Height() - 2);
    int rows = 0;
    for (int top = TTreeHeader::kHeight; top + TStringTreeList::DefaultNodeHeight <= shot.Height();
         top += TStringTreeList::DefaultNodeHeight) {
      bool drawn = false;
      for (int y = top; y < top + TStringTreeList::DefaultNodeHeight && !drawn; ++y)
        for (int x = 0; x < shot.Width() && !drawn; ++x) drawn = shot.Pixel(x, y) != background;
      if (!drawn) break;
      ++rows;
    }
    return rows;
  }
  std::vector<std::string> ShownProcesses() {
    std::vector<std::string> v;
    TStringTreeList& list = form_->VTS->List();
    for (PTreeNode n = list.FirstShownNode(); n; n = list.NextShownNode(n))
      v.push_back(list.ReadRowRecordAs<TMyRec>(n)->ProcessName.str());
    return v;
  }
  std::string FilterText() { return testing::WindowTextUtf8(form_->EFilter.Handle()); }

  testing::FakeSnapshot snapshot_;
};

TEST_F(FilterBoxTest, TypingHidesRowsOnTheScreenAndTheCountersCountThemAll) {
  TFormNetscry& f = Make();
  ASSERT_TRUE(PumpUntil([&] { return RowsOnScreen() == 4; })) << RowsOnScreen();
  f.EFilter.FocusAndSelectAll();
  TypeText(L"BRAVO");
  ASSERT_TRUE(PumpUntil([&] { return FilterText() == "BRAVO"; })) << FilterText();
  EXPECT_TRUE(PumpUntil([&] { return RowsOnScreen() == 1; })) << RowsOnScreen() << " rows on the screen";
  EXPECT_EQ(ShownProcesses(), std::vector<std::string>{"bravo.exe"});
  EXPECT_EQ(f.LabNetCount.Caption(), "4") << "the counters count every row";
  EXPECT_EQ(f.LabAppCount.Caption(), "3");
  EXPECT_EQ(f.VTS->List().ReadRowRecordAs<TMyRec>(f.VTS->List().FocusedRow())->ProcessName, "bravo.exe")
      << "the focus went to the row left";
  EXPECT_EQ(GetFocus(), f.EFilter.Handle()) << "typing stays in the box";

  // An exclusion and a state: TCP rows not of alpha, established.
  f.EFilter.SetText("");
  f.EFilter.FocusAndSelectAll();
  TypeText(L"tcp -alpha 已建立");
  ASSERT_TRUE(PumpUntil([&] { return FilterText() == "tcp -alpha 已建立"; })) << FilterText();
  EXPECT_TRUE(PumpUntil([&] { return RowsOnScreen() == 1; })) << RowsOnScreen();
  EXPECT_EQ(ShownProcesses(), std::vector<std::string>{"bravo.exe"});

  // A refresh with new rows: those the filter takes are shown, the others hidden, and the
  // keyboard stays in the box.
  snapshot_.tcp.push_back(MakeRow(5, "10.0.0.1", "1002", "10.0.0.4", "80", "400", "bravo2.exe", "C:\\bravo2.exe"));
  snapshot_.tcp.push_back(MakeRow(5, "10.0.0.1", "1003", "10.0.0.5", "80", "500", "charlie.exe", "C:\\charlie.exe"));
  snapshot_.udp.push_back(MakeRow(0, "0.0.0.0", "137", "", "", "600", "delta.exe", "C:\\delta.exe"));
  f.BTNRefresh->Click();
  ASSERT_TRUE(testing::WaitForRefresh(f));
  EXPECT_EQ(f.LabNetCount.Caption(), "7");
  EXPECT_EQ(ShownProcesses().size(), 3u) << "bravo, bravo2 and charlie are established TCP rows";
  EXPECT_TRUE(PumpUntil([&] { return RowsOnScreen() == 3; })) << RowsOnScreen();
  EXPECT_EQ(GetFocus(), f.EFilter.Handle());
}

TEST_F(FilterBoxTest, CtrlFFromTheListFocusesTheBoxAndEscapeEmptiesIt) {
  TFormNetscry& f = Make();
  f.EFilter.SetText("svc");
  ::SetFocus(f.VTS->Handle());
  Pump();
  ASSERT_EQ(GetFocus(), f.VTS->Handle());
  SendKeys({{VK_CONTROL, false}, {'F', false}, {'F', true}, {VK_CONTROL, true}});
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == f.EFilter.Handle(); })) << "Ctrl+F did not reach the box";
  DWORD start = 0, end = 0;
  SendMessageW(f.EFilter.Handle(), EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u) << "its text is selected, ready to be typed over";
  ASSERT_TRUE(PumpUntil([&] { return RowsOnScreen() == 1; })) << RowsOnScreen();

  PressKey(VK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return FilterText().empty(); })) << FilterText();
  EXPECT_TRUE(PumpUntil([&] { return RowsOnScreen() == 4; })) << RowsOnScreen();
  EXPECT_TRUE(IsWindowVisible(f.Handle())) << "Escape only empties the box";
  EXPECT_EQ(GetFocus(), f.EFilter.Handle());

  // From a button as well.
  ::SetFocus(f.BTNRefresh->Handle());
  SendKeys({{VK_CONTROL, false}, {'F', false}, {'F', true}, {VK_CONTROL, true}});
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == f.EFilter.Handle(); }));
}

TEST_F(FilterBoxTest, TheFileKeepsTheTextOnceTypingStopsAndTheNextStartRestoresIt) {
  TFormNetscry& f = Make();
  f.EFilter.FocusAndSelectAll();
  TypeText(L"微信 -svc");
  ASSERT_TRUE(PumpUntil([&] { return FilterText() == "微信 -svc"; })) << FilterText();
  // Read as the platform reads the file, so whatever encoding the file took must hold the text.
  wchar_t value[64] = {};
  auto stored = [&] {
    GetPrivateProfileStringW(L"Set", L"Filter", L"(none)", value, 64, Widen(ini_).c_str());
    return std::wstring(value);
  };
  EXPECT_EQ(stored(), L"(none)") << "not while typing goes on";
  ASSERT_TRUE(PumpUntil([&] { return stored() != L"(none)"; })) << "never saved";
  EXPECT_EQ(stored(), L"微信 -svc");
  EXPECT_EQ(testing::ReadFileBytesOf(ini_).substr(0, 2), "\xFF\xFE") << "kept in UTF-16, which holds any text on any code page";

  form_.reset();
  Pump();
  TFormNetscry& again = Make();
  EXPECT_EQ(FilterText(), "微信 -svc");
  EXPECT_TRUE(again.VTS->List().ShownRowCount() == 0) << "no row has 微信";
  EXPECT_EQ(again.LabNetCount.Caption(), "4");

  // Typing back to the text the file holds writes nothing; closing with typing not yet stopped
  // saves at once.
  again.EFilter.SetText("alpha");
  {
    testing::MessageBoxCatcher catcher(IDYES);
    SendMessageW(again.Handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(catcher.Boxes().size(), 1u);
  }
  Pump();
  EXPECT_EQ(stored(), L"alpha");
}

TEST_F(FilterBoxTest, UnreadableOrOverlongValuesStartWithNoFilter) {
  const std::string cases[] = {std::string(300, 'a'), "\"a\x01" "b\""};
  for (const std::string& value : cases) {
    testing::WriteFileBytesOf(ini_, "[Set]\r\nFilter=" + value + "\r\n");
    TFormNetscry& f = Make();
    EXPECT_EQ(FilterText(), "") << value;
    EXPECT_EQ(f.VTS->List().ShownRowCount(), 4);
    form_.reset();
    Pump();
  }
}

// At the window's first size, with five-digit counters, the box is between the counters line and
// the buttons, overlapping neither, with the grey cue while empty.
TEST_F(FilterBoxTest, TheBoxSitsBetweenCountersAndButtonsWithItsCue) {
  TFormNetscry& f = Make();
  f.LabAppCount.SetCaption("88888");
  f.LabNetCount.SetCaption("88888");
  Pump();
  HWND top = f.PTop.Handle();
  const RECT box = RectIn(f.EFilter.Handle(), top);
  const RECT counters = RectIn(f.Label5.Handle(), top);
  const RECT help = RectIn(f.BTNHelp->Handle(), top);
  RECT panel{};
  GetClientRect(top, &panel);
  EXPECT_GE(box.left, counters.right) << "covers the counters";
  EXPECT_LE(box.right, help.left) << "covers the buttons";
  EXPECT_GE(box.right - box.left, 40) << "no room to type: " << box.left << ".." << box.right;
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.bottom, panel.bottom);
  EXPECT_TRUE(IsWindowVisible(f.EFilter.Handle()));
  std::printf("filter box at five-digit counters: %ld..%ld (counters end at %ld, buttons start at %ld)\n", box.left,
              box.right, counters.right, help.left);
  for (forms::Label* l : {&f.Label1, &f.LabAppCount, &f.Label3, &f.LabNetCount}) {
    const RECT r = RectIn(l->Handle(), top);
    EXPECT_LE(r.right, box.left) << l->Caption();
  }

  // The cue: grey text while empty, gone once there is text. The text is smoothed, so its ink
  // is every pixel off the background inside the edit's text area (its frame aside), and grey
  // ink is none darker than the grey text colour.
  RECT text_rect{};
  SendMessageW(f.EFilter.Handle(), EM_GETRECT, 0, LPARAM(&text_rect));
  struct Ink {
    int pixels = 0;
    int darkest = 255;
    int right = -1;  // the rightmost column with ink
  };
  auto ink = [&] {
    UpdateWindow(f.EFilter.Handle());
    const Bitmap32 shot = OnScreen(f.EFilter.Handle());
    const Color background = shot.Pixel(text_rect.right - 2, (text_rect.top + text_rect.bottom) / 2);
    Ink i;
    for (int y = text_rect.top; y < std::min<int>(text_rect.bottom, shot.Height()); ++y)
      for (int x = text_rect.left; x < std::min<int>(text_rect.right, shot.Width()); ++x) {
        const Color p = shot.Pixel(x, y) & 0xFFFFFF;
        if (p == (background & 0xFFFFFF)) continue;
        ++i.pixels;
        i.right = std::max(i.right, x);
        i.darkest = std::min(i.darkest, int((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3);
      }
    return i;
  };
  const COLORREF g = GetSysColor(COLOR_GRAYTEXT);
  const int grey = (GetRValue(g) + GetGValue(g) + GetBValue(g)) / 3;
  EXPECT_EQ(f.EFilter.Cue(), "筛选");
  const Ink cue = ink();
  EXPECT_GT(cue.pixels, 20) << "no cue";
  EXPECT_GE(cue.darkest, grey - 8) << "the cue is not grey";
  // With a short text typed, ink only where that text is: the cue is not drawn behind it.
  f.EFilter.SetText("x");
  const Ink typed = ink();
  EXPECT_LT(typed.darkest, grey - 40) << "the text is not in the text colour";
  HDC dc = GetDC(f.EFilter.Handle());
  const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(f.EFilter.Handle(), WM_GETFONT, 0, 0)));
  SIZE x_size{}, cue_size{};
  GetTextExtentPoint32W(dc, L"x", 1, &x_size);
  GetTextExtentPoint32W(dc, L"筛选", 2, &cue_size);
  SelectObject(dc, old);
  ReleaseDC(f.EFilter.Handle(), dc);
  ASSERT_GT(cue_size.cx, x_size.cx + 6);
  EXPECT_LE(typed.right, text_rect.left + x_size.cx + 1) << "ink beyond the typed text";
  EXPECT_GT(cue.right, text_rect.left + x_size.cx + 1);
  f.EFilter.SetText("");
  EXPECT_EQ(ink().pixels, cue.pixels) << "the cue is back";
}

}  // namespace
}  // namespace netscry
