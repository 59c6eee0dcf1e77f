// ombMainU: the report editor's main window. It holds the report under
// design in a scroll box, offers a file tool bar (new, save, load), a
// palette of the eight component classes with a preview button, and a
// status bar with the report's name; and it routes the keyboard: while it
// is the active window Ctrl plus an arrow moves the selected control by a
// pixel, Shift plus an arrow resizes it, and Delete removes the focused
// component of the report.
//
// TKorOmbrelDialog::RunEditor creates it into ombfrmMainU, shows it
// modally and frees it. For the life of the window it is the application's
// message hook (the host's own hook is suspended meanwhile).
#pragma once

#include "controls/ComCtrls.h"
#include "controls/Dialogs.h"
#include "controls/ExtCtrls.h"
#include "controls/Forms.h"
#include "controls/ImgList.h"
#include "controls/StdCtrls.h"

class TKorQuickRep;

// The address the window's link label shows and opens.
inline constexpr const char* OmbrelWebAddress = "https://ombrel.example.org";

class TombfrmMainU : public TForm {
  OMB_CLASS(TombfrmMainU, TForm)
public:
  explicit TombfrmMainU(TComponent* AOwner);
  ~TombfrmMainU() override;

  // The window's controls, as laid out at design time.
  TControlBar* ControlBar1;
  TToolBar* ToolBar1;
  TToolButton* ToolButton1;  // new
  TToolButton* ToolButton2;  // save
  TToolButton* ToolButton3;  // load
  // The palette, in tool bar order: band, sub-detail, label, data text,
  // data rich text, data image, expression, shape; a separator; preview.
  TToolBar* ToolBar2;
  TToolButton* ToolButton4;
  TToolButton* ToolButton5;
  TToolButton* ToolButton6;
  TToolButton* ToolButton7;
  TToolButton* ToolButton8;
  TToolButton* ToolButton10;
  TToolButton* ToolButton11;
  TToolButton* ToolButton9;
  TToolButton* ToolButton12;
  TToolButton* ToolButton13;
  TPanel* pnlMain;
  TScrollBox* QContainer;  // the report's parent
  TImage* Logo;
  TStatusBar* StatusBar1;
  TOpenDialog* dlgLoad;
  TSaveDialog* dlgSave;
  TImageList* imglst;
  TTimer* TimerWarning;

  // The report under design; nil until the first New or Load. Freed with
  // the window; a report freed elsewhere leaves nil here.
  TKorQuickRep* Report() const { return FReport; }
  void SetReport(TKorQuickRep* Value);
  // The control the arrow keys act on. Cleared when that control is freed
  // (deleting a band frees the controls on it).
  TControl* SelectedControl() const { return FSelectedControl; }
  void SetSelectedControl(TControl* Value);
  // The report file the host asked to edit: the start timer loads it and
  // Save writes back to it. Cleared by New and Load.
  const std::string& InitialFileName() const { return FInitialFileName; }
  void SetInitialFileName(const std::string& Value) { FInitialFileName = Value; }
  // The link label made at creation (it has no name).
  TLabel* LinkLabel() const { return FLinkLabel; }

  // Start-up and shut-down.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  // The application's message hook while the window exists.
  void CaptureWindowMessages(TMsg& Msg, bool& Handled);
  // Moves or resizes SelectedControl by a pixel for one arrow key.
  void ProcessDesignKeys(WORD Key);
  // Delete removes the focused component of the report.
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  // The window may grow, never shrink.
  void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
  // Whether a palette button is down; Index gets its 1-based position.
  bool ButtonBarPressed(int& Index) const;
  void AllButtonsUp(TToolBar* ToolBar);
  void AllButtonsState(TToolBar* ToolBar, bool Enabled);
  void DrawReportName();
  // Fires once, half a second after creation: loads InitialFileName.
  void TimerWarningTimer(TObject* Sender);
  void OpenUrlClick(TObject* Sender);

  // The tool bar buttons: new, save, load, preview.
  void ToolButton1Click(TObject* Sender);
  void ToolButton2Click(TObject* Sender);
  void ToolButton3Click(TObject* Sender);
  void ToolButton13Click(TObject* Sender);

  // Discards the report (asking first when Confirm) and makes an empty one
  // with a fresh inspector; false when the user declined.
  bool CreateReport(bool Confirm);
  // The report as component text, and component text read into it.
  std::string ReportToText() const;
  void TextToReport(const std::string& Text);
  // Loads a report file into a new report; a missing file is reported in a
  // message box. A file that does not read is reported before anything
  // changes.
  void LoadReportFromFile(const std::string& FileName);

private:
  void CreateLayout();
  TToolButton* AddButton(TToolBar* Bar, const char* Name, int Image, const char* Hint);
  // The inspector's drop-down lists the report and every component it owns.
  void ListReportComponents();
  // The report and its components get the inspector's window handle.
  void GiveInspectorHandle();

  TMessageEvent FPrevOnMessage;
  bool FHookInstalled = false;
  std::string FAppDir;
  std::string FLastFileName;
  bool FCtrlDown = false;
  bool FShiftDown = false;
  bool FMoveMode = false;
  bool FSizeMode = false;
  std::string FReportName;
  TComponentRef<TKorQuickRep> FReport{this, "Report"};
  TComponentRef<TControl> FSelectedControl{this, "SelectedControl"};
  std::string FInitialFileName;
  TLabel* FLinkLabel = nullptr;
};

// The editor window while it exists.
extern TombfrmMainU* ombfrmMainU;
