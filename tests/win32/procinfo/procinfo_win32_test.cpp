// The process details dialog under the platform: its layout and captions, the icon as painted,
// its skin, the keyboard (Enter closes, Escape does not), a new dialog for every use, the locate
// link and the hidden end-process button.
#include "procinfo/form_proc_info_win32.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/dib_win32.h"
#include "forms/application_win32.h"
#include "common/modal_watch.h"
#include "procinfo/process_actions_win32.h"
#include "procinfo/procinfo_layout.h"
#include "common/recording_processes.h"

namespace netscry {
namespace {

using testing::BoxWatcher;
using testing::PostKey;
using testing::RecordingProcessActions;
using testing::SystemDirectory;
using testing::TickSteps;

// A platform whose processes run from `image` (when they open at all), recording what it ends.
class RecordingActions : public RecordingProcessActions {
 public:
  // When false, OpenToEnd refuses every process ID, which the dialog must answer with its
  // end-failed notice. When true, the ID is passed on to Opened, so what gets ended is recorded.
  bool can_open = true;
  // This is the path reported by every opened process. The end-process test sets it first to
  // another program and then to the dialog's own path, to show that only a matching path is ended.
  std::string image;
  OpenedProcess OpenToEnd(std::uint32_t pid) override {
    if (!can_open) return {OpenToEndResult::kRefused, nullptr};
    return Opened(pid);
  }
  // The comparison is exact and case-sensitive, so the image path and the dialog's path must agree
  // byte for byte to count as the same program.
  bool SamePath(const std::string& a, const std::string& b) override { return a == b; }

 protected:
  // Every process ID maps to the same image, whatever the ID is.
  std::string ImageOf(std::uint32_t) override { return image; }
};

// Converts the child's screen rectangle into the parent's client coordinates. Two points are
// mapped because RECT holds the top-left and bottom-right corners one after the other.
Rect RectIn(HWND child, HWND parent) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right, r.bottom};
}

// Reads the LOGFONT behind the label's font handle so its weight, underline and height can be
// checked. If GetObjectA fails, the zeroed structure is returned.
LOGFONTA FontOf(const forms::Label& label) {
  LOGFONTA lf{};
  GetObjectA(label.FontHandle(), sizeof lf, &lf);
  return lf;
}

std::string SystemExe(const char* name) { return SystemDirectory() + "\\" + name; }

class ProcInfoTest : public ::testing::Test {
 protected:
  // The application title is set before any box opens, so box captions can be compared with
  // "Netscry". The shown 700 by 500 owner gives the dialog a window to centre on and to disable
  // while modal.
  void SetUp() override {
    forms::Application::Instance().SetTitle("Netscry");
    forms::FormParams p;
    p.caption = "owner";
    p.client_size = {700, 500};
    ASSERT_TRUE(owner_.CreateForm(p));
    owner_.Show();
    // A row with an empty description and company, which is what produces the blank captions
    // checked in the layout test.
    row_.Protocol = "TCP";
    row_.ProcessName = "notepad.exe";
    row_.ProcessID = "1234";
    row_.FilePath = SystemExe("notepad.exe");
    row_.FileDesc = "";
    row_.Company = "";
  }
  void TearDown() override {
    // A test that stops before Close leaves FormProcInfo set. Deleting it here keeps the dialog
    // from outliving its owner, which is destroyed next.
    if (FormProcInfo) delete FormProcInfo;
    owner_.Destroy();
  }

  // Returns the dialog filled but not yet shown; the same pointer is also published through
  // FormProcInfo.
  TFormProcInfo* Make(TImageListEx* icons) {
    return CreateProcInfoDialog(owner_.Handle(), row_, icons, "无法结束进程!", &actions_);
  }

  // Shows the dialog modally and runs the steps inside its loop; closes it if they get stuck.
  void ShowModalWith(std::vector<std::function<bool()>> steps, TImageListEx* icons = nullptr) {
    // If the steps get stuck, the give-up handler posts WM_CLOSE to whichever dialog is current,
    // so the modal loop, and with it the test, still ends.
    TickSteps ticks(std::move(steps), [] {
      if (FormProcInfo) PostMessageA(FormProcInfo->Handle(), WM_CLOSE, 0, 0);
    });
    // This returns only when the modal loop ends; the steps run on timer ticks inside that loop.
    ShowProcInfoDialog(owner_.Handle(), row_, icons, "无法结束进程!", &actions_);
    EXPECT_TRUE(ticks.Finished());
    EXPECT_FALSE(ticks.GaveUp());
  }

