/*
 * Registers the streamed properties of the report's printable controls and implements their shared
 * behaviour: keeping position and size both as on-screen pixels and as finer values in the
 * TQRPrintableSize, and drawing their design look. SetBounds turns each changed pixel edge into
 * size values. ApplySize and the size object's read callback turn size values back into pixels at
 * the parent report's zoom, and FApplying stops that round trip from writing rounded pixels back.
 * During streaming the pixel property setters mark which edges the stream gave, so ReadSizeValues
 * keeps those. Paint goes through the virtual DesignText into PaintText, which draws the
 * background, then the text or the grey name, then the frame.
 */
#include "reports/Printables.h"

#include "reports/Bands.h"
#include "reports/ReportPainting.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

// ---------------------------------------------------------------------------
// TQRPrintable
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRPrintable) {
  using T = TQRPrintable;
  // Left, Top, Width and Height go through the ...Prop setters rather than the plain ones, so that
  // reading them from a stream marks their bit in FSizeRead.
  C.Prop("Left", &T::Left, &T::SetLeftProp);
  C.Prop("Top", &T::Top, &T::SetTopProp);
  C.Prop("Width", &T::Width, &T::SetWidthProp);
  C.Prop("Height", &T::Height, &T::SetHeightProp);
  C.Publish("Enabled");
  C.Prop("Frame", &T::Frame, &T::SetFrame);
  C.Prop("Size", &T::Size, &T::SetSize);
  C.Prop("XLColumn", &T::XLColumn, &T::SetXLColumn).Default(0);
  C.Prop("XLNumFormat", &T::XLNumFormat, &T::SetXLNumFormat).Default(nfGeneral);
  C.Prop("ActiveInPreview", &T::ActiveInPreview, &T::SetActiveInPreview).Default(false);
  // Published by each printable class at its own place.
  C.Declare("Alignment", &T::Alignment, &T::SetAlignment);
  C.Declare("AlignToBand", &T::AlignToBand, &T::SetAlignToBand);
  C.Declare("AutoSize", &T::AutoSize, &T::SetAutoSize);
  C.Declare("AutoStretch", &T::AutoStretch, &T::SetAutoStretch);
  C.Declare("BiDiMode", &T::BiDiMode, &T::SetBiDiMode).Stored(&T::IsBiDiModeStored);
  C.Declare("ParentBiDiMode", &T::ParentBiDiMode, &T::SetParentBiDiMode).Default(true);
  C.Declare("Transparent", &T::Transparent, &T::SetTransparent);
  C.Declare("WordWrap", &T::WordWrap, &T::SetWordWrap);
  C.Declare("ExportAs", &T::ExportAs, &T::SetExportAs).Default(exptText);
  C.Declare("WrapStyle", &T::WrapStyle, &T::SetWrapStyle).Default(TQRWrapStyle::BreakOnSpaces);
  C.Declare("VerticalAlignment", &T::VerticalAlignment, &T::SetVerticalAlignment).Default(tlTop);
  C.Declare("FullJustify", &T::FullJustify, &T::SetFullJustify).Default(false);
  C.Declare("MaxBreakChars", &T::MaxBreakChars, &T::SetMaxBreakChars).Default(0);
  C.Declare("Mask", &T::Mask, &T::SetMask);
  C.Declare("OnPrint", &T::OnPrint, &T::SetOnPrint);
  C.Declare("FontSize", &T::FontSize, &T::SetFontSize);
}

TQRPrintable::TQRPrintable(TComponent* AOwner)
    : TCustomControl(AOwner), FFrame(new TQRFrame), FSize(new TQRPrintableSize) {
  SetParentColor(false);
  SetColor(clWhite);
  // The frame and size objects are owned here and freed in the destructor; a change of the frame
  // only repaints.
  FFrame->SetOnChange([this](TObject*) { Invalidate(); });
  // Once the size object has read its values from a stream, the pixel bounds are rebuilt from
  // them.
  FSize->OnValuesRead = [this] { ReadSizeValues(); };
  // This runs this class's own SetBounds, so the size object is filled from the starting 65 by 17
  // pixels at whatever zoom ReportZoom gives for the parent report, of which there may be none
  // yet.
  SetBounds(0, 0, 65, 17);
}

TQRPrintable::~TQRPrintable() {
  FFrame->Free();
  FSize->Free();
}

TQRCustomBand* TQRPrintable::ParentBand() const {
  // Walks up through every parent, not just the direct one, so a control held by a container on a
  // band still finds that band.
  for (TWinControl* P = Parent(); P; P = P->Parent())
    if (auto* B = dynamic_cast<TQRCustomBand*>(P)) return B;
  return nullptr;
}

