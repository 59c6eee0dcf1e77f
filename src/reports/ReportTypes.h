// ReportTypes: what reports, bands and printables share: the enumerations
// stored in report files, the frame drawn around a band or printable, the
// sizes kept in tenths of a millimetre beside the pixel geometry, and the
// report's page, printer settings and functions list. These are values:
// they tell their owner of changes through events and know nothing of
// reports or bands.
//
// Geometry is kept twice: Left/Top/Width/Height in screen pixels (96 per
// inch, times the report's Zoom / 100) and Size.Values in tenths of a
// millimetre, independent of the zoom. The stored millimetres are the more
// precise: a pixel change updates them, and reading them sets the pixels.
#pragma once

#include "classes/StringLists.h"
#include "controls/Graphics.h"

#include <array>
#include <vector>

OMB_SCOPED_ENUM(TQRPaperSize, Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive, A3, A4,
                A4Small, A5, B4, B5, Folio, Quarto, qr10X14, qr11X17, Note, Env9, Env10, Env11, Env12, Env14, CSheet,
                DSheet, ESheet, Custom)
OMB_ENUM(TPrinterOrientation, poPortrait, poLandscape)
OMB_SCOPED_ENUM(TQRUnit, MM, Inches, Pixels, Characters, Native)
OMB_ENUM(TQRBandType, rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbGroupHeader, rbGroupFooter,
         rbSubDetail, rbColumnHeader, rbOverlay, rbChild)
OMB_SCOPED_ENUM(TQROption, FirstPageHeader, LastPageFooter, Compression)
OMB_SET(TQROptions, TQROption)
OMB_SCOPED_ENUM(TQRBin, First, Upper, Lower, Middle, Manual, Envelope, EnvManual, Auto, Tractor, SmallFormat,
                LargeFormat, LargeCapacity, Cassette, Last)
OMB_ENUM(TQRZoomState, qrZoomToFit, qrZoomToWidth, qrZoomOther)
OMB_ENUM(TQRSaveType, stQRP, stPDF, stHTML, stRTF, stXLS, stCSV, stTXT)
OMB_ENUM(TQRChildPrintOrder, cboAfterParent, cboBeforeParent)
OMB_ENUM(TQRExportAs, exptText, exptNumeric, exptDate, exptFormula)
OMB_SCOPED_ENUM(TQRWrapStyle, BreakOnSpaces, BreakOnChars)
OMB_ENUM(TQRXLNumFormat, nfGeneral, nfNumber, nfCurrency, nfDate, nfTime, nfPercent)
// The class library's text layout: one set of identifiers (tlTop, ...) for
// labels and report printables, so that both can be used in one unit.
using TQRVerticalAlignment = TTextLayout;
OMB_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)

// ---------------------------------------------------------------------------
// Units
// ---------------------------------------------------------------------------

// Tenths of a millimetre per pixel at 96 pixels per inch.
inline constexpr double TenthsPerPixel = 254.0 / 96.0;
// Pixels for a length in tenths of a millimetre at a zoom in percent,
// rounded half away from zero.
int TenthsToPixels(double Tenths, int Zoom);
double PixelsToTenths(int Pixels, int Zoom);
// A length in tenths of a millimetre in the given unit, and back. Native is
// the stored unit; Characters count characters of 10 pixels.
double TenthsToUnit(double Tenths, TQRUnit Unit);
double UnitToTenths(double Value, TQRUnit Unit);

// Width and length, portrait, in tenths of a millimetre; Default is A4 and
// Custom has none of its own.
struct TPaperDimensions {
  double Width;
  double Length;
};
TPaperDimensions PaperDimensions(TQRPaperSize Size);

// ---------------------------------------------------------------------------
// TQRFrame
// ---------------------------------------------------------------------------

// The lines drawn around a band or printable.
class TQRFrame : public TPersistent {
  OMB_CLASS(TQRFrame, TPersistent)
public:
  TQRFrame() = default;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool DrawTop() const { return FDrawTop; }
  void SetDrawTop(bool Value);
  bool DrawBottom() const { return FDrawBottom; }
  void SetDrawBottom(bool Value);
  bool DrawLeft() const { return FDrawLeft; }
  void SetDrawLeft(bool Value);
  bool DrawRight() const { return FDrawRight; }
  void SetDrawRight(bool Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);

  bool AnyFrame() const { return FDrawTop || FDrawBottom || FDrawLeft || FDrawRight; }
  // Draws the enabled sides inside R with the frame's pen.
  void Paint(TCanvas& Canvas, const TRect& R) const;

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  void Changed() { FOnChange(this); }
  TColor FColor = clBlack;
  bool FDrawTop = false, FDrawBottom = false, FDrawLeft = false, FDrawRight = false;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
  TNotifyEvent FOnChange;
};

// ---------------------------------------------------------------------------
// Sizes in tenths of a millimetre
// ---------------------------------------------------------------------------

// A fixed number of lengths in tenths of a millimetre, stored as the list
// "Values". Its owner hears when the list was read from a stream.
class TQRUnitBase : public TPersistent {
  OMB_CLASS(TQRUnitBase, TPersistent)
public:
  explicit TQRUnitBase(int Count) : FValues(Count, 0.0) {}
  int Count() const { return static_cast<int>(FValues.size()); }
  double Values(int Index) const;
  void SetValues(int Index, double Value);
  void DefineProperties(TFiler& Filer) override;
  void Assign(TPersistent* Source) override;

