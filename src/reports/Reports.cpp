/*
 * Registers the report control's properties for streaming and implements the report: a white
 * control sized from its page at the current zoom, which stacks its bands from the top margin down
 * and draws margin and column guides behind them. The Width and Height setters note when a stream
 * supplied a size, so PageChanged keeps that size while reading, and Loaded clears the note. A
 * zoom change resizes the report and every band and printable it owns before the bands are
 * restacked. Preview and Print both go through one global runner installed with SetReportRunner.
 */
#include "reports/Reports.h"

#include "data/SqlDataSets.h"
#include "reports/Bands.h"
#include "reports/ExportFilters.h"
#include "reports/Pictures.h"
#include "reports/Printables.h"
#include "reports/ReportPainting.h"

#include <algorithm>

OMB_IMPLEMENT_CLASS(TCustomQuickRep) {
  using T = TCustomQuickRep;
  // Re-declared at their places to learn which sizes a stream gave.
  C.Prop("Width", &T::Width, &T::SetWidthProp);
  C.Prop("Height", &T::Height, &T::SetHeightProp);
  C.Declare("Frame", &T::Frame, &T::SetFrame);
  C.Declare("AfterPrint", &T::AfterPrint, &T::SetAfterPrint);
  C.Declare("AfterPreview", &T::AfterPreview, &T::SetAfterPreview);
  C.Declare("ShowingPreview", &T::ShowingPreview, &T::SetShowingPreview).Default(false);
  C.Declare("BeforePrint", &T::BeforePrint, &T::SetBeforePrint);
  C.Declare("DataSet", &T::DataSet, &T::SetDataSet);
  C.Declare("Functions", &T::Functions, &T::SetFunctions);
  C.Declare("OnEndPage", &T::OnEndPage, &T::SetOnEndPage);
  C.Declare("OnNeedData", &T::OnNeedData, &T::SetOnNeedData);
  C.Declare("OnPreview", &T::OnPreview, &T::SetOnPreview);
  C.Declare("OnStartPage", &T::OnStartPage, &T::SetOnStartPage);
  C.Declare("Options", &T::Options, &T::SetOptions);
  C.Declare("Page", &T::Page, &T::SetPage);
  C.Declare("PrinterSettings", &T::PrinterSettings, &T::SetPrinterSettings);
  C.Declare("PrintIfEmpty", &T::PrintIfEmpty, &T::SetPrintIfEmpty);
  C.Declare("ReportTitle", &T::ReportTitle, &T::SetReportTitle);
  C.Declare("ShowProgress", &T::ShowProgress, &T::SetShowProgress).Default(true);
  C.Declare("SnapToGrid", &T::SnapToGrid, &T::SetSnapToGrid);
  C.Declare("Units", &T::Units, &T::SetUnits);
  C.Declare("Zoom", &T::Zoom, &T::SetZoom);
  C.Declare("PrevFormStyle", &T::PrevFormStyle, &T::SetPrevFormStyle).Default(fsNormal);
  C.Declare("PreviewInitialState", &T::PreviewInitialState, &T::SetPreviewInitialState).Default(wsNormal);
  C.Declare("PreviewWidth", &T::PreviewWidth, &T::SetPreviewWidth).Default(500);
  C.Declare("PreviewHeight", &T::PreviewHeight, &T::SetPreviewHeight).Default(500);
  C.Declare("PrevShowThumbs", &T::PrevShowThumbs, &T::SetPrevShowThumbs).Default(true);
  C.Declare("PrevShowSearch", &T::PrevShowSearch, &T::SetPrevShowSearch).Default(true);
  C.Declare("PrevInitialZoom", &T::PrevInitialZoom, &T::SetPrevInitialZoom).Default(qrZoomToFit);
  C.Declare("PreviewDefaultSaveType", &T::PreviewDefaultSaveType, &T::SetPreviewDefaultSaveType).Default(stQRP);
  C.Declare("PreviewLeft", &T::PreviewLeft, &T::SetPreviewLeft).Default(0);
  C.Declare("PreviewTop", &T::PreviewTop, &T::SetPreviewTop).Default(0);
  // Bands has no setter and is not stored, so report files never carry it; its values are read
  // from the bands that are on the report.
  C.Declare("Bands", &T::Bands).Stored(false);
}

