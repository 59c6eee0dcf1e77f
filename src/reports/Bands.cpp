/*
 * Implements the report bands. It registers which properties each band class stores, and it keeps
 * a band's pixel bounds in step with the tenths held in its TQRBandSize at the report's zoom. It
 * asks the parent report to re-arrange its bands when a band's type, height, parent or parent band
 * changes, and it paints the band in design. Size flows both ways: SetBounds writes changed pixel
 * dimensions into FSize, and FSize's OnValuesRead calls ReadSizeValues, which sets pixels from the
 * tenths while FApplying stops SetBounds from writing them back. While a stream is read,
 * SetWidthProp and SetHeightProp record in FSizeRead which dimensions came as pixels.
 */
#include "reports/Bands.h"

#include "reports/Printables.h"

#include "reports/ReportPainting.h"

#include <QPainter>
#include <QWidget>

namespace {

// The head every band class stores first, in the order report files have it.
template <class T>
void PublishBandHead(TClassBuilder<T>& C) {
  C.Publish({"Cursor", "Frame", "AfterPrint", "AlignToBottom", "BeforePrint", "Color", "Enabled", "TransparentBand",
             "Font", "ForceNewColumn", "ForceNewPage", "LinkBand", "ParentFont", "Size", "PreCaluculateBandHeight",
             "KeepOnOnePage"});
  // Color is named again after the list so that its Stored(true) flag is set on it.
  C.Publish("Color").Stored(true);
}

}  // namespace

std::string BandTypeName(TQRBandType Type) {
  switch (Type) {
    case rbTitle: return "Title";
    case rbPageHeader: return "Page header";
    case rbDetail: return "Detail";
    case rbPageFooter: return "Page footer";
    case rbSummary: return "Summary";
    case rbGroupHeader: return "Group header";
    case rbGroupFooter: return "Group footer";
    case rbSubDetail: return "Sub detail";
    case rbColumnHeader: return "Column header";
    case rbOverlay: return "Overlay";
    case rbChild: return "Child";
  }
  // A value outside the listed cases gives an empty name, so Paint then shows only the band's
  // name.
  return {};
}

// ---------------------------------------------------------------------------
// TQRCustomBand
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRCustomBand) {
  using T = TQRCustomBand;
  // Width and Height go through setters that note, while reading, that the stream gave pixels.
  C.Prop("Width", &T::Width, &T::SetWidthProp);
  C.Prop("Height", &T::Height, &T::SetHeightProp);
  C.Declare("Frame", &T::Frame, &T::SetFrame);
  C.Declare("AfterPrint", &T::AfterPrint, &T::SetAfterPrint);
  C.Declare("AlignToBottom", &T::AlignToBottom, &T::SetAlignToBottom);
  C.Declare("BeforePrint", &T::BeforePrint, &T::SetBeforePrint);
  C.Declare("TransparentBand", &T::TransparentBand, &T::SetTransparentBand).Default(false);
  C.Declare("ForceNewColumn", &T::ForceNewColumn, &T::SetForceNewColumn);
  C.Declare("ForceNewPage", &T::ForceNewPage, &T::SetForceNewPage);
  C.Declare("LinkBand", &T::LinkBand, &T::SetLinkBand);
  C.Declare("Size", &T::Size, &T::SetSize);
  C.Declare("PreCaluculateBandHeight", &T::PreCaluculateBandHeight, &T::SetPreCaluculateBandHeight).Default(false);
  C.Declare("KeepOnOnePage", &T::KeepOnOnePage, &T::SetKeepOnOnePage).Default(false);
  // Declare registers these for every band; PublishBandHead and TQRBand's own Publish choose what
  // each class stores, and only TQRBand publishes BandType.
  C.Declare("BandType", &T::BandType, &T::SetBandType);
}

