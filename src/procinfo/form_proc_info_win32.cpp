/*
 * Builds and runs the process details dialog. CreateProcInfoDialog constructs a TFormProcInfo with
 * its ProcessActions, and Create makes the window, its child controls and its skin. The dialog is
 * then filled from a row's captions, path and file icon, and ShowProcInfoDialog runs it modally.
 * The dialog frees itself: FormClose sets caFree, and SetDeleteWhenDestroyed(true) lets the
 * window's destruction delete the object, while the global FormProcInfo points at it in between.
 * WndProc remembers the focused child when the dialog goes inactive and gives the focus back when
 * it is activated again.
 */
#include "procinfo/form_proc_info_win32.h"

#include <span>

#include "forms/application_win32.h"
#include "procinfo/process_actions_win32.h"
#include "procinfo/procinfo_layout.h"
#include "procinfo/procinfo_text.h"

namespace netscry {

// Set by CreateProcInfoDialog. The destructor clears it only when it still names the object being
// deleted, so a newer dialog's pointer survives an older one's deletion.
TFormProcInfo* FormProcInfo = nullptr;

namespace {

// Every label in the dialog is built here from a top-left point alone. The bounds collapse to that
// point, so (8, 12) gives {8, 12, 8, 12}, and the font is Arial at kProcInfoFontHeight with the
// ANSI charset.
forms::LabelParams DialogLabel(Point at, const std::string& caption) {
  forms::LabelParams p;
  p.caption = caption;
  p.bounds = {at.x, at.y, at.x, at.y};
  p.font = {"Arial", kProcInfoFontHeight};
  p.charset = ANSI_CHARSET;
  return p;
}

// Destroys a temporary icon on every path.
struct IconHolder {
  // The icon handle to destroy; a null handle is left alone.
  HICON icon;
  ~IconHolder() {
    if (icon) DestroyIcon(icon);
  }
};

}  // namespace

// The platform's actions unless a test gave its own: decided once, when the dialog is made.
TFormProcInfo::TFormProcInfo(ProcessActions* actions) : actions_(actions ? *actions : PlatformProcesses()) {}

TFormProcInfo::~TFormProcInfo() {
  // Deleted while its window still exists (not through closing): the window goes now, without
  // coming back here.
  SetDeleteWhenDestroyed(false);
  // The close handler is cleared before Destroy, so FormClose does not run against an object that
  // is already in its destructor.
  OnClose = nullptr;
  Destroy();
  // A later dialog may have replaced the global by now; only this dialog's own entry is cleared.
  if (FormProcInfo == this) FormProcInfo = nullptr;
}

// Returns false only when CreateForm fails. In that case no handler, component or skin is made,
// and the caller deletes the object itself.
bool TFormProcInfo::Create(HWND owner) {
  forms::FormParams fp;
  fp.caption = kProcInfoCaption;
  fp.client_size = kProcInfoClientSize;
  // The dialog is centred on the desktop only when it has no owner.
  fp.center_on_desktop = owner == nullptr;
  fp.owner = owner;
  fp.stay_on_top = false;
  fp.sizeable = false;
  // The skinned frame takes the caption over (skSkinForm1, LoadSkin).
  fp.system_menu = true;
  fp.minimize_box = fp.maximize_box = false;
  fp.font = {{"Arial", kProcInfoFontHeight}, ANSI_CHARSET};
  // The executable's own icon resource, taken from the module that started the process.
  fp.icon = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  if (!CreateForm(fp)) return false;
  // The close handler is attached only once the window exists, so a failed Create leaves the
  // object without it.
  OnClose = [this](forms::TCloseAction& action) { FormClose(action); };
  CreateComponents();
  // The skin is attached after every component has been created.
  LoadSkin();
  return true;
}

// Panel1 fills the client area and is the parent of every other control; the controls are created
// in the order below, at positions from the layout constants.
void TFormProcInfo::CreateComponents() {
  Panel1.Create(*this, {{0, 0, kProcInfoClientSize.cx, kProcInfoClientSize.cy},
                        kProcInfoPanelColor,
                        forms::TBevel::bvRaised,
                        1});
  AddAligned(Panel1, forms::TAlign::alClient);

  Image1.Create(Panel1, kImage1Bounds.ToRect());

  forms::LabelParams exe = DialogLabel(kLabExeAt, "");
  exe.font.bold = true;
  LabExe.Create(Panel1, exe);
  forms::LabelParams des = DialogLabel(kLabExeDesAt, "");
  des.enabled = false;  // drawn greyed
  LabExeDes.Create(Panel1, des);
  LabPID.Create(Panel1, DialogLabel(kLabPIDAt, ""));
  Labcomp.Create(Panel1, DialogLabel(kLabcompAt, ""));

  Shape1.Create(Panel1, kShape1Bounds.ToRect(), kShapePenColor);
  Label5.Create(Panel1, DialogLabel(kLabel5At, kLabel5Caption));

  forms::EditParams path;
  path.bounds = kEPathBounds.ToRect();
  path.color = kEPathColor;
  path.font = {"Arial", kProcInfoFontHeight};
  path.charset = ANSI_CHARSET;
  path.flat_border = true;
  EPath.Create(Panel1, path);

  forms::LabelParams locate = DialogLabel(kLabLocateAt, kLabLocateCaption);
  locate.font.underline = true;
  locate.color = forms::clBlue;
  // A clickable link label; clicking it reveals the path that the edit shows.
  locate.link = true;
  LabLocate.Create(Panel1, locate);
  LabLocate.OnClick = [this] { LabLocateClick(); };

  Shape2.Create(Panel1, kShape2Bounds.ToRect(), kShapePenColor);

  // Only OK is the default button (third field true). The end-process button closes the dialog
  // only when ending the process succeeds.
  BTNEndProc = MakeDialogButton(Panel1, {kBTNEndProcCaption, kBTNEndProcBounds.ToRect(), false});
  BTNOK = MakeDialogButton(Panel1, {kBTNOKCaption, kBTNOKBounds.ToRect(), true});
  BTNEndProc->OnClick = [this] { BTNEndProcClick(); };
  BTNOK->OnClick = [this] { BTNOKClick(); };
  // Tabbing runs OK, the path edit, then the end-process button.
  forms::SetTabOrder({BTNOK.get(), &EPath, BTNEndProc.get()});
}

void TFormProcInfo::LoadSkin() {
  // The frame: fixed size, the icon and the close button alone, an empty system menu.
  CarriedFrameSettings frame;
  frame.sizeable = false;
  frame.border_icons = biSystemMenu;
  frame.system_menu = &PopupMenu1;
  AttachCarriedSkin(skSkinForm1, skCompressedStoredSkin1, skSkinData1, kProcInfoSkinResource, kProcInfoSkinFileName,
                    frame);
}

// IndexOfFile returns a negative index when the list has no icon for the path, and then nothing is
// drawn. IconHolder destroys the fetched icon whether or not drawing happens.
void TFormProcInfo::DrawFileIcon(TImageListEx& icons, const std::string& path) {
  const int index = icons.IndexOfFile(path.c_str());
  if (index < 0) return;
  IconHolder icon{icons.GetIcon(index)};
  if (icon.icon) Image1.DrawIcon(icon.icon, kIconOrigin);
}

void TFormProcInfo::LabLocateClick() {
  // Reveals the text the path edit currently shows, not the row's FilePath.
  actions_.RevealFile(EPath.Text());
}

void TFormProcInfo::BTNOKClick() { Close(); }

void TFormProcInfo::BTNEndProcClick() {
  // A false result shows FMsgEndFailed and leaves the dialog open; only success closes it.
  if (!EndProcessOfPidCaption(LabPID.Caption(), EPath.Text(), actions_)) {
    forms::Application::Instance().ShowMessage(FMsgEndFailed);
    return;
  }
  Close();
}

// caFree makes closing destroy the window; with SetDeleteWhenDestroyed(true), that also deletes
// the object.
void TFormProcInfo::FormClose(forms::TCloseAction& Action) { Action = forms::TCloseAction::caFree; }

// The remembered control is used only while it still exists, is a child of this dialog, and is
// visible and enabled. Otherwise OK takes the focus, and with no OK button nothing is focused.
void TFormProcInfo::RestoreFocus() {
  HWND target = last_focus_;
  if (!target || !IsWindow(target) || !IsChild(Handle(), target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    target = BTNOK ? BTNOK->Handle() : nullptr;
  }
  if (target) ::SetFocus(target);
}

// On deactivation, WM_ACTIVATE records the focused child and still reaches the base procedure. On
// activation, and on WM_SETFOCUS, the focus is restored here and 0 is returned, so the base
// procedure never sees those messages.
LRESULT TFormProcInfo::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) last_focus_ = focus;
        break;
      }
      RestoreFocus();
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    default:
      break;
  }
  return Form::WndProc(msg, wp, lp);
}

