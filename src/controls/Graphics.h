// Graphics: colours in the platform's $00BBGGRR layout with their names,
// fonts, pens and brushes, the canvas over QPainter, and pictures (bitmaps,
// JPEG and PNG images) that stream their image file bytes unchanged.
#pragma once

#include "classes/Classes.h"
#include "controls/Windows.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QFont;
class QImage;
class QPainter;
class QPaintDevice;

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

// $00BBGGRR for an RGB colour; $80000000 + index for a system colour, which
// ColorToRGB resolves through the application's palette.
OMB_INTEGER_TYPE(TColor, int)

inline constexpr TColor SystemColor(int Index) { return TColor(int(0x80000000u | unsigned(Index))); }

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);

inline constexpr TColor clBlack = TColor(0x000000);
inline constexpr TColor clMaroon = TColor(0x000080);
inline constexpr TColor clGreen = TColor(0x008000);
inline constexpr TColor clOlive = TColor(0x008080);
inline constexpr TColor clNavy = TColor(0x800000);
inline constexpr TColor clPurple = TColor(0x800080);
inline constexpr TColor clTeal = TColor(0x808000);
inline constexpr TColor clGray = TColor(0x808080);
inline constexpr TColor clSilver = TColor(0xC0C0C0);
inline constexpr TColor clRed = TColor(0x0000FF);
inline constexpr TColor clLime = TColor(0x00FF00);
inline constexpr TColor clYellow = TColor(0x00FFFF);
inline constexpr TColor clBlue = TColor(0xFF0000);
inline constexpr TColor clFuchsia = TColor(0xFF00FF);
inline constexpr TColor clAqua = TColor(0xFFFF00);
inline constexpr TColor clLtGray = TColor(0xC0C0C0);
inline constexpr TColor clDkGray = TColor(0x808080);
inline constexpr TColor clWhite = TColor(0xFFFFFF);
inline constexpr TColor clNone = TColor(0x1FFFFFFF);
inline constexpr TColor clDefault = TColor(0x20000000);

inline constexpr TColor RGB(int R, int G, int B) { return TColor((B & 0xFF) << 16 | (G & 0xFF) << 8 | (R & 0xFF)); }
inline constexpr int GetRValue(int Color) { return Color & 0xFF; }
inline constexpr int GetGValue(int Color) { return (Color >> 8) & 0xFF; }
inline constexpr int GetBValue(int Color) { return (Color >> 16) & 0xFF; }

// The RGB value of a colour: system colours through the palette.
int ColorToRGB(TColor Color);
// The identifier of the colour table, or '$' and eight upper-case hex digits.
std::string ColorToString(TColor Color);
// An identifier of the table (any case) or a whole number, decimal or '$'
// hex. Raises EConvertError for anything else.
TColor StringToColor(std::string_view S);
bool ColorToIdent(int32_t Color, std::string& Ident);
bool IdentToColor(std::string_view Ident, int32_t& Color);
// Calls Proc with each identifier of the table, in the table's order.
using TGetStrProc = std::function<void(const std::string& S)>;
void GetColorValues(const TGetStrProc& Proc);

// Qt's side of a colour; clNone and clDefault come out transparent.
QColor ColorToQColor(TColor Color);
TColor QColorToColor(const QColor& Color);

// ---------------------------------------------------------------------------
// Fonts, pens, brushes
// ---------------------------------------------------------------------------

OMB_INTEGER_TYPE(TFontCharset, unsigned char)
inline constexpr unsigned char ANSI_CHARSET = 0;
inline constexpr unsigned char DEFAULT_CHARSET = 1;
inline constexpr unsigned char SYMBOL_CHARSET = 2;
inline constexpr unsigned char MAC_CHARSET = 77;
inline constexpr unsigned char SHIFTJIS_CHARSET = 128;
inline constexpr unsigned char HANGEUL_CHARSET = 129;
inline constexpr unsigned char JOHAB_CHARSET = 130;
inline constexpr unsigned char GB2312_CHARSET = 134;
inline constexpr unsigned char CHINESEBIG5_CHARSET = 136;
inline constexpr unsigned char GREEK_CHARSET = 161;
inline constexpr unsigned char TURKISH_CHARSET = 162;
inline constexpr unsigned char VIETNAMESE_CHARSET = 163;
inline constexpr unsigned char HEBREW_CHARSET = 177;
inline constexpr unsigned char ARABIC_CHARSET = 178;
inline constexpr unsigned char BALTIC_CHARSET = 186;
inline constexpr unsigned char RUSSIAN_CHARSET = 204;
inline constexpr unsigned char THAI_CHARSET = 222;
inline constexpr unsigned char EASTEUROPE_CHARSET = 238;
inline constexpr unsigned char OEM_CHARSET = 255;
bool CharsetToIdent(int32_t Charset, std::string& Ident);
bool IdentToCharset(std::string_view Ident, int32_t& Charset);