  // Called after "Values" was read.
  std::function<void()> OnValuesRead;

private:
  std::vector<double> FValues;
};

// Height, Left, Top, Width of a printable.
class TQRPrintableSize : public TQRUnitBase {
  OMB_CLASS(TQRPrintableSize, TQRUnitBase)
public:
  TQRPrintableSize() : TQRUnitBase(4) {}
  enum { vHeight, vLeft, vTop, vWidth };
};

// Height, Width of a band.
class TQRBandSize : public TQRUnitBase {
  OMB_CLASS(TQRBandSize, TQRUnitBase)
public:
  TQRBandSize() : TQRUnitBase(2) {}
  enum { vHeight, vWidth };
};

// ---------------------------------------------------------------------------
// TQRPage
// ---------------------------------------------------------------------------

// The report's paper: size, orientation, margins and columns. Values are
// stored in tenths of a millimetre in this order: bottom margin, length,
// top margin, width, left margin, right margin, column spacing. Value(i)
// reads and writes them in Units, the report's unit.
class TQRPage : public TQRUnitBase {
  OMB_CLASS(TQRPage, TQRUnitBase)
public:
  enum { vBottomMargin, vLength, vTopMargin, vWidth, vLeftMargin, vRightMargin, vColumnSpace };

  TQRPage();

  int Columns() const { return FColumns; }
  void SetColumns(int Value);
  TPrinterOrientation Orientation() const { return FOrientation; }
  // Swaps width and length when it changes.
  void SetOrientation(TPrinterOrientation Value);
  TQRPaperSize PaperSize() const { return FPaperSize; }
  // Gives the page the paper's width and length as oriented; Custom keeps
  // what was written to them.
  void SetPaperSize(TQRPaperSize Value);
  bool Continuous() const { return FContinuous; }
  void SetContinuous(bool Value) { FContinuous = Value; }

  // A value by index in the report's Units.
  double Value(int Index) const;
  void SetValue(int Index, double Value);
  double Width() const { return Value(vWidth); }
  void SetWidth(double V) { SetValue(vWidth, V); }
  double Length() const { return Value(vLength); }
  void SetLength(double V) { SetValue(vLength, V); }
  double TopMargin() const { return Value(vTopMargin); }
  void SetTopMargin(double V) { SetValue(vTopMargin, V); }
  double BottomMargin() const { return Value(vBottomMargin); }
  void SetBottomMargin(double V) { SetValue(vBottomMargin, V); }
  double LeftMargin() const { return Value(vLeftMargin); }
  void SetLeftMargin(double V) { SetValue(vLeftMargin, V); }
  double RightMargin() const { return Value(vRightMargin); }
  void SetRightMargin(double V) { SetValue(vRightMargin, V); }
  double ColumnSpace() const { return Value(vColumnSpace); }
  void SetColumnSpace(double V) { SetValue(vColumnSpace, V); }

  void Assign(TPersistent* Source) override;
  // The unit of Value and SetValue (not stored with the page: the report
  // stores it as its own Units).
  TQRUnit Units() const { return FUnits; }
  void SetUnits(TQRUnit Value) { FUnits = Value; }

  // After any change of size, orientation, margins or columns.
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  void Changed() { FOnChange(this); }

  TQRUnit FUnits = TQRUnit::MM;
  TNotifyEvent FOnChange;
  int FColumns = 1;
  TPrinterOrientation FOrientation = poPortrait;
  TQRPaperSize FPaperSize = TQRPaperSize::A4;
  bool FContinuous = false;
};

// ---------------------------------------------------------------------------
// TQRPrinterSettings
// ---------------------------------------------------------------------------

class TQRPrinterSettings : public TPersistent {
  OMB_CLASS(TQRPrinterSettings, TPersistent)
public:
  TQRPrinterSettings() = default;
  void Assign(TPersistent* Source) override;

  OMB_FIELD(int, Copies, 1)
  OMB_FIELD(bool, Duplex, false)
  OMB_FIELD(int, FirstPage, 0)
  OMB_FIELD(int, LastPage, 0)
  OMB_FIELD(TQRBin, OutputBin, TQRBin::Auto)
  OMB_FIELD(bool, UseStandardprinter, false)
  OMB_FIELD(bool, UseCustomBinCode, false)
  OMB_FIELD(int, CustomBinCode, 0)
  OMB_FIELD(int, ExtendedDuplex, 0)
  OMB_FIELD(bool, UseCustomPaperCode, false)
  OMB_FIELD(int, CustomPaperCode, 0)
  OMB_FIELD(bool, PrintMetaFile, false)
  OMB_FIELD(int, MemoryLimit, 1000000)
  OMB_FIELD(int, PrintQuality, 0)
  OMB_FIELD(int, Collate, 0)
  OMB_FIELD(int, ColorOption, 0)
};

// ---------------------------------------------------------------------------
// TQRFunctions
// ---------------------------------------------------------------------------

// The report's named values for expressions: names in "Strings" and their
// values as expression literals in "DATA", kept exactly as read.
class TQRFunctions : public TPersistent {
  OMB_CLASS(TQRFunctions, TPersistent)
public:
  TQRFunctions();
  ~TQRFunctions() override;
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  TStrings* Names() const { return FNames; }
  TStrings* Data() const { return FData; }
  // Adds a name with its value unless the name is there.
  void AddFunction(const std::string& Name, const std::string& Value);

private:
  TStrings* FNames;
  TStrings* FData;
};