OMB_IMPLEMENT_CLASS(TQuickRep) {
  // The order report files store them in.
  C.Publish({"Frame",
             "AfterPrint",
             "AfterPreview",
             "ShowingPreview",
             "BeforePrint",
             "DataSet",
             "Font",
             "Functions",
             "OnEndPage",
             "OnNeedData",
             "OnPreview",
             "OnStartPage",
             "Options",
             "Page",
             "PrinterSettings",
             "PrintIfEmpty",
             "ReportTitle",
             "ShowProgress",
             "SnapToGrid",
             "Units",
             "Zoom",
             "PrevFormStyle",
             "PreviewInitialState",
             "PreviewWidth",
             "PreviewHeight",
             "PrevShowThumbs",
             "PrevShowSearch",
             "PrevInitialZoom",
             "PreviewDefaultSaveType",
             "PreviewLeft",
             "PreviewTop",
             "Bands"});
  // The report's font is always stored: it is no one's child.
  C.Publish("Font").Stored(true);
}

// The report owns the page, frame, printer settings, functions and bands objects and frees all
// five in its destructor; the bands object gets this report so its Has queries can call BandList.
TCustomQuickRep::TCustomQuickRep(TComponent* AOwner)
    : TCustomControl(AOwner),
      FPage(new TQRPage),
      FFrame(new TQRFrame),
      FPrinterSettings(new TQRPrinterSettings),
      FFunctions(new TQRFunctions),
      FBands(new TQuickRepBands(this)) {
  // Lets controls such as bands be placed on the report.
  FControlStyle.Include(csAcceptsControls);
  SetParentFont(false);
  SetParentColor(false);
  SetColor(clWhite);
  Font()->SetName("Arial");
  Font()->SetHeight(-13);
  Font()->SetColor(clWindowText);
  // A frame change only repaints, while a page change goes through PageChanged, which also resizes
  // the report and restacks its bands.
  FFrame->SetOnChange([this](TObject*) { Invalidate(); });
  FPage->SetOnChange([this](TObject*) { PageChanged(); });
  // Gives the new report its page's pixel size at the starting zoom of 100.
  PageChanged();
}

// FDataSet is only a component reference, so it is not freed here.
TCustomQuickRep::~TCustomQuickRep() {
  FPage->Free();
  FFrame->Free();
  FPrinterSettings->Free();
  FFunctions->Free();
  FBands->Free();
}

// Streaming setter: FSizeRead is set only while a stream is read, so that a page change later in
// the same read leaves this size in place.
void TCustomQuickRep::SetWidthProp(int Value) {
  if (ComponentState().Contains(csReading)) FSizeRead = true;
  SetWidth(Value);
}

void TCustomQuickRep::SetHeightProp(int Value) {
  if (ComponentState().Contains(csReading)) FSizeRead = true;
  SetHeight(Value);
}

int TCustomQuickRep::PageWidthPixels() const { return TenthsToPixels(FPage->Values(TQRPage::vWidth), FZoom); }
int TCustomQuickRep::PageLengthPixels() const { return TenthsToPixels(FPage->Values(TQRPage::vLength), FZoom); }

// Margins are converted at the current zoom and taken from the page's edges; std::max keeps the
// rectangle from turning inside out, so a left margin at 300 pixels with a right edge at 250 gives
// a rectangle of zero width.
TRect TCustomQuickRep::PrintableRect() const {
  int L = TenthsToPixels(FPage->Values(TQRPage::vLeftMargin), FZoom);
  int T = TenthsToPixels(FPage->Values(TQRPage::vTopMargin), FZoom);
  int R = PageWidthPixels() - TenthsToPixels(FPage->Values(TQRPage::vRightMargin), FZoom);
  int B = PageLengthPixels() - TenthsToPixels(FPage->Values(TQRPage::vBottomMargin), FZoom);
  return TRect(L, T, std::max(L, R), std::max(T, B));
}

