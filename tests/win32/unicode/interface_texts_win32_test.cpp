// The interface's Chinese texts and a row's Chinese data as the platform holds and shows them,
// read back with the wide calls (and, for the list, from its pixels): whole on a system of any
// code page. CMake runs these again under code page 1252, where no Chinese text survives a trip
// through the ANSI calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../mainwindow/main_form_fixture.h"
#include "base/dib_win32.h"
#include "base/gdi_canvas_win32.h"
#include "common/recording_processes.h"
#include "common/win32_test_util.h"
#include "connlist/columns.h"
#include "controls/file_icons/image_list_ex_win32.h"
#include "forms/application_win32.h"
#include "mainwindow/main_form_win32.h"
#include "procinfo/form_proc_info_win32.h"
#include "common/message_box_catcher.h"
#include "wide_text.h"

namespace netscry {
namespace {

using testing::MakeRow;
using testing::Utf8Of;
using testing::WideOf;
using testing::WindowText;

// A row whose program, description and company are Chinese, as the snapshot would hold them.
File_Rec ChineseRow(const std::string& pid) {
  File_Rec r = MakeRow(5, "10.0.0.1", "1000", "10.0.0.2", "80", pid, Utf8Of(L"网络助手.exe"),
                       Utf8Of(L"C:\\网络\\网络助手.exe"), Utf8Of(L"网页浏览助手"));
  r.Company = Utf8Of(L"网擎公司");
  return r;
}

class InterfaceTexts : public testing::MainFormFixture {
 protected:
  InterfaceTexts() : MainFormFixture("unicode") {}

  TFormNetscry& Make() {
    form_ = std::make_unique<TFormNetscry>(testing::DepsFor(snapshot_, dir_, &processes_));
    EXPECT_TRUE(form_->Create());
    testing::ShowAsMainForm(*form_);
    EXPECT_TRUE(testing::WaitForRefresh(*form_));
    return *form_;
  }

  // Nothing is ended or opened; process 4 has no file, so ending it is refused with a notice.
  class Processes : public testing::RecordingProcessActions {
   public:
    OpenedProcess OpenToEnd(std::uint32_t pid) override { return Opened(pid); }
    bool SamePath(const std::string& a, const std::string& b) override { return a == b; }

   protected:
    std::string ImageOf(std::uint32_t) override { return {}; }
  };

  testing::FakeSnapshot snapshot_;
  Processes processes_;
};

TEST_F(InterfaceTexts, MainWindowCaptionLabelsBoxesButtonsAndRowMenu) {
  TFormNetscry& f = Make();
  const std::map<HWND, std::wstring_view> expected{
      {f.Handle(), L"Netscry V2.5(网络连接查看器)"},
      {f.Label1.Handle(), L"当前有"},
      {f.Label3.Handle(), L"个程序已连接或尝试连接网络，共建立"},
      {f.Label5.Handle(), L"个连接。"},
      {f.CBShowLocal.Handle(), L"显示本地连接"},
      {f.CBAutoRefresh.Handle(), L"自动刷新"},
      {f.CBAlwaysTop.Handle(), L"始终保持在其他窗口前端"},
      {f.CBShowInfo.Handle(), L"显示文件详细信息"},
      {f.CBShowIPv6.Handle(), L"显示IPv6连接"},
      {f.BTNRefresh->Handle(), L"刷新"},
      {f.BTNEndPro->Handle(), L"结束进程"},
      {f.BTNHelp->Handle(), L"帮助"},
      {f.BTNUpdate->Handle(), L"更新"},
      {f.BTNHomePage->Handle(), L"主页"},
  };
  for (const auto& [h, text] : expected) EXPECT_EQ(WindowText(h), Utf8Of(text));
  EXPECT_EQ(testing::MenuTexts(f.PmTree.Handle()),
            (std::vector<std::string>{Utf8Of(L"进程信息"), "", Utf8Of(L"结束进程(&E)"), Utf8Of(L"关闭连接(&C)"), "",
                                      Utf8Of(L"拷贝到剪贴板"),
                                      Utf8Of(L"定位文件"), Utf8Of(L"属性(&R)")}));
}

TEST_F(InterfaceTexts, MessageBoxesShowTheirChineseTexts) {
  snapshot_.tcp = {MakeRow(5, "10.0.0.1", "1001", "10.0.0.2", "80", "4", "System", "")};
  TFormNetscry& f = Make();
  testing::MessageBoxCatcher catcher(IDNO);
  testing::FocusRowOf(f, "System");
  testing::ClickControl(f.BTNEndPro->Handle());
  SendMessageW(f.Handle(), WM_CLOSE, 0, 0);  // answered No: the window stays
  ASSERT_EQ(catcher.Boxes().size(), 2u);
  EXPECT_EQ(catcher.Boxes()[0].caption, "Netscry");
  EXPECT_EQ(catcher.Boxes()[0].text, Utf8Of(L"系统进程，不能结束。"));
  EXPECT_EQ(catcher.Boxes()[1].caption, "Netscry");
  EXPECT_EQ(catcher.Boxes()[1].text, Utf8Of(L"您确认要退出网络连接查看器?"));
  EXPECT_TRUE(IsWindow(f.Handle()));
}

TEST_F(InterfaceTexts, DetailsDialogShowsItsCaptionsAndTheRowsChineseTexts) {
  TFormNetscry& f = Make();
  TMyRec row;
  const File_Rec r = ChineseRow("1234");
  row.Protocol = "TCP";
  row.ProcessName = r.ProcessName;
  row.ProcessID = r.ProcessID;
  row.FilePath = r.FilePath;
  row.FileDesc = r.FileDesc;
  row.Company = r.Company;
  TImageListEx icons(32);
  TFormProcInfo* d = CreateProcInfoDialog(f.Handle(), row, std::nullopt, &icons, Utf8Of(L"无法结束进程!"), &processes_);
  ASSERT_NE(d, nullptr);
  const std::map<HWND, std::wstring_view> expected{
      {d->Handle(), L"进程详细信息"},
      {d->LabExe.Handle(), L"网络助手.exe"},
      {d->LabExeDes.Handle(), L"网页浏览助手  "},
      {d->LabPID.Handle(), L"PID:1234"},
      {d->Labcomp.Handle(), L"网擎公司 "},
      {d->Label5.Handle(), L"文件路径: "},
      {d->LabLocate.Handle(), L"定位文件"},
      {d->EPath.Handle(), L"C:\\网络\\网络助手.exe"},
      {d->BTNOK->Handle(), L"确定"},
      {d->BTNEndProc->Handle(), L"结束进程"},
  };
  for (const auto& [h, text] : expected) EXPECT_EQ(WindowText(h), Utf8Of(text));
  d->Close();  // frees itself
}

// The pixels of text: those of a rectangle that differ from its most common colour (the
// background), cut to their bounding box.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> set;
  int Count() const { return int(std::count(set.begin(), set.end(), true)); }
};

Ink InkOf(const Bitmap32& picture, const Rect& area) {
  std::map<Color, int> counts;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) ++counts[picture.Pixel(x, y)];
  Color background{};
  int most = -1;
  for (const auto& [color, n] : counts) {
    if (n > most) most = n, background = color;
  }
  int left = area.right, top = area.bottom, right = area.left - 1, bottom = area.top - 1;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (picture.Pixel(x, y) == background) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  Ink ink;
  if (right < left) return ink;
  ink.width = right - left + 1;
  ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.set.push_back(picture.Pixel(x, y) != background);
  return ink;
}