// The first SetBounds runs through the override below, so FSize receives the starting size in
// tenths at the current parent report's zoom.
TQRCustomBand::TQRCustomBand(TComponent* AOwner)
    : TCustomControl(AOwner), FFrame(new TQRFrame), FSize(new TQRBandSize) {
  FControlStyle.Include(csAcceptsControls);
  SetParentColor(false);
  SetColor(clWhite);
  FFrame->SetOnChange([this](TObject*) { Invalidate(); });
  // Reading Size from a stream re-derives the pixel bounds through ReadSizeValues.
  FSize->OnValuesRead = [this] { ReadSizeValues(); };
  SetBounds(0, 0, 200, 40);
}

// The band owns its frame and size objects; setters copy into them with Assign rather than
// replacing them.
TQRCustomBand::~TQRCustomBand() {
  FFrame->Free();
  FSize->Free();
}

// Setting the same type does nothing; a new type re-arranges the report, which is skipped while
// reading or loading, and repaints the caption.
void TQRCustomBand::SetBandType(TQRBandType Value) {
  if (FBandType == Value) return;
  FBandType = Value;
  Arrange();
  Invalidate();
}

bool TQRCustomBand::ColumnWise() const {
  // A child band is as its parent; child bands that follow one another in
  // a ring have none to go by.
  const TQRCustomBand* B = this;
  for (int Steps = 0; B->FBandType == rbChild; ++Steps) {
    auto* Ch = dynamic_cast<const TQRChildBand*>(B);
    // The cast fails for a TQRBand whose BandType was set to rbChild, and a child without a parent
    // band has nothing to inherit. Both give false. Example: a child of a child of a group header
    // walks two steps and gives true.
    if (!Ch || !Ch->ParentBand() || Steps > 1000) return false;
    B = Ch->ParentBand();
  }
  switch (B->FBandType) {
    case rbDetail:
    case rbSubDetail:
    case rbGroupHeader:
    case rbGroupFooter:
    case rbColumnHeader: return true;
    default: return false;
  }
}

void TQRCustomBand::SetWidthProp(int Value) {
  // Bit 1 marks that the stream gave the width in pixels. Example: a stream with Width but no
  // Height leaves FSizeRead at 1, so ReadSizeValues keeps the width and takes the height from the
  // tenths.
  if (ComponentState().Contains(csReading)) FSizeRead |= 1;
  SetWidth(Value);
}

void TQRCustomBand::SetHeightProp(int Value) {
  if (ComponentState().Contains(csReading)) FSizeRead |= 2;
  SetHeight(Value);
}

void TQRCustomBand::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int OldW = Width(), OldH = Height();
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Bounds applied from FSize must not be converted back, or the finer tenths would be overwritten
  // by their pixel rounding.
  if (FApplying) return;
  int Zoom = ReportZoom(ParentReport());
  // Only what changed takes the pixels' measure: the millimetres are finer.
  if (Width() != OldW) FSize->SetValues(TQRBandSize::vWidth, PixelsToTenths(Width(), Zoom));
  if (Height() != OldH) {
    FSize->SetValues(TQRBandSize::vHeight, PixelsToTenths(Height(), Zoom));
    // Only a height change re-arranges the report's bands; a width change does not.
    Arrange();
  }
}

// Called by FSize once its values have been read.
void TQRCustomBand::ReadSizeValues() {
  if (ComponentState().Contains(csReading)) {
    // Sizes the stream gave in pixels stay as they were written.
    int Zoom = ReportZoom(ParentReport());
    // FApplying keeps SetBounds from writing the pixels back into FSize, and FSizeRead is cleared
    // so the next read starts with no marks.
    FApplying = true;
    int W = FSizeRead & 1 ? Width() : TenthsToPixels(FSize->Values(TQRBandSize::vWidth), Zoom);
    int H = FSizeRead & 2 ? Height() : TenthsToPixels(FSize->Values(TQRBandSize::vHeight), Zoom);
    SetBounds(Left(), Top(), W, H);
    FApplying = false;
    FSizeRead = 0;
    return;
  }
  ApplySize();
}