void TQRPrintable::SetAutoSize(bool Value) {
  // Setting the same value again neither changes nor repaints anything.
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  Invalidate();
}

void TQRPrintable::SetFontSize(int Value) {
  // The stored size of a font taken from the parent changes nothing.
  if (Value != Font()->Size()) Font()->SetSize(Value);
}

void TQRPrintable::Print(int OfsX, int OfsY) {
  // Without a report runner the call does nothing; otherwise the runner does the printing with the
  // band's offsets.
  if (TQRReportRunner* Runner = ReportRunner()) Runner->PrintControl(this, OfsX, OfsY);
}

TRect TQRPrintable::PrintBounds() const {
  // Zoom 100 is used whatever the report's zoom, so printing works from the stored size values
  // alone and not from the on-screen pixels.
  return Bounds(TenthsToPixels(FSize->Values(TQRPrintableSize::vLeft), 100),
                TenthsToPixels(FSize->Values(TQRPrintableSize::vTop), 100),
                TenthsToPixels(FSize->Values(TQRPrintableSize::vWidth), 100),
                TenthsToPixels(FSize->Values(TQRPrintableSize::vHeight), 100));
}

void TQRPrintable::DrawBackground(QPainter& Painter, const TRect& R) const {
  // An empty or inverted rectangle draws nothing.
  if (Transparent() || R.Width() <= 0 || R.Height() <= 0) return;
  Painter.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ColorToQColor(Color()));
}

void TQRPrintable::DrawFrame(QPainter& Painter, const TRect& R) const {
  if (!FFrame->AnyFrame()) return;
  // The frame paints through a TCanvas, so a temporary one borrows the painter and is detached
  // from it before it goes out of scope.
  TCanvas C;
  C.SetHandle(&Painter);
  FFrame->Paint(C, R);
  C.SetHandle(nullptr);
}

std::vector<std::string> TQRPrintable::TextLines(const std::string& Text, int Width, int Height, int Zoom,
                                                 bool CanGrow) const {
  QFont F = ReportPainting::ReportFont(Font(), Zoom);
  // Wrapping needs WordWrap and room for it: with CanGrow false, a box less than two lines high
  // shows one unwrapped line. Example: at a line height of 16, Height 20 is below 32, so a long
  // caption stays on one line cut off by the box, while Height 32 wraps it. Line breaks inside
  // Text still split it in both cases.
  bool Wrap = WordWrap() && (CanGrow || Height >= 2 * ReportPainting::LineHeight(F));
  return ReportPainting::BreakLines(F, Text, Width, Wrap, WrapStyle() == TQRWrapStyle::BreakOnChars);
}

void TQRPrintable::DrawTextLines(QPainter& Painter, const TRect& R, int Zoom,
                                 const std::vector<std::string>& Lines) const {
  ReportPainting::DrawLines(Painter, R, ReportPainting::ReportFont(Font(), Zoom), ColorToQColor(Font()->Color()), Lines,
                            Alignment(), VerticalAlignment());
}

void TQRPrintable::MarkRead(unsigned Bit) {
  // Bits are recorded only while the component is being read from a stream; setting Left or Top at
  // any other time marks nothing.
  if (ComponentState().Contains(csReading)) FSizeRead |= Bit;
}

void TQRPrintable::SetLeftProp(int Value) {
  MarkRead(1u << TQRPrintableSize::vLeft);
  SetLeft(Value);
}

void TQRPrintable::SetTopProp(int Value) {
  MarkRead(1u << TQRPrintableSize::vTop);
  SetTop(Value);
}

void TQRPrintable::SetWidthProp(int Value) {
  MarkRead(1u << TQRPrintableSize::vWidth);
  SetWidth(Value);
}

void TQRPrintable::SetHeightProp(int Value) {
  MarkRead(1u << TQRPrintableSize::vHeight);
  SetHeight(Value);
}

void TQRPrintable::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Both arrays follow the order Height, Left, Top, Width, and the loop passes each index straight
  // to SetValues, so this order has to match the index order of TQRPrintableSize's values.
  int Old[4] = {Height(), Left(), Top(), Width()};
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While ApplySizeKeeping sets pixels from the size values, those values are not rewritten from
  // the rounded pixels, which would lose their finer measure.
  if (FApplying) return;
  int Zoom = ReportZoom(ParentReport());
  int New[4] = {Height(), Left(), Top(), Width()};
  // Only what changed takes the pixels' measure: the millimetres are finer.
  for (int I = 0; I < 4; ++I)
    if (New[I] != Old[I]) FSize->SetValues(I, PixelsToTenths(New[I], Zoom));
}

