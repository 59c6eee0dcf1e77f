/*
 * Converts lengths between tenths of a millimetre, screen pixels and the report's units, gives
 * each paper size's portrait dimensions, and implements the report's value classes: frame, sizes,
 * page, printer settings and functions. The sizes keep their lengths in tenths in a fixed-length
 * list that is streamed as "Values"; after such a read, or an Assign, they call OnValuesRead,
 * which TQRPage turns into its Changed event. TQRPage also rewrites its width and length when the
 * paper size or orientation changes, and converts through Units in Value and SetValue. The frame's
 * setters and Assign report to the owner through Changed.
 */
#include "reports/ReportTypes.h"

#include "classes/Filers.h"
#include "reports/ReportPainting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Units and paper
// ---------------------------------------------------------------------------

int TenthsToPixels(double Tenths, int Zoom) {
  // P is the length in pixels at the zoom. For example, 254 tenths (one inch) gives 96 pixels at
  // zoom 100 and 144 at zoom 150. Rounding is half away from zero, so 2.5 becomes 3 and -2.5
  // becomes -3.
  double P = Tenths / TenthsPerPixel * Zoom / 100.0;
  return static_cast<int>(P < 0 ? std::ceil(P - 0.5) : std::floor(P + 0.5));
}

// A zoom of 0 or less is read as 100, so there is never a division by zero. There is no rounding
// here, so this is not an exact inverse of TenthsToPixels: 96 pixels at zoom 200 gives 127 tenths.
double PixelsToTenths(int Pixels, int Zoom) { return Pixels * TenthsPerPixel * 100.0 / (Zoom > 0 ? Zoom : 100); }

// For 254 tenths this gives 25.4 in MM, 1 in Inches, 96 in Pixels and 9.6 in Characters. The final
// return treats any value outside the enumerators as Native.
double TenthsToUnit(double Tenths, TQRUnit Unit) {
  switch (Unit) {
    case TQRUnit::MM: return Tenths / 10.0;
    case TQRUnit::Inches: return Tenths / 254.0;
    case TQRUnit::Pixels: return Tenths / TenthsPerPixel;
    case TQRUnit::Characters: return Tenths / TenthsPerPixel / 10.0;
    case TQRUnit::Native: return Tenths;
  }
  return Tenths;
}

// This is the inverse of TenthsToUnit; any unit outside the enumerators passes the value through
// unchanged.
double UnitToTenths(double Value, TQRUnit Unit) {
  switch (Unit) {
    case TQRUnit::MM: return Value * 10.0;
    case TQRUnit::Inches: return Value * 254.0;
    case TQRUnit::Pixels: return Value * TenthsPerPixel;
    case TQRUnit::Characters: return Value * 10.0 * TenthsPerPixel;
    case TQRUnit::Native: return Value;
  }
  return Value;
}

// Inch sizes are multiplied by 254. For example, Letter gives 8.5 × 254 = 2159 by 11 × 254 = 2794.
// Default and Custom, and any value not listed, give A4.
TPaperDimensions PaperDimensions(TQRPaperSize Size) {
  // Portrait width and length in tenths of a millimetre; inch sizes converted exactly.
  constexpr double In = 254.0;
  switch (Size) {
    case TQRPaperSize::Default:
    case TQRPaperSize::A4:
    case TQRPaperSize::A4Small:
    case TQRPaperSize::Custom: return {2100, 2970};
    case TQRPaperSize::Letter:
    case TQRPaperSize::LetterSmall:
    case TQRPaperSize::Note: return {8.5 * In, 11 * In};
    case TQRPaperSize::Tabloid:
    case TQRPaperSize::qr11X17: return {11 * In, 17 * In};
    case TQRPaperSize::Ledger: return {17 * In, 11 * In};
    case TQRPaperSize::Legal: return {8.5 * In, 14 * In};
    case TQRPaperSize::Statement: return {5.5 * In, 8.5 * In};
    case TQRPaperSize::Executive: return {7.25 * In, 10.5 * In};
    case TQRPaperSize::A3: return {2970, 4200};
    case TQRPaperSize::A5: return {1480, 2100};
    case TQRPaperSize::B4: return {2500, 3540};
    case TQRPaperSize::B5: return {1820, 2570};
    case TQRPaperSize::Folio: return {8.5 * In, 13 * In};
    case TQRPaperSize::Quarto: return {2150, 2750};
    case TQRPaperSize::qr10X14: return {10 * In, 14 * In};
    case TQRPaperSize::Env9: return {3.875 * In, 8.875 * In};
    case TQRPaperSize::Env10: return {4.125 * In, 9.5 * In};
    case TQRPaperSize::Env11: return {4.5 * In, 10.375 * In};
    case TQRPaperSize::Env12: return {4.75 * In, 11 * In};
    case TQRPaperSize::Env14: return {5 * In, 11.5 * In};
    case TQRPaperSize::CSheet: return {17 * In, 22 * In};
    case TQRPaperSize::DSheet: return {22 * In, 34 * In};
    case TQRPaperSize::ESheet: return {34 * In, 44 * In};
  }
  return {2100, 2970};
}