// SetBounds returns early while FApplying is set, so the Arrange its height change would trigger
// is done here instead.
void TQRCustomBand::ApplySize() {
  int Zoom = ReportZoom(ParentReport());
  FApplying = true;
  SetBounds(Left(), Top(), TenthsToPixels(FSize->Values(TQRBandSize::vWidth), Zoom),
            TenthsToPixels(FSize->Values(TQRBandSize::vHeight), Zoom));
  FApplying = false;
  Arrange();
}

void TQRCustomBand::SetParent(TWinControl* AParent) {
  // The old report is taken before reparenting, so it can re-arrange to close the gap the band
  // leaves.
  TCustomQuickRep* Old = ParentReport();
  inherited::SetParent(AParent);
  TCustomQuickRep* New = ParentReport();
  if (Old && Old != New) Old->ArrangeBands();
  // In a report of another zoom the same millimetres take other pixels,
  // for the band and what is on it.
  if (!ComponentState().Contains(csReading) && ReportZoom(Old) != ReportZoom(New)) {
    ApplySize();
    for (int I = 0; I < ControlCount(); ++I)
      if (auto* P = dynamic_cast<TQRPrintable*>(Controls(I))) P->ApplySize();
  }
  Arrange();
}

void TQRCustomBand::Arrange() {
  // During reading or loading the report is not re-arranged band by band.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  if (TCustomQuickRep* R = ParentReport()) R->ArrangeBands();
}

void TQRCustomBand::ColorChanged() {
  inherited::ColorChanged();
  // Paint fills the background unless the band is transparent.
  if (QWidget* W = Widget()) W->setAutoFillBackground(false);
}

// Fixed at zoom 100, whatever zoom the design view shows.
int TQRCustomBand::PrintHeight() const { return TenthsToPixels(FSize->Values(TQRBandSize::vHeight), 100); }

void TQRCustomBand::DrawBand(QPainter& Painter, const TRect& R) const {
  // An empty or inverted rectangle draws nothing.
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (!TransparentBand()) Painter.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ColorToQColor(Color()));
  if (FFrame->AnyFrame()) {
    // A temporary canvas lends the painter to TQRFrame::Paint, and its handle is cleared before
    // the canvas goes out of scope.
    TCanvas C;
    C.SetHandle(&Painter);
    FFrame->Paint(C, R);
    C.SetHandle(nullptr);
  }
}

void TQRCustomBand::Paint() {
  using namespace ReportPainting;
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  if (!TransparentBand()) {
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(Color());
    C.FillRect(R);
  }
  // Where the band ends, for bands without a frame to show it.
  C.Pen()->SetColor(AidLineColor);
  C.Pen()->SetStyle(psDot);
  C.Pen()->SetWidth(1);
  C.Pen()->SetMode(pmCopy);
  // The dotted line lies on the last pixel row inside the client rectangle.
  HorzLine(C, R.Left, R.Right, R.Bottom - 1, 1);
  FFrame->Paint(C, R);
  // The band's name and kind, small, in a corner the controls leave free.
  std::string Kind = BandTypeName(FBandType);
  if (auto* G = dynamic_cast<const TQRGroup*>(this); G && !G->Expression().empty())
    Kind += ": " + ScreenText(G->Expression(), Font()->Charset());
  // Example: a group named GroupHeader1 with expression Cust shows "GroupHeader1 (Group header:
  // Cust)"; unnamed, it shows "Group header: Cust".
  std::string Caption = Name().empty() ? Kind : Name() + " (" + Kind + ")";
  UseAidFont(C);
  C.Brush()->SetStyle(bsClear);
  // The bounds of the visible controls go to CaptionCorner, so the caption is placed where no
  // printable covers it.
  std::vector<TRect> Taken;
  for (int I = 0; I < ControlCount(); ++I)
    if (Controls(I)->Visible()) Taken.push_back(Controls(I)->BoundsRect());
  TPoint At = CaptionCorner(R, C.TextWidth(Caption), C.TextHeight(Caption), Taken);
  C.TextOut(At.X, At.Y, Caption);
}