// The size is kept only while reading and after the stream gave Width or Height; outside reading,
// every page change resizes the report.
void TCustomQuickRep::PageChanged() {
  // A stream's stored size stands; otherwise the page decides.
  if (!(ComponentState().Contains(csReading) && FSizeRead))
    SetBounds(Left(), Top(), PageWidthPixels(), PageLengthPixels());
  // Bands are not restacked while loading; ArrangeBands itself makes the same check.
  if (!ComponentState().Contains(csLoading)) ArrangeBands();
  Invalidate();
}

void TCustomQuickRep::SetZoom(int Value) {
  // Values outside 1 to 1000 throw before anything changes, and an unchanged value returns early
  // so nothing is resized again.
  if (Value < 1 || Value > 1000)
    throw EPropertyConvertError(Format("Zoom must be between 1 and 1000, not %d", {Value}));
  if (FZoom == Value) return;
  FZoom = Value;
  ZoomChanged();
}

void TCustomQuickRep::ZoomChanged() {
  if (ComponentState().Contains(csReading)) return;  // the stored pixels already are at this zoom
  SetBounds(Left(), Top(), PageWidthPixels(), PageLengthPixels());
  // Walks the components the report owns, not its child controls, so printables on bands reach
  // ApplySize as long as the report owns them.
  for (int I = 0; I < ComponentCount(); ++I) {
    if (auto* B = dynamic_cast<TQRCustomBand*>(Components(I))) B->ApplySize();
    if (auto* P = dynamic_cast<TQRPrintable*>(Components(I))) P->ApplySize();
  }
  // Bands are restacked after their heights have followed the zoom.
  ArrangeBands();
  Invalidate();
}

void TCustomQuickRep::Loaded() {
  inherited::Loaded();
  // Once loading ends, later page edits resize the report again.
  FSizeRead = false;
}

std::vector<TQRCustomBand*> TCustomQuickRep::BandList() const {
  std::vector<TQRCustomBand*> R;
  // Only direct child controls that are bands are listed, in control order.
  for (int I = 0; I < ControlCount(); ++I)
    if (auto* B = dynamic_cast<TQRCustomBand*>(Controls(I))) R.push_back(B);
  return R;
}

namespace {

// Where a band goes in the stack; child bands follow the band they belong to.
int BandRank(const TQRCustomBand* B) {
  // Child bands are taken apart in ArrangeBands before sorting, so rank 10 is used only for bands
  // of type rbChild that are not TQRChildBand objects, and for any type not listed.
  switch (B->BandType()) {
    case rbTitle: return 0;
    case rbPageHeader: return 1;
    case rbColumnHeader: return 2;
    case rbOverlay: return 3;
    case rbGroupHeader: return 4;
    case rbDetail: return 5;
    case rbSubDetail: return 6;
    case rbGroupFooter: return 7;
    case rbSummary: return 8;
    case rbPageFooter: return 9;
    case rbChild: return 10;
  }
  return 10;
}

}  // namespace