void TQRPrintable::ReadSizeValues() {
  // Sizes the stream gave in pixels stay as they were written.
  ApplySizeKeeping(ComponentState().Contains(csReading) ? FSizeRead : 0);
  // Cleared so that the bits from this read do not hold pixel edges on a later one.
  FSizeRead = 0;
}

void TQRPrintable::ApplySize() { ApplySizeKeeping(0); }

void TQRPrintable::ApplySizeKeeping(unsigned Keep) {
  int Zoom = ReportZoom(ParentReport());
  // Each bit of Keep holds that edge at its current pixels. Example: a Keep with only the vWidth
  // bit leaves Width as it is and recomputes Left, Top and Height from the size values at Zoom.
  auto Px = [&](int I, int Current) { return Keep & (1u << I) ? Current : TenthsToPixels(FSize->Values(I), Zoom); };
  // The flag brackets this one SetBounds call; SetBounds checks it only after the inherited bounds
  // are set.
  FApplying = true;
  SetBounds(Px(TQRPrintableSize::vLeft, Left()), Px(TQRPrintableSize::vTop, Top()),
            Px(TQRPrintableSize::vWidth, Width()), Px(TQRPrintableSize::vHeight, Height()));
  FApplying = false;
}

void TQRPrintable::SetParent(TWinControl* AParent) {
  // The old report is looked up before reparenting, since afterwards ParentReport gives the new
  // one. While reading, the check is skipped because ReadSizeValues sets the pixels from the
  // streamed values.
  TCustomQuickRep* Old = ParentReport();
  inherited::SetParent(AParent);
  // A report of another zoom shows the same millimetres at other pixels.
  if (!ComponentState().Contains(csReading) && ReportZoom(Old) != ReportZoom(ParentReport())) ApplySize();
}

void TQRPrintable::ColorChanged() {
  inherited::ColorChanged();
  // Paint fills the background itself, so that a transparent control shows
  // what lies behind it: its band and the controls under it.
  if (QWidget* W = Widget()) W->setAutoFillBackground(false);
}

void TQRPrintable::PaintFrame() {
  // Both paint helpers draw only when the canvas has a QPainter handle; without one they do
  // nothing.
  if (QPainter* P = Canvas()->Handle()) DrawFrame(*P, ClientRect());
}

void TQRPrintable::PaintBackground() {
  if (QPainter* P = Canvas()->Handle()) DrawBackground(*P, ClientRect());
}

void TQRPrintable::PaintText(const std::string& Text) {
  using namespace ReportPainting;
  // Without a painter there is nothing to draw on.
  QPainter* P = Canvas()->Handle();
  if (!P) return;
  TRect R = ClientRect();
  int Zoom = ReportZoom(ParentReport());
  // The background is drawn first and the frame last, so the frame stays on top of the text.
  DrawBackground(*P, R);
  // Text that is not valid UTF-8 is decoded with the code page of the font's charset before it is
  // measured.
  std::string Shown = ScreenText(Text, Font()->Charset());
  if (Shown.empty()) {
    // Nothing to show would leave the control invisible on the page: its
    // name stands in, in grey.
    DrawLines(*P, R, ReportFont(Font(), Zoom), ColorToQColor(AidTextColor),
              TextLines(Name(), R.Width(), R.Height(), Zoom, false), Alignment(), VerticalAlignment());
  } else {
    DrawTextLines(*P, R, Zoom, TextLines(Shown, R.Width(), R.Height(), Zoom, false));
  }
  DrawFrame(*P, R);
}

// Subclasses change only DesignText; all the drawing stays here.
void TQRPrintable::Paint() { PaintText(DesignText()); }

// ---------------------------------------------------------------------------
// Text printables
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRCustomLabel) {}

TQRCustomLabel::TQRCustomLabel(TComponent* AOwner) : TQRPrintable(AOwner) {}

// A change of caption repaints the control; the bounds are not touched here.
void TQRCustomLabel::TextChanged() { Invalidate(); }

OMB_IMPLEMENT_CLASS(TQRLabel) {
  C.Publish({"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "BiDiMode", "ParentBiDiMode", "Caption", "Color",
             "Font", "OnPrint", "ParentFont", "Transparent", "WordWrap", "ExportAs", "WrapStyle", "VerticalAlignment",
             "FontSize"});
  C.Publish("Color").Stored(true);
}

