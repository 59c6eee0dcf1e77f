/*
 * Builds and runs the report designer's main window: it lays out its tool bars, palette, scroll
 * box, status bar and dialogs in code, then creates, saves, loads and previews a single report
 * that is parented to QContainer. The window and the inspector reach each other through the
 * globals ombfrmMainU and ombfrmObjectViewU. A report owns its components, and the inspector's
 * drop-down is rebuilt from them after each load or delete. Keys come in two ways: the application
 * message hook, installed last in FormCreate, tracks Ctrl and Shift and moves or sizes the
 * selected control. FormKeyDown handles Delete through KeyPreview.
 */
#include "editor/ombMainU.h"

#include "common/ombCommonU.h"
#include "components/KorQuickRep.h"
#include "controls/ShellApi.h"
#include "inspector/ombObjectViewU.h"
#include "reports/ReportFiles.h"
#include "resources/ombArtwork.h"

TombfrmMainU* ombfrmMainU = nullptr;

namespace {

// The colour every window of the designer takes at creation.
constexpr TColor WindowColor = TColor(14930890);  // $00E3D3CA

// A picture holding Image.
void SetPictureImage(TPicture* Picture, const QImage& Image) {
  // The PNG wrapper is freed when G leaves scope, so SetGraphic must keep its own copy for the
  // picture to outlive this call.
  TObjectPtr<TPNGObject> G(new TPNGObject);
  G->SetImage(Image);
  Picture->SetGraphic(G.get());
}

}  // namespace

// The class registers no message handlers of its own.
OMB_IMPLEMENT_CLASS(TombfrmMainU) {}

// The controls are built before the events are wired, so OnCreate finds every field set.
TombfrmMainU::TombfrmMainU(TComponent* AOwner) : TForm(AOwner) {
  CreateLayout();
  SetOnCreate(TNotifyEvent(this, &TombfrmMainU::FormCreate));
  SetOnDestroy(TNotifyEvent(this, &TombfrmMainU::FormDestroy));
  SetOnKeyDown(TKeyEvent(this, &TombfrmMainU::FormKeyDown));
  SetOnCanResize(TCanResizeEvent(this, &TombfrmMainU::FormCanResize));
}

TombfrmMainU::~TombfrmMainU() {
  // OnDestroy restores the hook; this covers a window freed without it.
  if (FHookInstalled) Application->SetOnMessage(FPrevOnMessage);
  // The global is cleared only when it still points at this window, so a newer editor window is
  // left alone.
  if (ombfrmMainU == this) ombfrmMainU = nullptr;
}

// ---------------------------------------------------------------------------
// The window as laid out at design time
// ---------------------------------------------------------------------------

TToolButton* TombfrmMainU::AddButton(TToolBar* Bar, const char* Name, int Image, const char* Hint) {
  // The form owns the button, so it is freed with the window and not with the bar.
  auto* B = new TToolButton(this);
  B->SetName(Name);
  B->SetParent(Bar);
  B->SetImageIndex(Image);
  if (Hint) B->SetHint(Hint);
  return B;
}

