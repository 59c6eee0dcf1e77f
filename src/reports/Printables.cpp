#include "reports/Printables.h"

#include "reports/Bands.h"

namespace {

template <class T>
void SetReference(TComponent* Self, T*& Field, T* Value) {
  if (Field == Value) return;
  if (Field) Field->RemoveFreeNotification(Self);
  Field = Value;
  if (Field) Field->FreeNotification(Self);
}

}  // namespace

// ---------------------------------------------------------------------------
// TQRPrintable
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRPrintable) {
  using T = TQRPrintable;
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
  FFrame->SetOnChange([this](TObject*) { Invalidate(); });
  FSize->OnValuesRead = [this] { ReadSizeValues(); };
  SetBounds(0, 0, 65, 17);
}

TQRPrintable::~TQRPrintable() {
  FFrame->Free();
  FSize->Free();
}

TQRCustomBand* TQRPrintable::ParentBand() const {
  for (TWinControl* P = Parent(); P; P = P->Parent())
    if (auto* B = dynamic_cast<TQRCustomBand*>(P)) return B;
  return nullptr;
}

void TQRPrintable::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  Invalidate();
}

void TQRPrintable::SetFontSize(int Value) {
  // The stored size of a font taken from the parent changes nothing.
  if (Value != Font()->Size()) Font()->SetSize(Value);
}

void TQRPrintable::Print(int, int) {}

void TQRPrintable::MarkRead(unsigned Bit) {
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
  int Old[4] = {Height(), Left(), Top(), Width()};
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FApplying) return;
  TCustomQuickRep* R = ParentReport();
  int Zoom = R ? R->Zoom() : 100;
  int New[4] = {Height(), Left(), Top(), Width()};
  // Only what changed takes the pixels' measure: the millimetres are finer.
  for (int I = 0; I < 4; ++I)
    if (New[I] != Old[I]) FSize->SetValues(I, PixelsToTenths(New[I], Zoom));
}

void TQRPrintable::ReadSizeValues() {
  // Sizes the stream gave in pixels stay as they were written.
  ApplySizeKeeping(ComponentState().Contains(csReading) ? FSizeRead : 0);
  FSizeRead = 0;
}

void TQRPrintable::ApplySize() { ApplySizeKeeping(0); }

void TQRPrintable::ApplySizeKeeping(unsigned Keep) {
  TCustomQuickRep* R = ParentReport();
  int Zoom = R ? R->Zoom() : 100;
  auto Px = [&](int I, int Current) { return Keep & (1u << I) ? Current : TenthsToPixels(FSize->Values(I), Zoom); };
  FApplying = true;
  SetBounds(Px(TQRPrintableSize::vLeft, Left()), Px(TQRPrintableSize::vTop, Top()),
            Px(TQRPrintableSize::vWidth, Width()), Px(TQRPrintableSize::vHeight, Height()));
  FApplying = false;
}

void TQRPrintable::SetParent(TWinControl* AParent) {
  TCustomQuickRep* Old = ParentReport();
  inherited::SetParent(AParent);
  // A report of another zoom shows the same millimetres at other pixels.
  TCustomQuickRep* New = ParentReport();
  if (!ComponentState().Contains(csReading) && New && (!Old || Old->Zoom() != New->Zoom()) && New->Zoom() != 100)
    ApplySize();
}

void TQRPrintable::PaintFrame() { FFrame->Paint(*Canvas(), ClientRect()); }

void TQRPrintable::PaintText(const std::string& Text) {
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  if (!Transparent()) {
    C.Brush()->SetStyle(bsSolid);
    C.Brush()->SetColor(Color());
    C.FillRect(R);
  }
  C.Font()->Assign(Font());
  C.Brush()->SetStyle(bsClear);
  int X = R.Left;
  int W = C.TextWidth(Text);
  if (Alignment() == taRightJustify) X = R.Right - W;
  if (Alignment() == taCenter) X = R.Left + (R.Width() - W) / 2;
  int H = C.TextHeight(Text.empty() ? std::string("Xg") : Text);
  int Y = R.Top;
  if (VerticalAlignment() == tlCenter) Y = R.Top + (R.Height() - H) / 2;
  if (VerticalAlignment() == tlBottom) Y = R.Bottom - H;
  C.TextRect(R, X, Y, Text);
  PaintFrame();
}

void TQRPrintable::Paint() {
  PaintText(DesignText());
}

// ---------------------------------------------------------------------------
// Text printables
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRCustomLabel) {}

TQRCustomLabel::TQRCustomLabel(TComponent* AOwner) : TQRPrintable(AOwner) {}

void TQRCustomLabel::TextChanged() { Invalidate(); }