OMB_IMPLEMENT_CLASS(TQRDBText) {
  using T = TQRDBText;
  C.Publish({"Alignment", "AlignToBand", "AutoSize", "AutoStretch"});
  C.Publish("Color").Stored(true);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  C.Publish({"Font", "Mask", "OnPrint", "ParentFont", "Transparent", "WordWrap", "ExportAs", "WrapStyle", "FullJustify",
             "MaxBreakChars", "VerticalAlignment", "FontSize"});
}

void TQRDBText::SetDataSet(TDataSet* Value) {
  // Repaints even when the same data set is set again, since nothing compares the old and new
  // values.
  FDataSet.Set(Value);
  Invalidate();
}

std::string TQRDBText::DesignText() const { return FieldDesignText(FDataSet, FDataField); }

OMB_IMPLEMENT_CLASS(TQRExpr) {
  using T = TQRExpr;
  C.Publish({"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Font"});
  C.Publish("Color").Stored(true);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Publish({"OnPrint", "ParentFont"});
  C.Prop("ResetAfterPrint", &T::ResetAfterPrint, &T::SetResetAfterPrint);
  C.Publish({"Transparent", "WordWrap"});
  C.Prop("Expression", &T::Expression, &T::SetExpression);
  C.Publish({"Mask", "ExportAs", "WrapStyle", "FontSize"});
}

void TQRExpr::SetExpression(const std::string& Value) {
  // Repaints only when SetField returns true.
  if (SetField(FExpression, Value)) Invalidate();
}

OMB_IMPLEMENT_CLASS(TQRSysData) {
  using T = TQRSysData;
  C.Publish({"Alignment", "AlignToBand", "AutoSize"});
  C.Publish("Color").Stored(true);
  C.Prop("Data", &T::Data, &T::SetData);
  C.Publish({"Font", "OnPrint", "ParentFont"});
  C.Prop("Text", &T::Text, &T::SetText);
  C.Publish({"Transparent", "ExportAs", "VerticalAlignment", "FontSize"});
}

std::string SysDataDesignText(TQRSysDataType Data) {
  // Every enumerator has a case; a value outside them falls out of the switch and gives an empty
  // name.
  switch (Data) {
    case qrsTime: return "Time";
    case qrsDate: return "Date";
    case qrsDateTime: return "Date and time";
    case qrsPageNumber: return "Page number";
    case qrsReportTitle: return "Report title";
    case qrsDetailCount: return "Detail count";
    case qrsDetailNo: return "Detail number";
  }
  return {};
}

// Example: Text "Page " with Data qrsPageNumber shows "Page (Page number)", and an empty Text
// gives "(Page number)". The result is never empty, so a system-data control never falls back to
// its name.
std::string TQRSysData::DesignText() const { return FText + "(" + SysDataDesignText(FData) + ")"; }

std::string FieldDesignText(const TDataSet* DataSet, const std::string& DataField) {
  // No field gives an empty text, which PaintText replaces with the control's name. Example: a
  // data set named Orders with the field Total gives "Orders.Total".
  if (DataField.empty()) return {};
  return DataSet && !DataSet->Name().empty() ? DataSet->Name() + "." + DataField : DataField;
}

OMB_IMPLEMENT_CLASS(TQRCustomMemo) { C.Declare("Lines", &TQRCustomMemo::Lines, &TQRCustomMemo::SetLines); }

TQRCustomMemo::TQRCustomMemo(TComponent* AOwner) : TQRPrintable(AOwner), FLines(new TStringList) {
  // Any edit of Lines repaints the control.
  FLines->SetOnChange([this](TObject*) { Invalidate(); });
}

TQRCustomMemo::~TQRCustomMemo() { FLines->Free(); }

std::string TQRCustomMemo::DesignText() const {
  std::string R;
  // Lines are joined by line feeds with none at the end: "a" and "b" give a, a line feed, then b.
  // A memo with no lines gives an empty text and so shows the grey name.
  for (int I = 0; I < FLines->Count(); ++I) R += (I ? "\n" : "") + FLines->Strings(I);
  return R;
}

OMB_IMPLEMENT_CLASS(TQRMemo) {
  C.Publish({"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Color", "Font", "Lines", "ParentFont",
             "Transparent", "WordWrap", "FullJustify", "MaxBreakChars", "FontSize"});
  C.Publish("Color").Stored(true);
}

OMB_IMPLEMENT_CLASS(TQRExprMemo) {
  C.Prop("RemoveBlankLines", &TQRExprMemo::RemoveBlankLines, &TQRExprMemo::SetRemoveBlankLines);
  C.Publish({"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Color", "Font", "Lines", "ParentFont",
             "Transparent", "WordWrap", "FontSize"});
  C.Publish("Color").Stored(true);
}