// When Create fails, the unfinished object is deleted here and null is returned. Self-deletion is
// enabled only after success, so the object is never deleted on both paths.
TFormProcInfo* CreateProcInfoDialog(HWND owner, const TMyRec& row, TImageListEx* large_icons,
                                    const std::string& msg_end_failed, ProcessActions* actions) {
  auto* dialog = new TFormProcInfo(actions);
  if (!dialog->Create(owner)) {
    delete dialog;
    return nullptr;
  }
  dialog->SetDeleteWhenDestroyed(true);
  FormProcInfo = dialog;
  const ProcInfoCaptions captions = ProcInfoCaptionsOf(row);
  dialog->LabExe.SetCaption(captions.exe);
  dialog->LabExeDes.SetCaption(captions.exe_des);
  dialog->LabPID.SetCaption(captions.pid);
  dialog->Labcomp.SetCaption(captions.comp);
  dialog->EPath.SetText(captions.path);
  // The icon is looked up by the row's FilePath, while the edit shows captions.path.
  if (large_icons) dialog->DrawFileIcon(*large_icons, row.FilePath.str());
  dialog->FMsgEndFailed = msg_end_failed;
  return dialog;
}

void ShowProcInfoDialog(HWND owner, const TMyRec& row, TImageListEx* large_icons, const std::string& msg_end_failed,
                        ProcessActions* actions) {
  // Nothing is shown when the dialog could not be made.
  TFormProcInfo* dialog = CreateProcInfoDialog(owner, row, large_icons, msg_end_failed, actions);
  // The dialog frees itself on closing: it is not touched after the modal loop.
  if (dialog) dialog->ShowModal();
}

}  // namespace netscry