// The text drawn by the platform's wide call in the list's font: the ink the cell must show.
Ink ExpectedInk(const FontAttrs& font, std::wstring_view text) {
  const std::wstring wide = WideOf(Utf8Of(text));
  Dib32 dib(400, 40);
  EXPECT_TRUE(dib.Valid());
  {
    GdiCanvas canvas(dib.Dc());
    canvas.FillRect({0, 0, 400, 40}, kWhite);
    canvas.SetFont(font);
    SetTextColor(dib.Dc(), RGB(0, 0, 0));
    SetBkMode(dib.Dc(), TRANSPARENT);
    ExtTextOutW(dib.Dc(), 4, 4, 0, nullptr, wide.c_str(), UINT(wide.size()), nullptr);
  }
  return InkOf(dib.ToBitmap32(), {0, 0, 400, 40});
}

// The share of pixels where two inks differ (1 when their sizes do).
double Difference(const Ink& a, const Ink& b) {
  if (a.width != b.width || a.height != b.height || a.set.empty()) return 1.0;
  int differing = 0;
  for (std::size_t i = 0; i < a.set.size(); ++i) differing += a.set[i] != b.set[i];
  return double(differing) / double(std::max(1, std::max(a.Count(), b.Count())));
}

// The list's cells show the program's own state name and the row's Chinese texts as the wide
// text call draws them (what a garbled text would not match in size, let alone shape).
TEST_F(InterfaceTexts, ListCellsShowTheChineseTexts) {
  snapshot_.tcp = {ChineseRow("100")};
  TFormNetscry& f = Make();
  testing::ClickControl(f.CBShowInfo.Handle());  // the description and company columns
  RECT frame{};
  GetWindowRect(f.Handle(), &frame);
  SetWindowPos(f.Handle(), nullptr, 0, 0, 1260, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER);  // all in view
  testing::Pump();
  TStringTreeList& list = f.VTS->List();
  ASSERT_EQ(list.TotalNodeCount(), 1);
  PTreeNode node = list.FirstNode();
  const Bitmap32 shot = testing::Snapshot(f.VTS->Handle());
  struct Case {
    TColumnIndex column;
    std::wstring_view text;
  };
  for (const Case& c : {Case{kColState, L"已建立"}, Case{kColProcess, L"网络助手.exe"},
                        Case{kColFileDesc, L"网页浏览助手"}, Case{kColCompany, L"网擎公司"}}) {
    SCOPED_TRACE(int(c.column));
    const TStringTreeList::CellTextLayout cell = list.LayoutCell(node, c.column, 0);
    // Rows-area coordinates: the rows start below the header.
    const int dx = 0, dy = TTreeHeader::kHeight;
    const Rect area{dx + cell.text_x, dy + cell.cell.top, dx + cell.cell.right, dy + cell.cell.bottom};
    const Ink shown = InkOf(shot, area);
    const Ink expected = ExpectedInk(list.Font, c.text);
    EXPECT_GT(expected.Count(), 20);
    EXPECT_EQ(shown.width, expected.width);
    EXPECT_EQ(shown.height, expected.height);
    EXPECT_LT(Difference(shown, expected), 0.1);
  }
}

}  // namespace
}  // namespace netscry