// ---------------------------------------------------------------------------
// The band classes
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRBand) {
  // TQRBand alone lets the report file choose its type; the other classes fix it in their
  // constructors.
  PublishBandHead(C);
  C.Publish("BandType");
}

OMB_IMPLEMENT_CLASS(TQRChildBand) {
  using T = TQRChildBand;
  PublishBandHead(C);
  C.Prop("ParentBand", &T::ParentBand, &T::SetParentBand);
  C.Prop("PrintOrder", &T::PrintOrder, &T::SetPrintOrder).Default(cboAfterParent);
}

// As rbChild, this band takes its column-wise layout from its parent band.
TQRChildBand::TQRChildBand(TComponent* AOwner) : TQRCustomBand(AOwner) { FBandType = rbChild; }

void TQRChildBand::SetParentBand(TQRCustomBand* Value) {
  // Moves is computed before Set; the report re-arranges only for a real change outside loading.
  bool Moves = Value != FParentBand.Target();
  FParentBand.Set(Value);
  if (TCustomQuickRep* R = ParentReport(); Moves && R && !ComponentState().Contains(csLoading)) R->ArrangeBands();
}

OMB_IMPLEMENT_CLASS(TQRSubDetail) {
  using T = TQRSubDetail;
  PublishBandHead(C);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
  C.Prop("FooterBand", &T::FooterBand, &T::SetFooterBand);
  C.Prop("HeaderBand", &T::HeaderBand, &T::SetHeaderBand);
  C.Prop("OnNeedData", &T::OnNeedData, &T::SetOnNeedData);
  C.Prop("PrintBefore", &T::PrintBefore, &T::SetPrintBefore);
  C.Prop("PrintIfEmpty", &T::PrintIfEmpty, &T::SetPrintIfEmpty);
}

// The sub-detail's type is fixed here, so ColumnWise is true for it.
TQRSubDetail::TQRSubDetail(TComponent* AOwner) : TQRCustomBand(AOwner) { FBandType = rbSubDetail; }

OMB_IMPLEMENT_CLASS(TQRGroup) {
  using T = TQRGroup;
  PublishBandHead(C);
  C.Prop("Expression", &T::Expression, &T::SetExpression);
  C.Prop("FooterBand", &T::FooterBand, &T::SetFooterBand);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Prop("ReprintOnNewPage", &T::ReprintOnNewPage, &T::SetReprintOnNewPage);
}

TQRGroup::TQRGroup(TComponent* AOwner) : TQRCustomBand(AOwner) { FBandType = rbGroupHeader; }

OMB_IMPLEMENT_CLASS(TQRLoopBand) {
  using T = TQRLoopBand;
  PublishBandHead(C);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Prop("PrintCount", &T::PrintCount, &T::SetPrintCount);
  C.Prop("PrintBefore", &T::PrintBefore, &T::SetPrintBefore);
}

// Loop and strings bands print as detail bands, so they too are column-wise.
TQRLoopBand::TQRLoopBand(TComponent* AOwner) : TQRCustomBand(AOwner) { FBandType = rbDetail; }

OMB_IMPLEMENT_CLASS(TQRStringsBand) {
  using T = TQRStringsBand;
  PublishBandHead(C);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Prop("PrintBefore", &T::PrintBefore, &T::SetPrintBefore);
  // Items is published but not stored.
  C.Prop("Items", &T::Items, &T::SetItems).Stored(false);
}

TQRStringsBand::TQRStringsBand(TComponent* AOwner) : TQRCustomBand(AOwner), FItems(new TStringList) {
  FBandType = rbDetail;
}

// The band owns FItems; SetItems copies into it.
TQRStringsBand::~TQRStringsBand() { FItems->Free(); }
