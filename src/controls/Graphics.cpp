/*
 * Maps colour and character-set identifiers to numbers and back, and turns colours into RGB values
 * and Qt colours: system colours come from the Qt palette, or from a fixed table when no GUI
 * application exists. It also holds the font, pen and brush objects, whose setters fire Changed
 * only on a real change, and the canvas drawing operations. Each canvas operation builds a
 * TCanvasPainter, which either reuses the canvas's current QPainter (FHandle) or opens one on the
 * canvas's device. The painter saves its state, applies the pen's raster mode and restores
 * everything when it goes out of scope. A drawing operation calls Changed only after it has drawn.
 */
#include "controls/Graphics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <optional>

// ---------------------------------------------------------------------------
// Colour names
// ---------------------------------------------------------------------------
namespace {

// Value/identifier pairs read in both directions by ColorToIdent and IdentToColor; GetColorValues
// lists the names in this order.
const TIdentMapEntry ColorMap[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"},
    {clNone, "clNone"},
    {clDefault, "clDefault"},
};

// Value/identifier pairs for character sets, read in both directions by CharsetToIdent and
// IdentToCharset.
const TIdentMapEntry CharsetMap[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {MAC_CHARSET, "MAC_CHARSET"},
    {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"},
    {HANGEUL_CHARSET, "HANGEUL_CHARSET"},
    {JOHAB_CHARSET, "JOHAB_CHARSET"},
    {GB2312_CHARSET, "GB2312_CHARSET"},
    {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
    {GREEK_CHARSET, "GREEK_CHARSET"},
    {TURKISH_CHARSET, "TURKISH_CHARSET"},
    {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"},
    {HEBREW_CHARSET, "HEBREW_CHARSET"},
    {ARABIC_CHARSET, "ARABIC_CHARSET"},
    {BALTIC_CHARSET, "BALTIC_CHARSET"},
    {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
    {THAI_CHARSET, "THAI_CHARSET"},
    {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// The classic desktop scheme, for system colours when no application (and
// so no palette) exists.
const int DefaultSystemColors[] = {0xC8C8C8, 0x000000, 0x6A240A, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000,
                                   0x000000, 0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x6A240A,
                                   0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF,
                                   0x000000, 0xC0C0C0, 0x000000, 0xE1FFFF};

// Maps the low byte of a system colour to a palette role. Group is set to Active first so it is
// defined in every case; only cases 3, 17 and 19 change it. Indexes past 24 give NoRole, but
// ColorToRGB rejects them before calling.
QPalette::ColorRole SystemRole(int Index, QPalette::ColorGroup& Group) {
  Group = QPalette::Active;
  switch (Index) {
    case 0: return QPalette::Button;     // scroll bar
    case 1: return QPalette::Dark;       // desktop
    case 2: return QPalette::Highlight;  // active caption
    case 3: Group = QPalette::Inactive; return QPalette::Highlight;
    case 4: return QPalette::Window;           // menu
    case 5: return QPalette::Base;             // window
    case 6: return QPalette::Shadow;           // window frame
    case 7: return QPalette::WindowText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 9: return QPalette::HighlightedText;  // caption text
    case 10: return QPalette::Window;          // active border
    case 11: return QPalette::Window;          // inactive border
    case 12: return QPalette::Dark;            // application work space
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;  // button face
    case 16: return QPalette::Dark;    // button shadow
    case 17: Group = QPalette::Disabled; return QPalette::Text;
    case 18: return QPalette::ButtonText;
    case 19: Group = QPalette::Inactive; return QPalette::HighlightedText;
    case 20: return QPalette::Light;     // button highlight
    case 21: return QPalette::Shadow;    // 3D dark shadow
    case 22: return QPalette::Midlight;  // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::NoRole;
  }
}

}  // namespace

bool ColorToIdent(int32_t Color, std::string& Ident) { return IntToIdent(Color, Ident, ColorMap, std::size(ColorMap)); }
bool IdentToColor(std::string_view Ident, int32_t& Color) {
  return IdentToInt(Ident, Color, ColorMap, std::size(ColorMap));
}
bool CharsetToIdent(int32_t Charset, std::string& Ident) {
  return IntToIdent(Charset, Ident, CharsetMap, std::size(CharsetMap));
}
bool IdentToCharset(std::string_view Ident, int32_t& Charset) {
  return IdentToInt(Ident, Charset, CharsetMap, std::size(CharsetMap));
}

// Resolves any TColor to a 0x00BBGGRR-style integer, for ordinary and system colours alike.
int ColorToRGB(TColor Color) {
  unsigned V = static_cast<unsigned>(Color);
  // Only a top byte of 0x80 marks a system colour; any other top byte is simply masked off, so
  // 0x01FF0000 gives 0xFF0000.
  if ((V & 0xFF000000u) != 0x80000000u) return static_cast<int>(V & 0x00FFFFFF);
  int Index = static_cast<int>(V & 0xFF);
  // A system colour whose index is past the 25-entry table yields 0 rather than reading out of
  // bounds.
  if (Index >= static_cast<int>(std::size(DefaultSystemColors))) return 0;
  // Before a QGuiApplication exists there is no palette, so e.g. index 5 returns
  // DefaultSystemColors[5].
  if (!qGuiApp) return DefaultSystemColors[Index];
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role = SystemRole(Index, Group);
  QColor C = QGuiApplication::palette().color(Group, Role);
  return RGB(C.red(), C.green(), C.blue());
}

// Prefers a known identifier; otherwise writes "$" and eight upper-case hex digits of the raw
// value, e.g. 0x00FF8040 becomes "$00FF8040".
std::string ColorToString(TColor Color) {
  std::string S;
  if (ColorToIdent(Color, S)) return S;
  return Format("$%.8X", {static_cast<unsigned>(Color)});
}

// Tries an identifier first; any other text is parsed by StrToInt.
TColor StringToColor(std::string_view S) {
  int32_t V;
  if (IdentToColor(S, V)) return TColor(V);
  return TColor(StrToInt(S));
}

void GetColorValues(const TGetStrProc& Proc) {
  for (const auto& E : ColorMap) Proc(E.Name);
}

QColor ColorToQColor(TColor Color) {
  // clNone and clDefault become fully transparent, so fills and pens in those colours leave the
  // target unchanged; system colours then follow the live palette through ColorToRGB.
  if (Color == clNone || Color == clDefault) return QColor(Qt::transparent);
  int V = ColorToRGB(Color);
  return QColor(GetRValue(V), GetGValue(V), GetBValue(V));
}

// The alpha channel is dropped.
TColor QColorToColor(const QColor& Color) { return RGB(Color.red(), Color.green(), Color.blue()); }

// ---------------------------------------------------------------------------
// Fonts, pens, brushes
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TGraphicsObject) {}

// Every setter below calls this only when its field actually changed; Assign on pens and brushes
// calls it unconditionally.
void TGraphicsObject::Changed() { FOnChange(this); }

OMB_IMPLEMENT_CLASS(TFont) {
  C.Prop("Charset", &TFont::Charset, &TFont::SetCharset);
  C.Prop("Color", &TFont::Color, &TFont::SetColor);
  C.Prop("Height", &TFont::Height, &TFont::SetHeight);
  C.Prop("Name", &TFont::Name, &TFont::SetName);
  C.Prop("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  // Size is derived from Height, so only Height is streamed and Size follows when the stream is
  // read back.
  C.Prop("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  C.Prop("Style", &TFont::Style, &TFont::SetStyle);
}

TFont::TFont() = default;

void TFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TFont*>(Source)) {
    // Copying an identical font returns early, so listeners get no Changed notification.
    if (SameAs(*F)) return;
    FCharset = F->FCharset;
    FColor = F->FColor;
    FHeight = F->FHeight;
    FName = F->FName;
    FPitch = F->FPitch;
    FStyle = F->FStyle;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

// Compares every stored field; Size needs no check because it is computed from Height.
bool TFont::SameAs(const TFont& O) const {
  return FCharset == O.FCharset && FColor == O.FColor && FHeight == O.FHeight && FName == O.FName &&
         FPitch == O.FPitch && FStyle == O.FStyle;
}

void TFont::SetCharset(TFontCharset Value) {
  if (SetField(FCharset, Value)) Changed();
}
void TFont::SetColor(TColor Value) {
  if (SetField(FColor, Value)) Changed();
}
void TFont::SetHeight(int Value) {
  if (SetField(FHeight, Value)) Changed();
}
void TFont::SetName(const std::string& Value) {
  // the platform ignores an empty name
  if (!Value.empty() && SetField(FName, Value)) Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (SetField(FPitch, Value)) Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (SetField(FStyle, Value)) Changed();
}

// The platform's MulDiv: rounded half away from zero.
static int MulDiv(int A, int B, int C) {
  // Example: MulDiv(-11, 72, 96) gives -8.25, and ceil(-8.75) rounds it to -8.
  double R = static_cast<double>(A) * B / C;
  return static_cast<int>(R < 0 ? std::ceil(R - 0.5) : std::floor(R + 0.5));
}

// A negative Height is a character height in pixels. At 96 pixels per inch, Height -11 gives Size
// 8, and SetSize(8) gives MulDiv(8, 96, 72) = 11, so Height -11 again.
int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }
void TFont::SetSize(int Value) { SetHeight(-MulDiv(Value, PixelsPerInch(), 72)); }

// The platform's old bitmap fonts are not on these machines; Qt's fallback
// for them is much wider, which cuts texts laid out for them. Fonts of the
// same metrics stand in, while the stored name stays as it is.
static QString ScreenFamily(const std::string& Name) {
  // Each entry pairs a stored family name with the family used to draw when that name is not
  // installed.
  static const struct {
    const char* Name;
    const char* Like;
  } Substitutes[] = {{"MS Sans Serif", "Arial"},
                     {"Microsoft Sans Serif", "Arial"},
                     {"MS Serif", "Times New Roman"},
                     {"Small Fonts", "Arial"},
                     {"System", "Arial"},
                     {"Tahoma", "Arial"},
                     {"Courier", "Courier New"}};
  QString Family = QString::fromStdString(Name);
  for (const auto& S : Substitutes)
    if (Family.compare(QLatin1String(S.Name), Qt::CaseInsensitive) == 0) {
      // Substitution happens only if the named family is missing; an installed match keeps its own
      // name, and break ends the scan at the first match.
      if (!QFontDatabase::hasFamily(Family)) return QLatin1String(S.Like);
      break;
    }
  return Family;
}

QFont TFont::QtFont() const {
  QFont F(ScreenFamily(FName));
  // Both signs of Height give the same pixel size, e.g. -13 and 13 both give 13 px. Zero becomes
  // 11, and the result is never below 1.
  F.setPixelSize(std::max(1, std::abs(FHeight == 0 ? 11 : FHeight)));
  F.setBold(FStyle.Contains(fsBold));
  F.setItalic(FStyle.Contains(fsItalic));
  F.setUnderline(FStyle.Contains(fsUnderline));
  F.setStrikeOut(FStyle.Contains(fsStrikeOut));
  // Only fpFixed changes the Qt font; other pitches leave Qt's default.
  if (FPitch == fpFixed) F.setFixedPitch(true);
  F.setStyleStrategy(QFont::PreferDefault);
  return F;
}

OMB_IMPLEMENT_CLASS(TPen) {
  C.Prop("Color", &TPen::Color, &TPen::SetColor).Default(clBlack);
  C.Prop("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  C.Prop("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  C.Prop("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* P = dynamic_cast<TPen*>(Source)) {
    FColor = P->FColor;
    FMode = P->FMode;
    FStyle = P->FStyle;
    FWidth = P->FWidth;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (SetField(FColor, Value)) Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (SetField(FMode, Value)) Changed();
}
void TPen::SetStyle(TPenStyle Value) {
  if (SetField(FStyle, Value)) Changed();
}
void TPen::SetWidth(int Value) {
  // Negative widths are ignored and leave the pen as it was.
  if (Value >= 0 && SetField(FWidth, Value)) Changed();
}

OMB_IMPLEMENT_CLASS(TBrush) {
  C.Prop("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite);
  C.Prop("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* B = dynamic_cast<TBrush*>(Source)) {
    FColor = B->FColor;
    FStyle = B->FStyle;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  // A clear brush that is given a colour turns solid, even when the colour is unchanged. Example:
  // a bsClear brush of clWhite given SetColor(clWhite) becomes bsSolid and fires Changed.
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (SetField(FStyle, Value)) Changed();
}

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------

// The painter of one drawing operation, with the canvas's pen, brush, font
// and raster mode applied and the painter's own state put back afterwards.
class TCanvasPainter {
public:
  // Reuses FHandle while the canvas is already being painted (during a paint event or
  // StretchDraw); otherwise opens its own painter on Device(). With neither, the object tests
  // false and callers return without drawing.
  explicit TCanvasPainter(const TCanvas& C) : FCanvas(C) {
    if (C.FHandle) {
      P = C.FHandle;
    } else if (QPaintDevice* D = C.Device()) {
      FOwn.emplace(D);
      P = &*FOwn;
    }
    if (!P) return;
    P->save();
    // Antialiasing is turned off so edges land on whole pixels, as the pixel-exact fills below
    // assume.
    P->setRenderHint(QPainter::Antialiasing, false);
    P->setCompositionMode(Composition(C.FPen->Mode()));
  }
  // restore runs in the destructor body, before FOwn is destroyed, so an owned painter ends only
  // after its state has been put back.
  ~TCanvasPainter() {
    if (P) P->restore();
  }
  explicit operator bool() const { return P != nullptr; }
  QPainter* operator->() const { return P; }

  // pmNop makes HasPen and HasBrush false, so operations draw neither outline nor fill.
  bool Nop() const { return FCanvas.FPen->Mode() == pmNop; }
  QColor PenColor() const {
    // pmBlack and pmWhite override the pen's own colour.
    switch (FCanvas.FPen->Mode()) {
      case pmBlack: return Qt::black;
      case pmWhite: return Qt::white;
      default: return ColorToQColor(FCanvas.FPen->Color());
    }
  }
  bool HasPen() const { return FCanvas.FPen->Style() != psClear && !Nop(); }
  bool HasBrush() const { return FCanvas.FBrush->Style() != bsClear && !Nop(); }
  QPen Pen() const {
    const TPen& Pn = *FCanvas.FPen;
    if (!HasPen()) return Qt::NoPen;
    QPen R(PenColor());
    // Width 0 is drawn as a one-pixel line. Flat caps keep lines from reaching past their end
    // points.
    R.setWidth(std::max(1, Pn.Width()));
    R.setCapStyle(Qt::FlatCap);
    R.setJoinStyle(Qt::MiterJoin);
    switch (Pn.Style()) {
      case psDash: R.setStyle(Qt::DashLine); break;
      case psDot: R.setStyle(Qt::DotLine); break;
      case psDashDot: R.setStyle(Qt::DashDotLine); break;
      case psDashDotDot: R.setStyle(Qt::DashDotDotLine); break;
      default: R.setStyle(Qt::SolidLine); break;
    }
    return R;
  }
  QBrush Brush() const {
    const TBrush& B = *FCanvas.FBrush;
    if (!HasBrush()) return Qt::NoBrush;
    Qt::BrushStyle S = Qt::SolidPattern;
    switch (B.Style()) {
      case bsHorizontal: S = Qt::HorPattern; break;
      case bsVertical: S = Qt::VerPattern; break;
      case bsFDiagonal: S = Qt::BDiagPattern; break;
      case bsBDiagonal: S = Qt::FDiagPattern; break;
      case bsCross: S = Qt::CrossPattern; break;
      case bsDiagCross: S = Qt::DiagCrossPattern; break;
      default: break;
    }
    return QBrush(ColorToQColor(B.Color()), S);
  }

private:
  // Maps raster pen modes to Qt raster operations; pmCopy and any mode not listed draw normally
  // with SourceOver.
  static QPainter::CompositionMode Composition(TPenMode M) {
    switch (M) {
      case pmNot: return QPainter::RasterOp_NotDestination;
      case pmNotCopy: return QPainter::RasterOp_NotSource;
      case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
      case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
      case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
      case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
      case pmMerge: return QPainter::RasterOp_SourceOrDestination;
      case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
      case pmMask: return QPainter::RasterOp_SourceAndDestination;
      case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
      case pmXor: return QPainter::RasterOp_SourceXorDestination;
      case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
      default: return QPainter::CompositionMode_SourceOver;
    }
  }

  const TCanvas& FCanvas;
  QPainter* P = nullptr;
  std::optional<QPainter> FOwn;
};

OMB_IMPLEMENT_CLASS(TCanvas) {}

// The canvas owns its font, pen and brush and frees them in the destructor.
TCanvas::TCanvas() : FFont(new TFont), FPen(new TPen), FBrush(new TBrush) {}

TCanvas::~TCanvas() {
  FFont->Free();
  FPen->Free();
  FBrush->Free();
}

static QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

void TCanvas::FillRect(const TRect& R) {
  TCanvasPainter P(*this);
  // Empty or inverted rectangles draw nothing and fire no Changed.
  if (!P || !P.HasBrush() || R.Width() <= 0 || R.Height() <= 0) return;
  P->fillRect(ToQRect(R), P.Brush());
  Changed();
}

// Draws a one-pixel frame in the brush. Example: (0,0)-(3,3) fills rows y=0 and y=2, then columns
// x=0 and x=2 for y=1 only.
void TCanvas::FrameRect(const TRect& R) {
  TCanvasPainter P(*this);
  if (!P || !P.HasBrush() || R.Width() <= 0 || R.Height() <= 0) return;
  QBrush B = P.Brush();
  int W = R.Width(), H = R.Height();
  P->fillRect(QRect(R.Left, R.Top, W, 1), B);
  if (H > 1) P->fillRect(QRect(R.Left, R.Bottom - 1, W, 1), B);
  if (H > 2) {
    P->fillRect(QRect(R.Left, R.Top + 1, 1, H - 2), B);
    if (W > 1) P->fillRect(QRect(R.Right - 1, R.Top + 1, 1, H - 2), B);
  }
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  TCanvasPainter P(*this);
  // Corners are normalised, so reversed coordinates give the same rectangle; Right and Bottom are
  // exclusive.
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  int W = X2 - X1, H = Y2 - Y1;
  if (!P || W <= 0 || H <= 0) return;
  if (!P.HasPen()) {
    // Without a pen the platform fills one pixel short on the right and bottom.
    if (P.HasBrush() && W > 1 && H > 1) P->fillRect(QRect(X1, Y1, W - 1, H - 1), P.Brush());
    Changed();
    return;
  }
  // Example: (0,0)-(10,10) with a pen of width 2 fills the interior (2,2) 6x6, draws bands at rows
  // 0-1 and 8-9, then columns 0-1 and 8-9 for rows 2-7.
  int PW = std::max(1, FPen->Width());
  if (P.HasBrush() && W > 2 * PW && H > 2 * PW) P->fillRect(QRect(X1 + PW, Y1 + PW, W - 2 * PW, H - 2 * PW), P.Brush());
  if (FPen->Style() == psSolid || FPen->Style() == psInsideFrame) {
    QColor C = P.PenColor();
    // The bands are clamped to the rectangle's size, so a pen wider than the rectangle never
    // paints outside it.
    int TW = std::min(PW, H), LW = std::min(PW, W);
    P->fillRect(QRect(X1, Y1, W, TW), C);
    P->fillRect(QRect(X1, Y2 - TW, W, TW), C);
    if (H > 2 * TW) {
      P->fillRect(QRect(X1, Y1 + TW, LW, H - 2 * TW), C);
      P->fillRect(QRect(X2 - LW, Y1 + TW, LW, H - 2 * TW), C);
    }
  } else {
    // Patterned pens are stroked by Qt. A one-pixel stroke uses a rectangle one pixel smaller,
    // because Qt's outline covers one pixel more. A wider stroke is centred half its width inside
    // the bounds so it stays within them.
    P->setPen(P.Pen());
    P->setBrush(Qt::NoBrush);
    if (PW == 1)
      P->drawRect(QRect(X1, Y1, W - 1, H - 1));
    else
      P->drawRect(QRectF(X1 + PW / 2.0, Y1 + PW / 2.0, W - PW, H - PW));
  }
  Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) {
  TCanvasPainter P(*this);
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  if (!P || X2 - X1 <= 0 || Y2 - Y1 <= 0 || P.Nop()) return;
  P->setPen(P.Pen());
  P->setBrush(P.Brush());
  // Width and height are reduced by one so the right and bottom edges stay exclusive, as in
  // Rectangle.
  P->drawEllipse(QRect(X1, Y1, X2 - X1 - 1, Y2 - Y1 - 1));
  Changed();
}

void TCanvas::LineTo(int X, int Y) {
  TPoint From = FPenPos;
  // The pen position moves even when nothing can be drawn: no painter, no pen, or a zero-length
  // line.
  FPenPos = {X, Y};
  TCanvasPainter P(*this);
  if (!P || !P.HasPen()) return;
  int DX = X - From.X, DY = Y - From.Y;
  if (DX == 0 && DY == 0) return;
  // A flat cap leaves the end point out, as the platform does.
  P->setPen(P.Pen());
  P->drawLine(QPoint(From.X, From.Y), QPoint(X, Y));
  Changed();
}

static QPolygon ToPolygon(const std::vector<TPoint>& Points) {
  QPolygon Poly;
  for (const TPoint& Pt : Points) Poly << QPoint(Pt.X, Pt.Y);
  return Poly;
}

void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  TCanvasPainter P(*this);
  // Polyline needs at least two points. Polygon below also fills with the brush when the pen is
  // clear, since Pen() then returns NoPen.
  if (!P || !P.HasPen() || Points.size() < 2) return;
  P->setPen(P.Pen());
  P->drawPolyline(ToPolygon(Points));
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  TCanvasPainter P(*this);
  if (!P || P.Nop() || Points.size() < 2) return;
  P->setPen(P.Pen());
  P->setBrush(P.Brush());
  P->drawPolygon(ToPolygon(Points));
  Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  // The pen position advances by the measured text width before painting, so it moves even when
  // there is no device.
  TSize S = TextExtent(Text);
  FPenPos = {X + S.cx, Y};
  TCanvasPainter P(*this);
  if (!P) return;
  QFont F = FFont->QtFont();
  P->setFont(F);
  QFontMetrics M(F, P->device());
  QString T = QString::fromStdString(Text);
  // The brush fills one line height behind the text. The baseline goes at Y plus ascent, so Y is
  // the top of the text.
  if (P.HasBrush()) P->fillRect(QRect(X, Y, M.horizontalAdvance(T), M.height()), P.Brush());
  P->setPen(ColorToQColor(FFont->Color()));
  P->drawText(QPoint(X, Y + M.ascent()), T);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text) {
  TCanvasPainter P(*this);
  if (!P) return;
  QFont F = FFont->QtFont();
  P->setFont(F);
  QFontMetrics M(F, P->device());
  // The clip narrowing to R lasts only for this call, because the painter's saved state is
  // restored afterwards.
  P->setClipRect(ToQRect(R), Qt::IntersectClip);
  // The brush fills all of R, not just the area under the text.
  if (P.HasBrush() && R.Width() > 0 && R.Height() > 0) P->fillRect(ToQRect(R), P.Brush());
  P->setPen(ColorToQColor(FFont->Color()));
  P->drawText(QPoint(X, Y + M.ascent()), QString::fromStdString(Text));
  Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) const {
  QFontMetrics M(FFont->QtFont());
  // The height is the font's line height whatever the text is; an empty string gives width 0 and a
  // full height.
  return {M.horizontalAdvance(QString::fromStdString(Text)), M.height()};
}

int TCanvas::TextWidth(const std::string& Text) const { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const std::string& Text) const { return TextExtent(Text).cy; }

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  // Draws the graphic at its natural size, using the same path as StretchDraw.
  StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  TCanvasPainter P(*this);
  if (!P) return;
  // Graphics draw on the Handle; a bitmap's canvas has one only for now.
  QPainter* Old = FHandle;
  // Once the graphic has drawn, the canvas's own painter, if it had one, is put back.
  FHandle = P.operator->();
  Graphic->Draw(*this, R);
  FHandle = Old;
  Changed();
}

TColor TCanvas::Pixels(int X, int Y) const {
  // Pixel access works only when the device is a QImage; any other device, or coordinates outside
  // the image, read as clNone.
  auto* Img = dynamic_cast<QImage*>(Device());
  if (!Img || !Img->valid(X, Y)) return clNone;
  return QColorToColor(Img->pixelColor(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  auto* Img = dynamic_cast<QImage*>(Device());
  // Writes on other devices or outside the image are dropped without firing Changed.
  if (!Img || !Img->valid(X, Y)) return;
  Img->setPixelColor(X, Y, ColorToQColor(Value));
  Changed();
}

TRect TCanvas::ClipRect() const {
  // While painting, this is the painter's clip bounds, or the whole device when nothing is
  // clipped. Otherwise it is the device's full size, and an empty rectangle when there is no
  // device.
  if (FHandle) {
    QRect C = FHandle->hasClipping() ? FHandle->clipBoundingRect().toAlignedRect()
                                     : QRect(0, 0, FHandle->device()->width(), FHandle->device()->height());
    return Bounds(C.x(), C.y(), C.width(), C.height());
  }
  if (QPaintDevice* D = Device()) return Bounds(0, 0, D->width(), D->height());
  return {};
}