// ---------------------------------------------------------------------------
// TQRFrame
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRFrame) {
  C.Prop("Color", &TQRFrame::Color, &TQRFrame::SetColor);
  C.Prop("DrawTop", &TQRFrame::DrawTop, &TQRFrame::SetDrawTop);
  C.Prop("DrawBottom", &TQRFrame::DrawBottom, &TQRFrame::SetDrawBottom);
  C.Prop("DrawLeft", &TQRFrame::DrawLeft, &TQRFrame::SetDrawLeft);
  C.Prop("DrawRight", &TQRFrame::DrawRight, &TQRFrame::SetDrawRight);
  C.Prop("Style", &TQRFrame::Style, &TQRFrame::SetStyle).Default(psSolid);
  C.Prop("Width", &TQRFrame::Width, &TQRFrame::SetWidth).Default(1);
}

// Each setter calls Changed only when SetField reports that the field changed, so setting the same
// value again notifies nobody.
void TQRFrame::SetColor(TColor Value) {
  if (SetField(FColor, Value)) Changed();
}
void TQRFrame::SetDrawTop(bool Value) {
  if (SetField(FDrawTop, Value)) Changed();
}
void TQRFrame::SetDrawBottom(bool Value) {
  if (SetField(FDrawBottom, Value)) Changed();
}
void TQRFrame::SetDrawLeft(bool Value) {
  if (SetField(FDrawLeft, Value)) Changed();
}
void TQRFrame::SetDrawRight(bool Value) {
  if (SetField(FDrawRight, Value)) Changed();
}
void TQRFrame::SetStyle(TPenStyle Value) {
  if (SetField(FStyle, Value)) Changed();
}
void TQRFrame::SetWidth(int Value) {
  if (SetField(FWidth, Value)) Changed();
}

// Assign copies the fields directly rather than through the setters, so the owner hears one
// Changed for the whole copy. A source that is not a frame goes to the inherited Assign.
void TQRFrame::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TQRFrame*>(Source)) {
    FColor = F->FColor;
    FDrawTop = F->FDrawTop;
    FDrawBottom = F->FDrawBottom;
    FDrawLeft = F->FDrawLeft;
    FDrawRight = F->FDrawRight;
    FStyle = F->FStyle;
    FWidth = F->FWidth;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TQRFrame::Paint(TCanvas& Canvas, const TRect& R) const {
  // Nothing is drawn when no side is enabled, when the width is zero or less, when the pen is
  // clear, or when R is empty.
  if (!AnyFrame() || FWidth <= 0 || FStyle == psClear || R.Width() <= 0 || R.Height() <= 0) return;
  Canvas.Pen()->SetColor(FColor);
  Canvas.Pen()->SetStyle(FStyle);
  Canvas.Pen()->SetMode(pmCopy);
  // Every side lies inside R, however wide the frame; a frame wider than
  // the rectangle fills it.
  int H = std::min(FWidth, R.Height()), V = std::min(FWidth, R.Width());
  // H and V cap the thickness at the rectangle's height and width. A width of 5 in a rectangle 3
  // pixels high gives H = 3, so the top and bottom lines both fill all three rows.
  if (FDrawTop) ReportPainting::HorzLine(Canvas, R.Left, R.Right, R.Top, H);
  // R.Bottom is exclusive, so the bottom line starts H rows above it. With Top 10, Bottom 20 and H
  // 2, it covers rows 18 and 19.
  if (FDrawBottom) ReportPainting::HorzLine(Canvas, R.Left, R.Right, R.Bottom - H, H);
  if (FDrawLeft) ReportPainting::VertLine(Canvas, R.Left, R.Top, R.Bottom, V);
  // R.Right is exclusive in the same way, so the right line starts V columns to the left of it.
  if (FDrawRight) ReportPainting::VertLine(Canvas, R.Right - V, R.Top, R.Bottom, V);
}

// ---------------------------------------------------------------------------
// Sizes
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRUnitBase) {}
OMB_IMPLEMENT_CLASS(TQRPrintableSize) {}
OMB_IMPLEMENT_CLASS(TQRBandSize) {}