OMB_IMPLEMENT_CLASS(TQRLabel) {
  for (const char* Name : {"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "BiDiMode", "ParentBiDiMode",
                           "Caption", "Color", "Font", "OnPrint", "ParentFont", "Transparent", "WordWrap", "ExportAs",
                           "WrapStyle", "VerticalAlignment", "FontSize"})
    C.Publish(Name);
  C.Publish("Color").Stored(true);
}

OMB_IMPLEMENT_CLASS(TQRDBText) {
  using T = TQRDBText;
  C.Publish("Alignment");
  C.Publish("AlignToBand");
  C.Publish("AutoSize");
  C.Publish("AutoStretch");
  C.Publish("Color").Stored(true);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  for (const char* Name : {"Font", "Mask", "OnPrint", "ParentFont", "Transparent", "WordWrap", "ExportAs", "WrapStyle",
                           "FullJustify", "MaxBreakChars", "VerticalAlignment", "FontSize"})
    C.Publish(Name);
}

void TQRDBText::SetDataSet(TDataSet* Value) {
  SetReference(this, FDataSet, Value);
  Invalidate();
}

void TQRDBText::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

std::string TQRDBText::DesignText() const {
  if (FDataField.empty()) return Name();
  return FDataSet && !FDataSet->Name().empty() ? FDataSet->Name() + "." + FDataField : FDataField;
}

OMB_IMPLEMENT_CLASS(TQRExpr) {
  using T = TQRExpr;
  for (const char* Name : {"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Font"}) C.Publish(Name);
  C.Publish("Color").Stored(true);
  C.Prop("Master", &T::Master, &T::SetMaster);
  C.Publish("OnPrint");
  C.Publish("ParentFont");
  C.Prop("ResetAfterPrint", &T::ResetAfterPrint, &T::SetResetAfterPrint);
  C.Publish("Transparent");
  C.Publish("WordWrap");
  C.Prop("Expression", &T::Expression, &T::SetExpression);
  for (const char* Name : {"Mask", "ExportAs", "WrapStyle", "FontSize"}) C.Publish(Name);
}

void TQRExpr::SetExpression(const std::string& Value) {
  if (FExpression == Value) return;
  FExpression = Value;
  Invalidate();
}

void TQRExpr::SetMaster(TComponent* Value) { SetReference(this, FMaster, Value); }

void TQRExpr::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMaster) FMaster = nullptr;
}

OMB_IMPLEMENT_CLASS(TQRSysData) {
  using T = TQRSysData;
  for (const char* Name : {"Alignment", "AlignToBand", "AutoSize"}) C.Publish(Name);
  C.Publish("Color").Stored(true);
  C.Prop("Data", &T::Data, &T::SetData);
  for (const char* Name : {"Font", "OnPrint", "ParentFont"}) C.Publish(Name);
  C.Prop("Text", &T::Text, &T::SetText);
  for (const char* Name : {"Transparent", "ExportAs", "VerticalAlignment", "FontSize"}) C.Publish(Name);
}

std::string SysDataDesignText(TQRSysDataType Data) {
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

std::string TQRSysData::DesignText() const { return FText + "(" + SysDataDesignText(FData) + ")"; }

OMB_IMPLEMENT_CLASS(TQRCustomMemo) { C.Declare("Lines", &TQRCustomMemo::Lines, &TQRCustomMemo::SetLines); }

TQRCustomMemo::TQRCustomMemo(TComponent* AOwner) : TQRPrintable(AOwner), FLines(new TStringList) {
  FLines->SetOnChange([this](TObject*) { Invalidate(); });
}

TQRCustomMemo::~TQRCustomMemo() { FLines->Free(); }

std::string TQRCustomMemo::DesignText() const { return FLines->Count() ? FLines->Strings(0) : Name(); }

OMB_IMPLEMENT_CLASS(TQRMemo) {
  for (const char* Name : {"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Color", "Font", "Lines",
                           "ParentFont", "Transparent", "WordWrap", "FullJustify", "MaxBreakChars", "FontSize"})
    C.Publish(Name);
  C.Publish("Color").Stored(true);
}

OMB_IMPLEMENT_CLASS(TQRExprMemo) {
  C.Prop("RemoveBlankLines", &TQRExprMemo::RemoveBlankLines, &TQRExprMemo::SetRemoveBlankLines);
  for (const char* Name : {"Alignment", "AlignToBand", "AutoSize", "AutoStretch", "Color", "Font", "Lines",
                           "ParentFont", "Transparent", "WordWrap", "FontSize"})
    C.Publish(Name);
  C.Publish("Color").Stored(true);
}