OMB_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
OMB_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
OMB_SET(TFontStyles, TFontStyle)
OMB_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
         pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
OMB_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
OMB_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)
// Where text sits in a box from top to bottom (labels, report printables).
OMB_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)

// Fonts, pens and brushes announce every change through OnChange.
class TGraphicsObject : public TPersistent {
  OMB_CLASS(TGraphicsObject, TPersistent)
public:
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
  TGraphicsObject() = default;
  virtual void Changed();

private:
  TNotifyEvent FOnChange;
};

// Size and Height are one value seen two ways, at 96 pixels per inch:
// Size = round(-Height * 72 / 96). Only Height is stored.
class TFont : public TGraphicsObject {
  OMB_CLASS(TFont, TGraphicsObject)
public:
  // The platform's default: "MS Sans Serif", 8 points (height -11),
  // clWindowText, DEFAULT_CHARSET, no style.
  TFont();
  void Assign(TPersistent* Source) override;

  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Negative: character height in pixels without internal leading.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch Value);
  // Points.
  int Size() const;
  void SetSize(int Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  int PixelsPerInch() const { return 96; }

  // The Qt font this font stands for (pixel size from Height).
  QFont QtFont() const;
  bool SameAs(const TFont& Other) const;

private:
  TFontCharset FCharset = TFontCharset(DEFAULT_CHARSET);
  TColor FColor = clWindowText;
  int FHeight = -11;
  std::string FName = "MS Sans Serif";
  TFontPitch FPitch = fpDefault;
  TFontStyles FStyle;
};

class TPen : public TGraphicsObject {
  OMB_CLASS(TPen, TGraphicsObject)
public:
  TPen() = default;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);

private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int FWidth = 1;
};

class TBrush : public TGraphicsObject {
  OMB_CLASS(TBrush, TGraphicsObject)
public:
  TBrush() = default;
  void Assign(TPersistent* Source) override;

  TColor Color() const { return FColor; }
  // Setting a colour makes a clear brush solid, as on the platform.
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);

private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------

class TGraphic;

struct TSize {
  int cx = 0;
  int cy = 0;
};

// Drawing with the platform's pixel rules on a QPainter. A control's canvas
// draws only while the control paints (its Handle is then set); a bitmap's
// canvas draws on the bitmap at any time.
class TCanvas : public TPersistent {
  OMB_CLASS(TCanvas, TPersistent)
public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TPen* Pen() const { return FPen; }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  TBrush* Brush() const { return FBrush; }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

  // The painter drawn on; nil outside painting for a control's canvas.
  QPainter* Handle() const { return FHandle; }
  void SetHandle(QPainter* Value) { FHandle = Value; }
  bool HandleAllocated() const { return FHandle != nullptr || Device() != nullptr; }

  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint Value) { FPenPos = Value; }

  // Fills with the brush; Right and Bottom are not filled.
  void FillRect(const TRect& R);
  // A one-pixel frame in the brush colour, inside R.
  void FrameRect(const TRect& R);
  // Outline with the pen inside the rectangle (Right and Bottom exclusive),
  // inside filled with the brush.
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
  // Draws from PenPos up to, not including, (X, Y).
  void LineTo(int X, int Y);
  void Polyline(const std::vector<TPoint>& Points);
  void Polygon(const std::vector<TPoint>& Points);
  // Text with its top-left corner at (X, Y); the background is filled with
  // the brush unless the brush is clear.
  void TextOut(int X, int Y, const std::string& Text);
  // TextOut clipped to R; R is filled with the brush first unless clear.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  int TextWidth(const std::string& Text) const;
  int TextHeight(const std::string& Text) const;
  TSize TextExtent(const std::string& Text) const;
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  // Only on canvases with a device of their own (bitmaps).
  TColor Pixels(int X, int Y) const;
  void SetPixels(int X, int Y, TColor Value);
  TRect ClipRect() const;