double TQRUnitBase::Values(int Index) const {
  // Indices outside 0..Count()-1 throw EListError instead of reaching the vector.
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FValues[Index];
}

void TQRUnitBase::SetValues(int Index, double Value) {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  FValues[Index] = Value;
}

void TQRUnitBase::Assign(TPersistent* Source) {
  // Values are copied only from a source with the same count. A band size (2 values) assigned to a
  // printable size (4 values) falls through to the inherited Assign. OnValuesRead is called so
  // that the owner reacts as it does after a stream read.
  if (auto* U = dynamic_cast<TQRUnitBase*>(Source); U && U->Count() == Count()) {
    FValues = U->FValues;
    if (OnValuesRead) OnValuesRead();
    return;
  }
  inherited::Assign(Source);
}

void TQRUnitBase::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineProperty(
      "Values",
      [this](TReader& R) {
        std::vector<double> V;
        R.ReadListBegin();
        while (!R.EndOfList()) V.push_back(static_cast<double>(R.ReadFloat()));
        R.ReadListEnd();
        // The count is checked before FValues is assigned, so a stream with too many or too few
        // values throws EReadError and leaves the earlier values and the owner untouched.
        if (V.size() != FValues.size())
          throw EReadError(Format("%d values where %d belong", {static_cast<int>(V.size()), Count()}));
        FValues = V;
        if (OnValuesRead) OnValuesRead();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (double V : FValues) W.WriteFloat(V);
        W.WriteListEnd();
      },
      true);
}

// ---------------------------------------------------------------------------
// TQRPage
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRPage) {
  C.Prop("Columns", &TQRPage::Columns, &TQRPage::SetColumns);
  C.Prop("Orientation", &TQRPage::Orientation, &TQRPage::SetOrientation);
  C.Prop("PaperSize", &TQRPage::PaperSize, &TQRPage::SetPaperSize);
  C.Prop("Continuous", &TQRPage::Continuous, &TQRPage::SetContinuous).Default(false);
}

// The base constructor sets all seven values to 0, so the column spacing stays 0. The values are
// written in tenths through the base class, so Changed is not called during construction.
TQRPage::TQRPage() : TQRUnitBase(7) {
  // A4 portrait with 10 mm margins, as a new report has.
  TQRUnitBase::SetValues(vBottomMargin, 100);
  TQRUnitBase::SetValues(vLength, 2970);
  TQRUnitBase::SetValues(vTopMargin, 100);
  TQRUnitBase::SetValues(vWidth, 2100);
  TQRUnitBase::SetValues(vLeftMargin, 100);
  TQRUnitBase::SetValues(vRightMargin, 100);
  // Reading "Values" from a stream, or assigning them, then notifies the page's owner like any
  // other change.
  OnValuesRead = [this] { Changed(); };
}

void TQRPage::SetColumns(int Value) {
  // A column count below 1 throws EPropertyConvertError. A valid value always calls Changed, even
  // when it is unchanged.
  if (Value < 1) throw EPropertyConvertError(Format("Columns must be 1 or more, not %d", {Value}));
  FColumns = Value;
  Changed();
}

void TQRPage::SetOrientation(TPrinterOrientation Value) {
  // Returning early when the orientation is unchanged keeps a repeated call from swapping the
  // sides back. For example, A4 portrait (2100 by 2970) turned to landscape becomes width 2970 and
  // length 2100.
  if (FOrientation == Value) return;
  FOrientation = Value;
  double W = Values(vWidth), L = Values(vLength);
  TQRUnitBase::SetValues(vWidth, L);
  TQRUnitBase::SetValues(vLength, W);
  Changed();
}

void TQRPage::SetPaperSize(TQRPaperSize Value) {
  FPaperSize = Value;
  // Custom keeps the current width and length. Every other size replaces both, swapped when the
  // page is landscape: A5 landscape gives width 2100 and length 1480.
  if (Value != TQRPaperSize::Custom) {
    TPaperDimensions D = PaperDimensions(Value);
    bool Landscape = FOrientation == poLandscape;
    TQRUnitBase::SetValues(vWidth, Landscape ? D.Length : D.Width);
    TQRUnitBase::SetValues(vLength, Landscape ? D.Width : D.Length);
  }
  Changed();
}

// The stored tenths are read in FUnits. With MM, the default left margin of 100 tenths reads as
// 10.0.
double TQRPage::Value(int Index) const { return TenthsToUnit(Values(Index), FUnits); }

void TQRPage::SetValue(int Index, double V) {
  TQRUnitBase::SetValues(Index, UnitToTenths(V, FUnits));
  Changed();
}