  forms::Form owner_;
  TMyRec row_;
  RecordingActions actions_;
};

TEST_F(ProcInfoTest, LayoutAndCaptionsOfARowWithoutCompanyAndDescription) {
  TImageListEx icons(32);
  TFormProcInfo* d = Make(&icons);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FormProcInfo, d);
  HWND w = d->Handle();
  EXPECT_FALSE(IsWindowVisible(w));  // filled, not yet shown
  EXPECT_EQ(d->Text(), "进程详细信息");
  EXPECT_EQ(d->ClientRect(), (Rect{0, 0, 425, 237}));
  EXPECT_EQ(GetWindow(w, GW_OWNER), owner_.Handle());
  EXPECT_EQ(GetWindowLongPtrA(w, GWL_STYLE) & WS_THICKFRAME, 0);
  // Centred on the main window.
  RECT dr{}, orc{};
  GetWindowRect(w, &dr);
  GetWindowRect(owner_.Handle(), &orc);
  // Comparing sums of opposite edges avoids halving: each sum is twice a centre, so a tolerance of
  // 1 means the two centres differ by at most half a pixel.
  EXPECT_LE(std::abs((dr.left + dr.right) - (orc.left + orc.right)), 1);
  EXPECT_LE(std::abs((dr.top + dr.bottom) - (orc.top + orc.bottom)), 1);

  HWND panel = d->Panel1.Handle();
  EXPECT_EQ(RectIn(panel, w), (Rect{0, 0, 425, 237}));
  EXPECT_EQ(d->Panel1.BackgroundColor(), Rgb(236, 245, 248));
  EXPECT_EQ(RectIn(d->Image1.Handle(), panel), (Rect{16, 16, 48, 48}));
  EXPECT_EQ(RectIn(d->Shape1.Handle(), panel), (Rect{8, 114, 417, 115}));
  EXPECT_EQ(RectIn(d->Shape2.Handle(), panel), (Rect{8, 198, 417, 199}));
  EXPECT_EQ(d->Shape1.PenColor(), Rgb(196, 211, 219));
  EXPECT_EQ(RectIn(d->EPath.Handle(), panel), (Rect{8, 140, 417, 160}));
  EXPECT_EQ(RectIn(d->BTNOK->Handle(), panel), (Rect{321, 202, 418, 228}));
  EXPECT_EQ(RectIn(d->BTNEndProc->Handle(), panel), (Rect{208, 203, 305, 229}));

  // Self-sizing labels at their corners, with the captions and their trailing blanks.
  struct LabelCase {
    forms::Label* label;
    Point at;
    std::string caption;
  };
  // The captions " " and "  " come from the row's empty company and description. Their trailing
  // blanks still give each label a measurable width.
  const LabelCase labels[] = {
      {&d->LabExe, {80, 16}, "notepad.exe"}, {&d->LabExeDes, {80, 45}, "  "},     {&d->LabPID, {80, 69}, "PID:1234"},
      {&d->Labcomp, {80, 91}, " "},          {&d->Label5, {10, 121}, "文件路径: "}, {&d->LabLocate, {12, 179}, "定位文件"},
  };
  for (const LabelCase& c : labels) {
    const Rect r = RectIn(c.label->Handle(), panel);
    EXPECT_EQ(c.label->Caption(), c.caption);
    EXPECT_EQ((Point{r.left, r.top}), c.at) << c.caption;
    // Self-sizing means each label's width equals the extent of its own caption text.
    EXPECT_EQ(r.Width(), c.label->TextExtent().cx) << c.caption;
    EXPECT_GT(r.Width(), 0) << c.caption;  // blanks have a width too
  }
  EXPECT_EQ(FontOf(d->LabExe).lfWeight, FW_BOLD);
  EXPECT_FALSE(IsWindowEnabled(d->LabExeDes.Handle()));  // drawn greyed
  EXPECT_TRUE(FontOf(d->LabLocate).lfUnderline);
  EXPECT_EQ(d->LabLocate.FontColor(), Rgb(0, 0, 255));
  // lfHeight can be negative (character height) or positive (cell height), so only its magnitude
  // is compared.
  EXPECT_EQ(std::abs(FontOf(d->LabPID).lfHeight), 11);

  // The path: read-only, a flat border rather than a sunken edge.
  EXPECT_EQ(d->EPath.Text(), row_.FilePath);
  EXPECT_NE(GetWindowLongPtrA(d->EPath.Handle(), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(GetWindowLongPtrA(d->EPath.Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);

  EXPECT_EQ(d->BTNOK->Text(), "确定");
  EXPECT_TRUE(d->BTNOK->Visible());
  EXPECT_EQ(d->BTNEndProc->Text(), "结束进程");
  EXPECT_FALSE(d->BTNEndProc->Visible());
  EXPECT_EQ(d->FMsgEndFailed, "无法结束进程!");

  // The skin the dialog carries.
  EXPECT_EQ(d->skCompressedStoredSkin1.FileName(), "Vista世界.skn");
  EXPECT_FALSE(d->skCompressedStoredSkin1.IsEmpty());
  EXPECT_FALSE(d->skSkinData1.Empty);

  d->Close();  // frees itself
  EXPECT_EQ(FormProcInfo, nullptr);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(ProcInfoTest, IconIsDrawnAtOneOneOnWhiteAndWhiteIsTransparent) {
  TImageListEx icons(32);
  TFormProcInfo* d = Make(&icons);
  ASSERT_NE(d, nullptr);
  const Bitmap32& picture = d->Image1.Picture();
  ASSERT_EQ(picture.Width(), 32);
  ASSERT_EQ(picture.Height(), 32);
  // The first row and column stay white: the icon starts at (1, 1).
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(picture.Pixel(i, 0), kWhite) << i;
    EXPECT_EQ(picture.Pixel(0, i), kWhite) << i;
  }
  int icon_x = -1, icon_y = -1;
  // Scans row by row from (1, 1). The outer condition stops the scan once the inner break has
  // recorded the first non-white pixel.
  for (int y = 1; y < 32 && icon_x < 0; ++y) {
    for (int x = 1; x < 32; ++x) {
      if (picture.Pixel(x, y) != kWhite) {
        icon_x = x;
        icon_y = y;
        break;
      }
    }
  }
  ASSERT_GE(icon_x, 0) << "no icon drawn";

  // Painted: white shows the panel's colour, the icon its own.
  Dib32 shot(32, 32);
  ASSERT_TRUE(shot.Valid());
  // Paints the image control into the DIB. The corners (0, 0) and (0, 31) are white in the picture
  // and must show the panel colour, which proves white is drawn transparent.
  SendMessageA(d->Image1.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
  EXPECT_EQ(shot.Pixel(0, 0), Rgb(236, 245, 248));
  EXPECT_EQ(shot.Pixel(0, 31), Rgb(236, 245, 248));
  EXPECT_EQ(shot.Pixel(icon_x, icon_y), picture.Pixel(icon_x, icon_y));
  d->Close();
}

TEST_F(ProcInfoTest, WithoutAnIconTheImageIsEmpty) {
  TFormProcInfo* d = Make(nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Image1.Picture().IsEmpty());
  Dib32 shot(32, 32);
  SendMessageA(d->Image1.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(shot.Dc()), PRF_CLIENT);
  // Samples every seventh pixel, at 0, 7, 14, 21 and 28 on each axis, which is 25 points that must
  // all show the panel colour.
  for (int y = 0; y < 32; y += 7) {
    for (int x = 0; x < 32; x += 7) EXPECT_EQ(shot.Pixel(x, y), Rgb(236, 245, 248));
  }
  // The captions are filled all the same.
  EXPECT_EQ(d->LabPID.Caption(), "PID:1234");
  d->Close();
}

TEST_F(ProcInfoTest, OkHasTheFocusEnterClosesEscapeDoesNot) {
  HWND dialog = nullptr;
  ShowModalWith({
      [&] {
        // Returning false until the dialog is visible makes this step retry on the next tick.
        if (!FormProcInfo || !IsWindowVisible(FormProcInfo->Handle())) return false;
        dialog = FormProcInfo->Handle();
        EXPECT_EQ(GetFocus(), FormProcInfo->BTNOK->Handle());
        EXPECT_FALSE(IsWindowEnabled(owner_.Handle()));  // modal
        // Escape goes to the focused OK button. The next step checks that the same window is still
        // there and still current.
        PostKey(GetFocus(), VK_ESCAPE);
        return true;
      },
      [&] {
        EXPECT_TRUE(IsWindow(dialog)) << "Escape closed the dialog";
        EXPECT_TRUE(FormProcInfo && FormProcInfo->Handle() == dialog);
        // Enter on OK ends the modal loop. The checks after the loop expect the window destroyed,
        // FormProcInfo cleared, the owner enabled again and no process ended.
        PostKey(GetFocus(), VK_RETURN);
        return true;
      },
  });
  EXPECT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(FormProcInfo, nullptr);
  EXPECT_TRUE(IsWindowEnabled(owner_.Handle()));
  EXPECT_TRUE(actions_.ended.empty());
}

TEST_F(ProcInfoTest, SpaceClicksTheFocusedButtonAndTheFrameCloseCloses) {
  HWND dialog = nullptr;
  ShowModalWith({[&] {
    if (!FormProcInfo || !IsWindowVisible(FormProcInfo->Handle())) return false;
    dialog = FormProcInfo->Handle();
    // Space clicks the focused OK button, which closes the dialog.
    PostKey(GetFocus(), VK_SPACE);
    return true;
  }});
  EXPECT_FALSE(IsWindow(dialog));

  ShowModalWith({[&] {
    if (!FormProcInfo || !IsWindowVisible(FormProcInfo->Handle())) return false;
    dialog = FormProcInfo->Handle();
    // WM_CLOSE is what the frame's close button sends.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    return true;
  }});
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(FormProcInfo, nullptr);
}

TEST_F(ProcInfoTest, EveryUseMakesANewDialog) {
  std::vector<HWND> seen;
  auto use = [&] {
    ShowModalWith({[&] {
      if (!FormProcInfo || !IsWindowVisible(FormProcInfo->Handle())) return false;
      // The dialog of an earlier use is gone.
      for (HWND earlier : seen) EXPECT_FALSE(IsWindow(earlier));
      seen.push_back(FormProcInfo->Handle());
      PostKey(GetFocus(), VK_RETURN);
      return true;
    }});
  };
  use();
  use();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0], seen[1]);
}

TEST_F(ProcInfoTest, LocateLinkRevealsThePathAndTheDialogStays) {
  TFormProcInfo* d = Make(nullptr);
  ASSERT_NE(d, nullptr);
  d->Show();
  HWND link = d->LabLocate.Handle();
  // A press and release at (3, 3), inside the link label, count as one click.
  SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(link, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(actions_.revealed, std::vector<std::string>{row_.FilePath.str()});
  EXPECT_TRUE(IsWindow(d->Handle()));
  d->Close();
}

TEST_F(ProcInfoTest, HiddenEndProcessButtonEndsTheLabelsProcessOrSaysItCannot) {
  TFormProcInfo* d = Make(nullptr);
  ASSERT_NE(d, nullptr);
  HWND w = d->Handle();
  {
    actions_.can_open = false;
    BoxWatcher boxes;
    d->BTNEndProc->Click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "无法结束进程!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Netscry");
    EXPECT_EQ(boxes.Boxes()[0].buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(boxes.Boxes()[0].has_icon);
    EXPECT_TRUE(IsWindow(w));  // the dialog stays
  }
  actions_.can_open = true;
  {
    // Another program under the label's process ID is not ended.
    actions_.image = "C:\\Windows\\System32\\other.exe";
    BoxWatcher boxes;
    d->BTNEndProc->Click();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(actions_.ended.empty());
    EXPECT_TRUE(IsWindow(w));
  }
  // With matching paths, the PID from the label, 1234, is ended, and the dialog closes and frees
  // itself.
  actions_.image = d->EPath.Text();
  d->BTNEndProc->Click();
  EXPECT_EQ(actions_.ended, std::vector<std::uint32_t>{1234u});
  EXPECT_FALSE(IsWindow(w));  // closed and freed
  EXPECT_EQ(FormProcInfo, nullptr);
}

TEST_F(ProcInfoTest, PropertiesRequestIsTheStructureOfItsOwnSize) {
  // PropertiesRequest only builds the structure; nothing is executed here, so each field can be
  // checked as given.
  const SHELLEXECUTEINFOW info = PropertiesRequest(L"C:\\x.exe");
  EXPECT_EQ(info.cbSize, sizeof(SHELLEXECUTEINFOW));
#if !defined(_WIN64)
  // On 32-bit builds the structure is 60 bytes. On 64-bit builds wider pointers change it, so
  // there only sizeof is compared.
  EXPECT_EQ(info.cbSize, 60u);
#endif
  EXPECT_EQ(info.fMask, ULONG(SEE_MASK_INVOKEIDLIST));
  EXPECT_STREQ(info.lpVerb, L"properties");
  EXPECT_STREQ(info.lpFile, L"C:\\x.exe");
  EXPECT_EQ(info.hwnd, nullptr);
  EXPECT_EQ(info.lpParameters, nullptr);
  EXPECT_EQ(info.lpDirectory, nullptr);
  EXPECT_EQ(info.nShow, 0);
}

}  // namespace
}  // namespace netscry