void TombfrmMainU::CreateLayout() {
  SetName("ombfrmMainU");
  SetBorderStyle(bsSingle);
  SetBorderIcons({biSystemMenu, biMaximize});
  SetScaled(false);
  SetKeyPreview(true);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  SetColor(clBtnFace);
  SetCaption("Ombrel");
  SetClientWidth(639);
  SetClientHeight(429);
  SetWindowState(wsMaximized);

  // Image indexes in this list are fixed by their use below: 0 to 2 for ToolBar1, 3 to 10 for the
  // palette in loop order, and 11 for preview.
  imglst = new TImageList(this);
  imglst->SetName("imglst");
  imglst->SetWidth(32);
  imglst->SetHeight(32);
  AddToolbarImages(imglst);

  ControlBar1 = new TControlBar(this);
  ControlBar1->SetName("ControlBar1");
  ControlBar1->SetParent(this);
  ControlBar1->SetAlign(alTop);
  ControlBar1->SetAutoSize(true);
  ControlBar1->SetHeight(46);
  SetPictureImage(ControlBar1->Picture(), OmbImage("controlbar"));

  // Both bars share this setup and differ only in name and left offset (11 and 146) inside the
  // control bar.
  auto MakeToolBar = [this](const char* Name, int Left) {
    auto* T = new TToolBar(this);
    T->SetName(Name);
    T->SetParent(ControlBar1);
    T->SetAlign(alNone);
    T->SetFlat(true);
    T->SetTransparent(true);
    T->SetEdgeBorders({});
    T->SetButtonWidth(39);
    T->SetButtonHeight(38);
    T->SetImages(imglst);
    T->SetShowHint(true);
    T->SetAutoSize(true);
    T->SetLeft(Left);
    T->SetTop(2);
    return T;
  };

  ToolBar1 = MakeToolBar("ToolBar1", 11);
  ToolButton1 = AddButton(ToolBar1, "ToolButton1", 0, nullptr);
  ToolButton2 = AddButton(ToolBar1, "ToolButton2", 1, nullptr);
  ToolButton3 = AddButton(ToolBar1, "ToolButton3", 2, nullptr);
  // Save stays disabled until CreateReport makes a report.
  ToolButton2->SetEnabled(false);
  ToolButton1->SetOnClick(TNotifyEvent(this, &TombfrmMainU::ToolButton1Click));
  ToolButton2->SetOnClick(TNotifyEvent(this, &TombfrmMainU::ToolButton2Click));
  ToolButton3->SetOnClick(TNotifyEvent(this, &TombfrmMainU::ToolButton3Click));

  // The palette: at most one button down, and all may be up.
  ToolBar2 = MakeToolBar("ToolBar2", 146);
  // Button is a reference to the member pointer, so copying the struct in the loop still lets
  // P.Button write into the field, for example ToolButton4.
  struct TPaletteButton {
    TToolButton*& Button;
    const char* Name;
    const char* Hint;
  };
  // Images follow toolbar order and not the button numbers: ToolButton10 gets image 8 and
  // ToolButton9 gets image 10.
  int Image = 3;
  for (TPaletteButton P : {TPaletteButton{ToolButton4, "ToolButton4", "QRBand"},
                           {ToolButton5, "ToolButton5", "QRSubDetail"},
                           {ToolButton6, "ToolButton6", "QRLabel"},
                           {ToolButton7, "ToolButton7", "QRDBText"},
                           {ToolButton8, "ToolButton8", "QRDBRichText"},
                           {ToolButton10, "ToolButton10", "QRDBImage"},
                           {ToolButton11, "ToolButton11", "QRExpression"},
                           {ToolButton9, "ToolButton9", "QRShape"}}) {
    P.Button = AddButton(ToolBar2, P.Name, Image++, P.Hint);
    P.Button->SetStyle(tbsCheck);
    P.Button->SetGrouped(true);
    P.Button->SetAllowAllUp(true);
    P.Button->SetShowHint(true);
  }
  // With image -1 the separator shows no picture.
  ToolButton12 = AddButton(ToolBar2, "ToolButton12", -1, nullptr);
  ToolButton12->SetStyle(tbsSeparator);
  ToolButton12->SetWidth(8);
  ToolButton13 = AddButton(ToolBar2, "ToolButton13", 11, nullptr);
  ToolButton13->SetOnClick(TNotifyEvent(this, &TombfrmMainU::ToolButton13Click));

  pnlMain = new TPanel(this);
  pnlMain->SetName("pnlMain");
  pnlMain->SetParent(this);
  pnlMain->SetAlign(alClient);
  pnlMain->SetBevelInner(bvRaised);
  pnlMain->SetBevelOuter(bvLowered);
  pnlMain->SetParentColor(true);
  pnlMain->SetCaption("");

  QContainer = new TScrollBox(this);
  QContainer->SetName("QContainer");
  QContainer->SetParent(pnlMain);
  QContainer->SetAlign(alClient);
  QContainer->SetBorderStyle(TBorderStyle(bsNone));

  Logo = new TImage(this);
  Logo->SetName("Logo");
  Logo->SetParent(QContainer);
  Logo->SetBounds(542, 309, 90, 40);
  Logo->SetAutoSize(true);
  Logo->SetTransparent(true);
  Logo->SetAnchors({});
  SetPictureImage(Logo->Picture(), OmbImage("logo"));

  StatusBar1 = new TStatusBar(this);
  StatusBar1->SetName("StatusBar1");
  StatusBar1->SetParent(this);
  StatusBar1->SetSimplePanel(true);
  StatusBar1->SetParentColor(true);

  dlgLoad = new TOpenDialog(this);
  dlgLoad->SetName("dlgLoad");
  dlgLoad->SetTitle("Cargar report de disco");
  dlgLoad->SetFilter("Tolm Reports|*.rpt");
  dlgLoad->SetOptions({ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  dlgSave = new TSaveDialog(this);
  dlgSave->SetName("dlgSave");
  dlgSave->SetTitle("Grabar report a disco");
  dlgSave->SetFilter("Tolm Reports|*.rpt");
  dlgSave->SetOptions({ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofPathMustExist, ofEnableSizing});

  TimerWarning = new TTimer(this);
  TimerWarning->SetName("TimerWarning");
  TimerWarning->SetInterval(500);
  TimerWarning->SetOnTimer(TNotifyEvent(this, &TombfrmMainU::TimerWarningTimer));
  // This places the aligned control bar, panel and status bar before the window is first shown.
  Realign();
}

// ---------------------------------------------------------------------------
// Start-up and shut-down
// ---------------------------------------------------------------------------

void TombfrmMainU::FormCreate(TObject*) {
  // Both file dialogs open in the program's own folder at first.
  FAppDir = ExtractFilePath(ParamStr(0));
  SetCaption("Ombrel v1.02");
  dlgLoad->SetInitialDir(FAppDir);
  dlgSave->SetInitialDir(FAppDir);
  SetColor(WindowColor);
  FLastFileName.clear();
  SetSelectedControl(nullptr);
  // All four key flags start up, so no mode is active until Ctrl or Shift is seen by the hook.
  FCtrlDown = FShiftDown = FMoveMode = FSizeMode = false;
  // The palette is disabled until a report exists, and CreateReport enables it.
  AllButtonsState(ToolBar2, false);

  FLinkLabel = new TLabel(this);
  FLinkLabel->SetParent(QContainer);
  FLinkLabel->SetAutoSize(true);
  FLinkLabel->SetCaption(OmbrelWebAddress);
  FLinkLabel->SetAnchors({});
  // The label is placed against the form's width and the scroll box's height, near the
  // bottom-right corner of the design area.
  FLinkLabel->SetLeft(Width() - FLinkLabel->Width() - 5);
  FLinkLabel->SetTop(QContainer->Height() - FLinkLabel->Height() - 2);
  FLinkLabel->Font()->SetColor(clNavy);
  FLinkLabel->Font()->SetStyle({fsUnderline});
  FLinkLabel->SetTransparent(true);
  FLinkLabel->SetCursor(crHandPoint);
  FLinkLabel->SetOnClick(TNotifyEvent(this, &TombfrmMainU::OpenUrlClick));

  // The logo sits above the label, pulled left by an eighth of the label's width. For example,
  // with a form width of 800, a logo width of 90 and a label width of 160, Left is 800 - 90 - 20 =
  // 690.
  Logo->SetLeft(Width() - Logo->Width() - FLinkLabel->Width() / 8);
  Logo->SetTop(QContainer->Height() - Logo->Height() - FLinkLabel->Height());

  FInitialFileName.clear();
  ToolButton1->SetHint(OmbText(TOmbText::TOOLBUTTON1_HINT));
  ToolButton2->SetHint(OmbText(TOmbText::TOOLBUTTON2_HINT));
  ToolButton3->SetHint(OmbText(TOmbText::TOOLBUTTON3_HINT));
  ToolButton13->SetHint(OmbText(TOmbText::TOOLBUTTON13_HINT));

  // Last: a creation that fails before here leaves the host's hook alone.
  FPrevOnMessage = Application->OnMessage();
  // The previous handler is kept so it can be put back when the window goes.
  Application->SetOnMessage(TMessageEvent(this, &TombfrmMainU::CaptureWindowMessages));
  FHookInstalled = true;
}

void TombfrmMainU::FormDestroy(TObject*) {
  if (FHookInstalled) {
    Application->SetOnMessage(FPrevOnMessage);
    FHookInstalled = false;
  }
  // The timer is stopped so it cannot tick into a window that is being torn down.
  if (TimerWarning->Enabled()) TimerWarning->SetEnabled(false);
  // The inspector is closed and freed before the report, while it can still read the report it
  // lists.
  if (ombfrmObjectViewU) {
    if (ombfrmObjectViewU->Showing()) ombfrmObjectViewU->Close();
    ombfrmObjectViewU->Free();  // clears ombfrmObjectViewU
  }
  if (FReport) FReport->Free();  // clears FReport through its removal notice
}

// FReport is a component reference, so assigning it subscribes to the report's removal notice.
void TombfrmMainU::SetReport(TKorQuickRep* Value) { FReport.Set(Value); }

void TombfrmMainU::SetSelectedControl(TControl* Value) { FSelectedControl.Set(Value); }

// ---------------------------------------------------------------------------
// Keys
// ---------------------------------------------------------------------------

void TombfrmMainU::CaptureWindowMessages(TMsg& Msg, bool& Handled) {
  // Messages for other windows, such as the inspector or message boxes, pass through untouched.
  if (!Active()) return;
  if (Msg.message == WM_KEYDOWN) {
    if (Msg.wParam == VK_CONTROL) FCtrlDown = true;
    if (Msg.wParam == VK_SHIFT) FShiftDown = true;
    // The arrows belong to the design while the window is active, with or
    // without modifiers: no control of the window scrolls or moves by them.
    Handled = Msg.wParam == VK_LEFT || Msg.wParam == VK_UP || Msg.wParam == VK_RIGHT || Msg.wParam == VK_DOWN;
    // The mode used here comes from the flags computed at the end of an earlier message. Ctrl
    // pressed first sets FMoveMode, and a later arrow then moves the control.
    if (FMoveMode || FSizeMode) ProcessDesignKeys(static_cast<WORD>(Msg.wParam & 0xFFFF));
  }
  if (Msg.message == WM_KEYUP) {
    if (Msg.wParam == VK_CONTROL) FCtrlDown = false;
    if (Msg.wParam == VK_SHIFT) FShiftDown = false;
  }
  // Pressing both modifiers together gives neither mode: Ctrl plus Shift plus an arrow does
  // nothing.
  FMoveMode = FCtrlDown && !FShiftDown;
  FSizeMode = FShiftDown && !FCtrlDown;
}

void TombfrmMainU::ProcessDesignKeys(WORD Key) {
  TControl* C = FSelectedControl;
  // The report itself is never moved or sized by the arrows.
  if (!C || C == FReport) return;
  // A pixel per key press. For example, Ctrl plus Up on a control at Top 40 leaves it at 39.
  if (FMoveMode) {
    switch (Key) {
      case VK_UP: C->SetTop(C->Top() - 1); break;
      case VK_DOWN: C->SetTop(C->Top() + 1); break;
      case VK_LEFT: C->SetLeft(C->Left() - 1); break;
      case VK_RIGHT: C->SetLeft(C->Left() + 1); break;
      default: break;
    }
  }
  if (FSizeMode) {
    // Never below a pixel; the left and top edges stay where they are.
    switch (Key) {
      case VK_UP:
        if (C->Height() > 1) C->SetHeight(C->Height() - 1);
        break;
      case VK_DOWN: C->SetHeight(C->Height() + 1); break;
      case VK_LEFT:
        if (C->Width() > 1) C->SetWidth(C->Width() - 1);
        break;
      case VK_RIGHT: C->SetWidth(C->Width() + 1); break;
      default: break;
    }
  }
}

void TombfrmMainU::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Only Delete is handled here; other keys reach the focused control as usual.
  if (Key != VK_DELETE) return;
  // Consumed even with nothing to delete: the focused control never gets it.
  Key = 0;
  if (!FReport) return;
  TWinControl* Victim = nullptr;
  // This takes the first focused windowed component the report owns. Non-windowed controls can't
  // hold focus and are never deleted this way.
  for (int I = 0; I < FReport->ComponentCount() && !Victim; ++I)
    if (auto* W = dynamic_cast<TWinControl*>(FReport->Components(I)); W && W->Focused()) Victim = W;
  if (!Victim) return;
  TombfrmObjectViewU* Inspector = ombfrmObjectViewU;
  std::string Shown;
  // The inspector's current entry is saved by name before the free, because the free can remove
  // that entry's component.
  if (Inspector && Inspector->cbComponents->ItemIndex() >= 0)
    Shown = Inspector->cbComponents->Items()->Strings(Inspector->cbComponents->ItemIndex());
  // Freeing a band frees the controls on it; their removal notices clear
  // SelectedControl if it was one of them.
  Victim->Free();
  if (!Inspector) return;
  // The list is made again from the report, so the entries of the controls
  // that went with a band go too.
  ListReportComponents();
  TComboBox* Box = Inspector->cbComponents;
  // If the shown entry was the deleted band or a control on it, IndexOf gives -1. The inspector
  // then closes and the selection is cleared.
  Box->SetItemIndex(Shown.empty() ? -1 : Box->Items()->IndexOf(Shown));
  if (Box->ItemIndex() == -1)
    Inspector->ComponentClick(nullptr);
  else if (Shown == FReport->Name())
    Inspector->ComponentClick(FReport);
  else
    Inspector->ComponentClick(FReport->FindComponent(Shown));
}

void TombfrmMainU::FormCanResize(TObject*, int& NewWidth, int& NewHeight, bool& Resize) {
  // Any shrink in either dimension refuses the whole resize. Growing by 10 in width while losing 1
  // in height is rejected.
  if (NewWidth < Width() || NewHeight < Height()) Resize = false;
}

// ---------------------------------------------------------------------------
// Tool bars and status bar
// ---------------------------------------------------------------------------

bool TombfrmMainU::ButtonBarPressed(int& Index) const {
  // This scans the whole tool bar in its order, so the index is a position and not a button
  // number. ToolButton6 gives 3, and ToolButton9 gives 8.
  for (int I = 0; I < ToolBar2->ButtonCount(); ++I)
    if (ToolBar2->Buttons(I)->Down()) {
      Index = I + 1;
      return true;
    }
  return false;
}

void TombfrmMainU::AllButtonsUp(TToolBar* ToolBar) {
  for (int I = 0; I < ToolBar->ButtonCount(); ++I) ToolBar->Buttons(I)->SetDown(false);
}

void TombfrmMainU::AllButtonsState(TToolBar* ToolBar, bool Enabled) {
  for (int I = 0; I < ToolBar->ButtonCount(); ++I) ToolBar->Buttons(I)->SetEnabled(Enabled);
}

void TombfrmMainU::DrawReportName() { StatusBar1->SetSimpleText(FReportName); }

void TombfrmMainU::TimerWarningTimer(TObject*) {
  TimerWarning->SetEnabled(false);
  // The timer is disabled before loading, so message boxes shown by the load cannot let it fire a
  // second time.
  if (!FInitialFileName.empty()) LoadReportFromFile(FInitialFileName);
}

void TombfrmMainU::OpenUrlClick(TObject* Sender) {
  // The address is read from the sender's published Caption, so the handler works for any control
  // with one and does nothing for others.
  if (!Sender || !IsPublishedProp(Sender, "Caption")) return;
  std::string Address = VarToStr(GetPropValue(Sender, "Caption", true));
  ShellExecute(Handle(), "open", Address, "", "", SW_SHOWDEFAULT);
}

void TombfrmMainU::ToolButton1Click(TObject*) {
  CreateReport(true);
  // This is cleared even when the user declines the new report, so a later Save goes through the
  // dialog instead of writing back to the host's file.
  FInitialFileName.clear();
}

void TombfrmMainU::ToolButton2Click(TObject*) {
  if (!FReport) return;
  // The dialog opens on the last name saved or loaded.
  dlgSave->SetFileName(FLastFileName);
  std::string Target = FInitialFileName;
  if (Target.empty()) {
    if (!dlgSave->Execute()) return;
    Target = dlgSave->FileName();
    // Only a name chosen in the dialog gets the extension; the host's file
    // is written under the name the host gave.
    if (Target.size() < 4 || Target.compare(Target.size() - 4, 4, ".rpt") != 0) Target += ".rpt";
  } else if (Application->MessageBox(OmbText(TOmbText::SAVE_REPORT_WARNING), OmbText(TOmbText::CONFIRMATION_TITLE),
                                     MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // Written whole or not at all: a failed save leaves the old file as it was.
  WriteFileBytes(Target, ReportToText());
  Application->MessageBox(OmbText(TOmbText::SAVE_REPORT_SUCESS), OmbText(TOmbText::INFORMATION_TITLE),
                          MB_ICONINFORMATION);
  // Later saves through the dialog propose this name.
  FLastFileName = Target;
  FReportName = Target;
  DrawReportName();
}

void TombfrmMainU::ToolButton3Click(TObject*) {
  if (!dlgLoad->Execute()) return;
  struct TClear {
    std::string& Name;
    // The destructor runs on return and during unwinding, so the host's file name is dropped even
    // if the load throws.
    ~TClear() { Name.clear(); }
  } ClearAfter{FInitialFileName};
  LoadReportFromFile(dlgLoad->FileName());
}

void TombfrmMainU::ToolButton13Click(TObject*) {
  // Without a report, preview does nothing.
  if (FReport) FReport->Preview();
}

// ---------------------------------------------------------------------------
// The report
// ---------------------------------------------------------------------------

bool TombfrmMainU::CreateReport(bool Confirm) {
  if (FReport) {
    if (Confirm && Application->MessageBox(OmbText(TOmbText::NEW_REPORT_CONFIRMATION),
                                           OmbText(TOmbText::CONFIRMATION_TITLE), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
    // The old inspector goes first; freeing it clears the global through its destructor, and
    // CreateForm below makes a fresh one.
    if (ombfrmObjectViewU) ombfrmObjectViewU->Free();
    FReport->Free();
    // The last file name is forgotten only when a report is actually replaced.
    FLastFileName.clear();
  }
  auto* R = new TKorQuickRep(this);
  R->SetName("QuickReport");
  SetReport(R);
  FReportName = OmbText(TOmbText::NEW_REPORT_NAME);
  DrawReportName();
  // The report is recorded through SetReport before it is parented, so the reference exists before
  // the report shows.
  R->SetParent(QContainer);
  AllButtonsState(ToolBar2, true);
  ToolButton2->SetEnabled(true);
  SetSelectedControl(nullptr);
  // The inspector is made per report and starts with a list holding only the report's name.
  Application->CreateForm<TombfrmObjectViewU>(ombfrmObjectViewU);
  ombfrmObjectViewU->Show();
  // The report is given the inspector's window handle.
  R->SetInspectorHandle(static_cast<int32_t>(ombfrmObjectViewU->Handle()));
  ombfrmObjectViewU->cbComponents->Items()->Add(R->Name());
  return true;
}

// Without a report, this yields an empty string.
std::string TombfrmMainU::ReportToText() const { return FReport ? ::ReportToText(FReport) : std::string(); }

void TombfrmMainU::TextToReport(const std::string& Text) {
  // Loading requires an existing report, which CreateReport makes first.
  if (!FReport) throw EInvalidOperation("No hay report en el editor");
  ReadReportText(Text, FReport);
}

void TombfrmMainU::LoadReportFromFile(const std::string& FileName) {
  if (!FileExists(FileName)) {
    Application->MessageBox(OmbText(TOmbText::FILE_NOT_FOUND), OmbText(TOmbText::ERROR_TITLE),
                            MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  std::string Text = ReadFileBytes(FileName);
  // Read first: a file that does not read is reported before the current
  // report is given up (or the user asked about it).
  {
    // The trial report has no owner and is freed by Trial at scope end. A read that throws leaves
    // this scope before CreateReport runs, so nothing has changed.
    TObjectPtr<TKorQuickRep> Trial(new TKorQuickRep(nullptr));
    ReadReportText(Text, Trial.get());
  }
  FLastFileName = dlgLoad->FileName();
  // If the user declines to discard the current report, the loaded text is dropped.
  if (!CreateReport(true)) return;
  TextToReport(Text);
  FReportName = FileName;
  DrawReportName();
  // The list and handles are refreshed after the read, because the read creates the components
  // they cover.
  ListReportComponents();
  GiveInspectorHandle();
}

void TombfrmMainU::ListReportComponents() {
  if (!ombfrmObjectViewU || !FReport) return;
  TStrings* Items = ombfrmObjectViewU->cbComponents->Items();
  Items->Clear();
  // The report's own name is always item 0, followed by its components in ownership order.
  Items->Add(FReport->Name());
  for (int I = 0; I < FReport->ComponentCount(); ++I) Items->Add(FReport->Components(I)->Name());
}

void TombfrmMainU::GiveInspectorHandle() {
  if (!ombfrmObjectViewU || !FReport) return;
  auto H = static_cast<int32_t>(ombfrmObjectViewU->Handle());
  FReport->SetInspectorHandle(H);
  std::string Prop = OmbText(TOmbText::INSPECTOR_HANDLE_PROP_NAME);
  for (int I = 0; I < FReport->ComponentCount(); ++I)
    if (PPropInfo P = GetPropInfo(FReport->Components(I), Prop)) SetOrdProp(FReport->Components(I), P, H);
}