// The page's own fields are copied first. The inherited Assign then copies the seven values and,
// through OnValuesRead, calls Changed once after everything is in place. FUnits and the OnChange
// handler are not copied.
void TQRPage::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TQRPage*>(Source)) {
    FColumns = P->FColumns;
    FOrientation = P->FOrientation;
    FPaperSize = P->FPaperSize;
    FContinuous = P->FContinuous;
  }
  inherited::Assign(Source);
}

// ---------------------------------------------------------------------------
// TQRPrinterSettings
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRPrinterSettings) {
  using T = TQRPrinterSettings;
  C.Prop("Copies", &T::Copies, &T::SetCopies);
  C.Prop("Duplex", &T::Duplex, &T::SetDuplex);
  C.Prop("FirstPage", &T::FirstPage, &T::SetFirstPage);
  C.Prop("LastPage", &T::LastPage, &T::SetLastPage);
  C.Prop("OutputBin", &T::OutputBin, &T::SetOutputBin);
  C.Prop("UseStandardprinter", &T::UseStandardprinter, &T::SetUseStandardprinter).Default(false);
  C.Prop("UseCustomBinCode", &T::UseCustomBinCode, &T::SetUseCustomBinCode).Default(false);
  C.Prop("CustomBinCode", &T::CustomBinCode, &T::SetCustomBinCode).Default(0);
  C.Prop("ExtendedDuplex", &T::ExtendedDuplex, &T::SetExtendedDuplex).Default(0);
  C.Prop("UseCustomPaperCode", &T::UseCustomPaperCode, &T::SetUseCustomPaperCode).Default(false);
  C.Prop("CustomPaperCode", &T::CustomPaperCode, &T::SetCustomPaperCode).Default(0);
  C.Prop("PrintMetaFile", &T::PrintMetaFile, &T::SetPrintMetaFile).Default(false);
  C.Prop("MemoryLimit", &T::MemoryLimit, &T::SetMemoryLimit).Default(1000000);
  C.Prop("PrintQuality", &T::PrintQuality, &T::SetPrintQuality).Default(0);
  C.Prop("Collate", &T::Collate, &T::SetCollate).Default(0);
  C.Prop("ColorOption", &T::ColorOption, &T::SetColorOption).Default(0);
}

void TQRPrinterSettings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TQRPrinterSettings*>(Source)) {
    // Each property in the class's property list is copied from the source through its getter and
    // setter.
    for (PPropInfo P : ClassType()->PropList()) P->SetProc(this, P->GetProc(S));
    return;
  }
  inherited::Assign(Source);
}

// ---------------------------------------------------------------------------
// TQRFunctions
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRFunctions) {}

// Both lists are created here and freed in the destructor. Names and values are kept in step by
// index.
TQRFunctions::TQRFunctions() : FNames(new TStringList), FData(new TStringList) {
  // Every report knows these three; '' is the empty text of the expression language.
  AddFunction("PAGENUMBER", "0");
  AddFunction("COLUMNNUMBER", "0");
  AddFunction("REPORTTITLE", "''");
}

TQRFunctions::~TQRFunctions() {
  FNames->Free();
  FData->Free();
}

// A name that is already present is ignored and keeps its first value. This is why a stream's
// lists replace, rather than duplicate, the three defaults.
void TQRFunctions::AddFunction(const std::string& Name, const std::string& Value) {
  if (FNames->IndexOf(Name) >= 0) return;
  FNames->Add(Name);
  FData->Add(Value);
}

// Assign replaces both lists whole, so any defaults added by the constructor go with them.
void TQRFunctions::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TQRFunctions*>(Source)) {
    FNames->Assign(F->FNames);
    FData->Assign(F->FData);
    return;
  }
  inherited::Assign(Source);
}

void TQRFunctions::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  // Both lists are always written, and kept exactly as read.
  auto Define = [&Filer](const char* Name, TStrings* List) {
    Filer.DefineProperty(
        Name,
        [List](TReader& R) {
          // The list is cleared before it is read, so the constructor's defaults are replaced by
          // the stream's entries rather than followed by them.
          List->BeginUpdate();
          List->Clear();
          R.ReadListBegin();
          while (!R.EndOfList()) List->Add(R.ReadString());
          R.ReadListEnd();
          List->EndUpdate();
        },
        [List](TWriter& W) {
          W.WriteListBegin();
          for (int I = 0; I < List->Count(); ++I) W.WriteString(List->Strings(I));
          W.WriteListEnd();
        },
        List->Count() > 0);
  };
  // Names are stored as "Strings" and their values as "DATA"; each list is read and written on its
  // own.
  Define("Strings", FNames);
  Define("DATA", FData);
}