protected:
  // A device to open a painter on when no Handle is set (bitmaps).
  virtual QPaintDevice* Device() const { return nullptr; }
  virtual void Changed() {}

private:
  friend class TCanvasPainter;
  TFont* FFont;
  TPen* FPen;
  TBrush* FBrush;
  QPainter* FHandle = nullptr;
  TPoint FPenPos;
};

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

OMB_EXCEPTION(EInvalidGraphic, Exception)

// An image. Graphics loaded from a stream or file keep the file's bytes and
// write them back unchanged until they are drawn on.
class TGraphic : public TPersistent {
  OMB_CLASS(TGraphic, TPersistent)
public:
  ~TGraphic() override;

  bool Empty() const;
  int Width() const;
  int Height() const;
  virtual void SetWidth(int Value);
  virtual void SetHeight(int Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool Modified() const { return FModified; }

  // The image file: all bytes of Stream from its position.
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  // The file's bytes as written by SaveToStream.
  std::string Bytes();
  void Assign(TPersistent* Source) override;

  // The platform's binary form: a 4-byte little-endian count, then the file.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);

  // The decoded image (ARGB32 premultiplied or RGB32).
  const QImage& Image() const;
  void SetImage(const QImage& Value);
  virtual void Draw(TCanvas& Canvas, const TRect& R);

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

protected:
  TGraphic();
  // Qt's name of the file format written ("BMP", "JPEG", "PNG").
  virtual const char* FileFormat() const = 0;
  void Changed();
  // The image was drawn on: the kept bytes no longer describe it.
  void Touch();

private:
  std::unique_ptr<QImage> FImage;
  std::string FBytes;
  bool FModified = false;
  bool FTransparent = false;
  TNotifyEvent FOnChange;
};
using TGraphicClass = TClass;

class TBitmap : public TGraphic {
  OMB_CLASS(TBitmap, TGraphic)
public:
  TBitmap();
  ~TBitmap() override;
  // Draws on the bitmap.
  TCanvas* Canvas();
  // The colour of the bottom-left pixel, which is drawn see-through when
  // Transparent is set.
  TColor TransparentColor() const;
  void Draw(TCanvas& Canvas, const TRect& R) override;

protected:
  const char* FileFormat() const override { return "BMP"; }

private:
  friend class TBitmapCanvas;
  TCanvas* FCanvas = nullptr;
};

class TJPEGImage : public TGraphic {
  OMB_CLASS(TJPEGImage, TGraphic)
public:
  TJPEGImage() = default;

protected:
  const char* FileFormat() const override { return "JPEG"; }
};

class TPNGObject : public TGraphic {
  OMB_CLASS(TPNGObject, TGraphic)
public:
  TPNGObject() = default;

protected:
  const char* FileFormat() const override { return "PNG"; }
};

// Holds one graphic of any kind; streams it as "Data": a length byte, the
// graphic's class name, then the graphic's ReadData/WriteData form.
class TPicture : public TPersistent {
  OMB_CLASS(TPicture, TPersistent)
public:
  TPicture();
  ~TPicture() override;

  TGraphic* Graphic() const { return FGraphic; }
  // Copies Value (nil empties the picture).
  void SetGraphic(TGraphic* Value);
  // The graphic as a bitmap: a bitmap is made when it holds something else.
  TBitmap* Bitmap();
  int Width() const;
  int Height() const;

  // The class is chosen by extension: .bmp, .jpg/.jpeg, .png. Raises
  // EInvalidGraphic naming the file for any other.
  void LoadFromFile(const std::string& FileName);
  void SaveToFile(const std::string& FileName);
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

  // Graphic classes known by name to the "Data" form.
  static void RegisterFileFormat(const std::string& Extension, TClass GraphicClass);
  static TClass FindGraphicClass(std::string_view ClassName);

  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream);

private:
  void Changed(TObject* Sender);
  void Replace(TGraphic* Value);
  TGraphic* FGraphic = nullptr;
  TNotifyEvent FOnChange;
};
