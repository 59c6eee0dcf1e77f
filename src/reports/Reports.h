// Reports: the report, a windowed control that shows its page and owns the
// bands and printables designed on it.
#pragma once

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "data/DB.h"
#include "reports/ReportTypes.h"

#include <vector>

class TQRCustomBand;
class TQRPrintable;
class TCustomQuickRep;

OMB_EVENT(TQRReportBeforePrintEvent, TCustomQuickRep*, bool& /*PrintReport*/)
OMB_EVENT(TQRNotifyOperationEvent, TCustomQuickRep*)
OMB_EVENT(TQROnNeedDataEvent, TObject*, bool& /*MoreData*/)

// Which kinds of bands a report has; shown, never stored.
class TQuickRepBands : public TPersistent {
  OMB_CLASS(TQuickRepBands, TPersistent)
public:
  explicit TQuickRepBands(TCustomQuickRep* Report = nullptr) : FReport(Report) {}
  bool HasTitle() const { return Has(rbTitle); }
  bool HasPageHeader() const { return Has(rbPageHeader); }
  bool HasColumnHeader() const { return Has(rbColumnHeader); }
  bool HasDetail() const { return Has(rbDetail); }
  bool HasPageFooter() const { return Has(rbPageFooter); }
  bool HasSummary() const { return Has(rbSummary); }

private:
  bool Has(TQRBandType Type) const;
  TCustomQuickRep* FReport;
};

class TCustomQuickRep : public TCustomControl {
  OMB_CLASS(TCustomQuickRep, TCustomControl)
public:
  explicit TCustomQuickRep(TComponent* AOwner);
  ~TCustomQuickRep() override;

  TQRPage* Page() const { return FPage; }
  void SetPage(TQRPage* Value) { FPage->Assign(Value); }
  TQRFrame* Frame() const { return FFrame; }
  void SetFrame(TQRFrame* Value) { FFrame->Assign(Value); }
  TQRPrinterSettings* PrinterSettings() const { return FPrinterSettings; }
  void SetPrinterSettings(TQRPrinterSettings* Value) { FPrinterSettings->Assign(Value); }
  TQRFunctions* Functions() const { return FFunctions; }
  void SetFunctions(TQRFunctions* Value) { FFunctions->Assign(Value); }
  TQuickRepBands* Bands() const { return FBands; }
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value) { FDataSet.Set(Value); }

  OMB_FIELD(TQROptions, Options, (TQROptions{TQROption::FirstPageHeader, TQROption::LastPageFooter}))
  OMB_FIELD(bool, PrintIfEmpty, true)
  OMB_FIELD_CHANGED(std::string, ReportTitle, "", Invalidate())
  OMB_FIELD(bool, ShowProgress, true)
  OMB_FIELD(bool, SnapToGrid, true)
  OMB_FIELD(bool, ShowingPreview, false)
  OMB_FIELD(TFormStyle, PrevFormStyle, fsNormal)
  OMB_FIELD(TWindowState, PreviewInitialState, wsNormal)
  OMB_FIELD(int, PreviewWidth, 500)
  OMB_FIELD(int, PreviewHeight, 500)
  OMB_FIELD(bool, PrevShowThumbs, true)
  OMB_FIELD(bool, PrevShowSearch, true)
  OMB_FIELD(TQRZoomState, PrevInitialZoom, qrZoomToFit)
  OMB_FIELD(TQRSaveType, PreviewDefaultSaveType, stQRP)
  OMB_FIELD(int, PreviewLeft, 0)
  OMB_FIELD(int, PreviewTop, 0)
  OMB_FIELD(TNotifyEvent, AfterPrint, nullptr)
  OMB_FIELD(TNotifyEvent, AfterPreview, nullptr)
  OMB_FIELD(TQRReportBeforePrintEvent, BeforePrint, nullptr)
  OMB_FIELD(TQRNotifyOperationEvent, OnEndPage, nullptr)
  OMB_FIELD(TQROnNeedDataEvent, OnNeedData, nullptr)
  OMB_FIELD(TNotifyEvent, OnPreview, nullptr)
  OMB_FIELD(TQRNotifyOperationEvent, OnStartPage, nullptr)

public:
  // The unit in which page dimensions are shown and edited.
  TQRUnit Units() const { return FPage->Units(); }
  void SetUnits(TQRUnit Value) { FPage->SetUnits(Value); }
  // Percent; pixels of the page, bands and printables follow it.
  int Zoom() const { return FZoom; }
  void SetZoom(int Value);

  // The bands placed on the report, in the order they are laid out.
  std::vector<TQRCustomBand*> BandList() const;
  // Stacks the bands from the top margin down, at the left margin, as wide
  // as the page between the margins (a column for column-wise bands).
  void ArrangeBands();
  // The page's size and margins in pixels at the current zoom.
  int PageWidthPixels() const;
  int PageLengthPixels() const;
  TRect PrintableRect() const;

  // Shows the report in a preview window, through the report runner.
  virtual void Preview();
  // Prints the report on the system's printer, through the report runner.
  virtual void Print();

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;

  // Sets the pixel size from the page (kept while a stream is read, so
  // that stored sizes come back as they were).
  void PageChanged();
  // Pixels of every band and printable from their sizes in millimetres.
  void ZoomChanged();

protected:
  void Paint() override;
  void SetWidthProp(int Value);
  void SetHeightProp(int Value);

private:
  TQRPage* FPage;
  TQRFrame* FFrame;
  TQRPrinterSettings* FPrinterSettings;
  TQRFunctions* FFunctions;
  TQuickRepBands* FBands;
  TComponentRef<TDataSet> FDataSet{this, "DataSet"};
  int FZoom = 100;
  bool FSizeRead = false;  // Width/Height came from the stream
};

// The report as designed: publishes the properties report files store.
class TQuickRep : public TCustomQuickRep {
  OMB_CLASS(TQuickRep, TCustomQuickRep)
public:
  explicit TQuickRep(TComponent* AOwner) : TCustomQuickRep(AOwner) {}
};

// What runs reports: the report engine installs one at start-up, and the
// report library calls into it for Preview, Print and the printing of each
// control. Without one, Preview and Print raise EInvalidOperation.
class TQRReportRunner {
public:
  virtual ~TQRReportRunner() = default;
  virtual void Preview(TCustomQuickRep* Report) = 0;
  virtual void Print(TCustomQuickRep* Report) = 0;
  // Prints Control at the offsets of its band, when its report is running;
  // does nothing otherwise.
  virtual void PrintControl(TQRPrintable* Control, int OfsX, int OfsY) = 0;
};
// The runner in use; nil removes it. The caller keeps it alive.
void SetReportRunner(TQRReportRunner* Runner);
TQRReportRunner* ReportRunner();

// The report a control belongs to: its parent chain's report, or nil.
TCustomQuickRep* FindParentReport(const TControl* Control);
// The report's zoom in percent; 100 without a report.
inline int ReportZoom(const TCustomQuickRep* Report) { return Report ? Report->Zoom() : 100; }

// Registers the report library's classes with the class registry.
void RegisterReportClasses();

// Starts the report library and the layers below it (InitControlsLayer,
// InitDataLayer): registers the report, band, printable and filter classes.
void InitReportsLayer();