void TCustomQuickRep::ArrangeBands() {
  // Nothing is laid out while a stream is loading or the report is being destroyed.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  std::vector<TQRCustomBand*> Bands = BandList();
  // Stable by rank; group footers go inner first (the reverse of creation).
  std::vector<TQRCustomBand*> Main;
  // Child bands are kept out of the sort and inserted after the band they belong to.
  std::vector<TQRChildBand*> Children;
  for (TQRCustomBand* B : Bands) {
    if (auto* Ch = dynamic_cast<TQRChildBand*>(B))
      Children.push_back(Ch);
    else
      Main.push_back(B);
  }
  // A stable sort keeps bands of the same rank in control order.
  std::stable_sort(Main.begin(), Main.end(),
                   [](TQRCustomBand* A, TQRCustomBand* B) { return BandRank(A) < BandRank(B); });
  // After the sort all group footers form one run; reversing it turns footers created as F1, F2
  // into F2, F1. With no group footers both iterators are end and nothing changes.
  auto FootersBegin =
      std::find_if(Main.begin(), Main.end(), [](TQRCustomBand* B) { return B->BandType() == rbGroupFooter; });
  auto FootersEnd =
      std::find_if(FootersBegin, Main.end(), [](TQRCustomBand* B) { return B->BandType() != rbGroupFooter; });
  std::reverse(FootersBegin, FootersEnd);
  std::vector<TQRCustomBand*> Order;
  // Depth first: each band is followed by its child bands in list order, and each child by its own
  // children; the find check keeps any band from being placed twice.
  std::function<void(TQRCustomBand*)> Place = [&](TQRCustomBand* B) {
    Order.push_back(B);
    for (TQRChildBand* Ch : Children)
      if (Ch->ParentBand() == B && std::find(Order.begin(), Order.end(), Ch) == Order.end()) Place(Ch);
  };
  for (TQRCustomBand* B : Main) Place(B);
  // Child bands whose parent band is not among the main bands or their children go at the end.
  for (TQRChildBand* Ch : Children)
    if (std::find(Order.begin(), Order.end(), Ch) == Order.end()) Place(Ch);

  TRect R = PrintableRect();
  // A column count below 1 is treated as 1, which keeps the division below from dividing by zero.
  int Columns = std::max(1, FPage->Columns());
  int Space = TenthsToPixels(FPage->Values(TQRPage::vColumnSpace), FZoom);
  // For example, a printable width of 700 with 3 columns and a space of 20 gives (700 - 40) / 3 =
  // 220 pixels per column.
  int ColumnWidth = (R.Width() - (Columns - 1) * Space) / Columns;
  int Top = R.Top;
  // Each band starts where the one before it ends; column-wise bands get one column's width at the
  // left margin, all others the full printable width.
  for (TQRCustomBand* B : Order) {
    int W = B->ColumnWise() ? ColumnWidth : R.Width();
    B->SetBounds(R.Left, Top, W, B->Height());
    Top += B->Height();
  }
}

// Hands out, in creation order, the owned components that are not controls, the owned controls
// placed directly on the report or with no parent, and then controls on the report that Root owns
// but the report does not.
void TCustomQuickRep::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // What sits on the report and what has no parent at all (data sets,
  // filters), in the order it was made.
  for (int I = 0; I < ComponentCount(); ++I) {
    TComponent* C = Components(I);
    auto* Ctl = dynamic_cast<TControl*>(C);
    if (!Ctl || Ctl->Parent() == this || !Ctl->Parent()) Proc(C);
  }
  // Controls of other owners placed on the report.
  for (int I = 0; I < ControlCount(); ++I)
    if (Controls(I)->Owner() == Root && Controls(I)->Owner() != this) Proc(Controls(I));
}

void TCustomQuickRep::Paint() {
  using namespace ReportPainting;
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  C.Brush()->SetStyle(bsSolid);
  C.Brush()->SetColor(clWhite);
  C.FillRect(R);
  // The margins, as guides across the whole page: the bands cover them
  // where they lie, so they show where the page has room left.
  TRect M = PrintableRect();
  C.Pen()->SetColor(AidLineColor);
  C.Pen()->SetStyle(psDot);
  C.Pen()->SetWidth(1);
  C.Pen()->SetMode(pmCopy);
  // The margin lines run across the whole client area; the bottom and right lines sit one pixel
  // inside the printable rectangle.
  HorzLine(C, R.Left, R.Right, M.Top, 1);
  HorzLine(C, R.Left, R.Right, M.Bottom - 1, 1);
  VertLine(C, M.Left, R.Top, R.Bottom, 1);
  VertLine(C, M.Right - 1, R.Top, R.Bottom, 1);
  // The edges of the columns between the margins, as the bands of a
  // column are laid out.
  int Columns = FPage->Columns();
  // Guides are drawn only for more than one column, using the same width formula as ArrangeBands.
  if (Columns > 1) {
    int Space = TenthsToPixels(FPage->Values(TQRPage::vColumnSpace), FZoom);
    int Width = (M.Width() - (Columns - 1) * Space) / Columns;
    for (int I = 1; I < Columns; ++I) {
      // With M.Left 50, a column width of 220 and a space of 20, I = 1 gives X = 290: a line at
      // 269 ends column 1 and one at 290 starts column 2.
      int X = M.Left + I * (Width + Space);
      VertLine(C, X - Space - 1, M.Top, M.Bottom, 1);
      // With no space between columns the two lines would fall on adjacent pixels, so only the
      // first is drawn.
      if (Space > 0) VertLine(C, X, M.Top, M.Bottom, 1);
    }
  }
  // The report's frame is drawn around the printable rectangle, over the guides.
  FFrame->Paint(C, M);
}

namespace {
// Not owned here: SetReportRunner only stores the pointer.
TQRReportRunner* GRunner = nullptr;
}

void SetReportRunner(TQRReportRunner* Runner) { GRunner = Runner; }
TQRReportRunner* ReportRunner() { return GRunner; }

// Throws EInvalidOperation when no runner is installed.
void TCustomQuickRep::Preview() {
  if (!GRunner) throw EInvalidOperation("Reports cannot be previewed: no report engine is installed");
  GRunner->Preview(this);
}

void TCustomQuickRep::Print() {
  if (!GRunner) throw EInvalidOperation("Reports cannot be printed: no report engine is installed");
  GRunner->Print(this);
}

// The search starts at the control's parent, so a report passed in is not returned for itself; a
// null control gives null.
TCustomQuickRep* FindParentReport(const TControl* Control) {
  for (TWinControl* P = Control ? Control->Parent() : nullptr; P; P = P->Parent())
    if (auto* R = dynamic_cast<TCustomQuickRep*>(P)) return R;
  return nullptr;
}

// ---------------------------------------------------------------------------
// TQuickRepBands
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQuickRepBands) {
  using T = TQuickRepBands;
  C.Prop("HasTitle", &T::HasTitle).Stored(false);
  C.Prop("HasPageHeader", &T::HasPageHeader).Stored(false);
  C.Prop("HasColumnHeader", &T::HasColumnHeader).Stored(false);
  C.Prop("HasDetail", &T::HasDetail).Stored(false);
  C.Prop("HasPageFooter", &T::HasPageFooter).Stored(false);
  C.Prop("HasSummary", &T::HasSummary).Stored(false);
}

// Without a report every query is false; otherwise it scans BandList anew on each call.
bool TQuickRepBands::Has(TQRBandType Type) const {
  if (!FReport) return false;
  for (TQRCustomBand* B : FReport->BandList())
    if (B->BandType() == Type) return true;
  return false;
}

void InitReportsLayer() {
  // A second call returns at once; the flag is set before the lower layers start, so a nested call
  // during start-up returns too.
  static bool Started = false;
  if (Started) return;
  Started = true;
  InitControlsLayer();
  InitDataLayer();
  RegisterReportClasses();
}

// Registers the report, band, printable and export filter classes with the class registry in a
// single call.
void RegisterReportClasses() {
  RegisterClasses({TQuickRep::StaticClass(),      TQRBand::StaticClass(),        TQRChildBand::StaticClass(),
                   TQRSubDetail::StaticClass(),   TQRGroup::StaticClass(),       TQRLoopBand::StaticClass(),
                   TQRStringsBand::StaticClass(), TQRLabel::StaticClass(),       TQRDBText::StaticClass(),
                   TQRExpr::StaticClass(),        TQRSysData::StaticClass(),     TQRMemo::StaticClass(),
                   TQRExprMemo::StaticClass(),    TQRShape::StaticClass(),       TQRImage::StaticClass(),
                   TQRDBImage::StaticClass(),     TQRRichText::StaticClass(),    TQRDBRichText::StaticClass(),
                   TQRTextFilter::StaticClass(),  TQRCSVFilter::StaticClass(),   TQRHTMLFilter::StaticClass(),
                   TQRRTFFilter::StaticClass(),   TQRExcelFilter::StaticClass(), TQRWMFFilter::StaticClass(),
                   TQRPDFFilter::StaticClass()});
}
