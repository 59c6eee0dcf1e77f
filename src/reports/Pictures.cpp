/*
 * Registers the stored properties of shapes, images, data-bound images and rich text, and paints
 * them. The drawing of shapes and rich text is split out into DrawShape and DrawRichText, which
 * take any QPainter and rectangle. Paint calls them with the design canvas's painter when it has
 * one. Data-bound controls show a placeholder naming their field in design. Rich text is laid out
 * at zoom-100 width and drawn scaled, and every Paint ends with PaintFrame.
 */
#include "reports/Pictures.h"

#include "reports/ReportPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// TQRShape
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRShape) {
  using T = TQRShape;
  // A shape stores its size only when it is not the 65 pixels it starts with.
  C.Publish("Width").Default(65);
  C.Publish("Height").Default(65);
  C.Prop("Brush", &T::Brush, &T::SetBrush);
  C.Prop("Pen", &T::Pen, &T::SetPen);
  C.Prop("Shape", &T::Shape, &T::SetShape);
  C.Prop("VertAdjust", &T::VertAdjust, &T::SetVertAdjust).Default(0);
}

// Pen and brush changes repaint the shape. The starting 65 by 65 matches the Default(65) above, so
// an unchanged size is not stored.
TQRShape::TQRShape(TComponent* AOwner) : TQRPrintable(AOwner), FPen(new TPen), FBrush(new TBrush) {
  FPen->SetOnChange([this](TObject*) { Invalidate(); });
  FBrush->SetOnChange([this](TObject*) { Invalidate(); });
  SetBounds(Left(), Top(), 65, 65);
}

TQRShape::~TQRShape() {
  FPen->Free();
  FBrush->Free();
}

// A temporary canvas with copies of the shape's pen and brush draws through the given painter; its
// handle is cleared at the end.
void TQRShape::DrawShape(QPainter& Painter, const TRect& R) const {
  using namespace ReportPainting;
  TCanvas C;
  C.SetHandle(&Painter);
  int X = R.Left, Y = R.Top, W = R.Width(), H = R.Height();
  C.Pen()->Assign(FPen);
  C.Brush()->Assign(FBrush);
  // A pen of width 0 draws one pixel, as on the platform; every line keeps
  // inside the bounds, the centred ones straddle the middle.
  int P = std::max(1, FPen->Width());
  switch (FShape) {
    case qrsRectangle: C.Rectangle(R); break;
    // Example: pen width 4 and W of 20 draw a vertical line at X+8, four pixels wide around the
    // middle at X+10; the circle is inset by 2 on each side.
    case qrsCircle: C.Ellipse(X + P / 2, Y + P / 2, X + W - P / 2, Y + H - P / 2); break;
    case qrsVertLine: VertLine(C, X + W / 2 - P / 2, Y, Y + H, P); break;
    case qrsHorLine: HorzLine(C, X, X + W, Y + H / 2 - P / 2, P); break;
    case qrsTopAndBottom:
      // The width is capped at the height. Example: H of 3 with pen 4 draws two 3-pixel lines at
      // the same place.
      HorzLine(C, X, X + W, Y, std::min(P, H));
      HorzLine(C, X, X + W, Y + H - std::min(P, H), std::min(P, H));
      break;
    case qrsRightAndLeft:
      VertLine(C, X, Y, Y + H, std::min(P, W));
      VertLine(C, X + W - std::min(P, W), Y, Y + H, std::min(P, W));
      break;
  }
  C.SetHandle(nullptr);
}

void TQRShape::Paint() {
  // Without a painter only the frame is drawn.
  if (QPainter* P = Canvas()->Handle()) DrawShape(*P, ClientRect());
  PaintFrame();
}

// ---------------------------------------------------------------------------
// TQRImage, TQRDBImage
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRImage) {
  using T = TQRImage;
  C.Publish("AutoSize").Default(false);
  C.Prop("Center", &T::Center, &T::SetCenter).Default(false);
  C.Prop("Picture", &T::Picture, &T::SetPicture);
  C.Prop("Stretch", &T::Stretch, &T::SetStretch).Default(false);
}

// When AutoSize is on, a loaded picture with a non-zero width resizes the control to the picture's
// pixels; an empty picture leaves the bounds alone.
TQRImage::TQRImage(TComponent* AOwner) : TQRPrintable(AOwner), FPicture(new TPicture) {
  FAutoSize = false;
  FPicture->SetOnChange([this](TObject*) {
    if (FAutoSize && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
  });
  SetBounds(Left(), Top(), 105, 105);
}

TQRImage::~TQRImage() { FPicture->Free(); }

// Turning AutoSize on resizes at once; turning it off keeps the current bounds.
void TQRImage::SetAutoSize(bool Value) {
  inherited::SetAutoSize(Value);
  if (Value && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TQRImage::Paint() {
  TGraphic* Graphic = FPicture->Graphic();
  // No graphic, or an empty one, shows a placeholder labelled with the control's name.
  if (!Graphic || Graphic->Empty())
    ReportPainting::DrawPlaceholder(*Canvas(), ClientRect(), Name());
  else if (QPainter* P = Canvas()->Handle())
    ReportPainting::DrawGraphic(*P, ClientRect(), Graphic, FStretch, FCenter);
  PaintFrame();
}

OMB_IMPLEMENT_CLASS(TQRDBImage) {
  using T = TQRDBImage;
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
  C.Prop("Center", &T::Center, &T::SetCenter).Default(false);
  C.Prop("Stretch", &T::Stretch, &T::SetStretch).Default(false);
}

TQRDBImage::TQRDBImage(TComponent* AOwner) : TQRPrintable(AOwner) { SetBounds(Left(), Top(), 105, 105); }

// The design placeholder names the field through the data set, so it is repainted.
void TQRDBImage::SetDataSet(TDataSet* Value) {
  FDataSet.Set(Value);
  Invalidate();
}

void TQRDBImage::Paint() {
  // In design the field stands where its picture will print.
  std::string Field = FieldDesignText(FDataSet, FDataField);
  ReportPainting::DrawPlaceholder(*Canvas(), ClientRect(), Field.empty() ? Name() : Field);
  PaintFrame();
}

// ---------------------------------------------------------------------------
// Rich text
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TQRCustomRichText) {
  using T = TQRCustomRichText;
  C.Declare("Lines", &T::Lines, &T::SetLines);
  C.Declare("ParentRichEdit", &T::ParentRichEdit, &T::SetParentRichEdit);
  C.Declare("HiresExport", &T::HiresExport, &T::SetHiresExport).Default(false);
  C.Declare("YIncrement", &T::YIncrement, &T::SetYIncrement).Default(50);
}

// Any change to the lines repaints the control.
TQRCustomRichText::TQRCustomRichText(TComponent* AOwner) : TQRPrintable(AOwner), FLines(new TStringList) {
  SetColor(clWindow);
  FAutoSize = false;
  FLines->SetOnChange([this](TObject*) { Invalidate(); });
  SetBounds(Left(), Top(), 100, 100);
}

TQRCustomRichText::~TQRCustomRichText() { FLines->Free(); }

namespace {

// Text laid out as rich text in the control's font and alignment, Width
// pixels wide at zoom 100.
void LayOutRichText(QTextDocument& Doc, const TQRCustomRichText& Control, const std::string& Text, double Width) {
  // With no margin the text starts at the control's edge. Alignment other than right or centre
  // lays out left.
  Doc.setDocumentMargin(0);
  Doc.setDefaultFont(Control.Font()->QtFont());
  QTextOption Option = Doc.defaultTextOption();
  Option.setAlignment(Control.Alignment() == taRightJustify ? Qt::AlignRight
                      : Control.Alignment() == taCenter     ? Qt::AlignHCenter
                                                            : Qt::AlignLeft);
  Doc.setDefaultTextOption(Option);
  ReportPainting::FillRichText(Doc, ReportPainting::ScreenText(Text, Control.Font()->Charset()));
  Doc.setTextWidth(Width);
}

}  // namespace

void TQRCustomRichText::DrawRichText(QPainter& Painter, const TRect& R, int Zoom, const std::string& Text,
                                     int SkipY) const {
  if (R.Width() <= 0 || R.Height() <= 0 || Text.empty()) return;
  // Laid out at full size and drawn scaled, so that the lines break at
  // the same words at every zoom.
  double Scale = (Zoom > 0 ? Zoom : 100) / 100.0;
  QTextDocument Doc;
  LayOutRichText(Doc, *this, Text, R.Width() / Scale);
  QAbstractTextDocumentLayout::PaintContext Context;
  Context.palette.setColor(QPalette::Text, ColorToQColor(Font()->Color()));
  Context.clip = QRectF(0, SkipY, R.Width() / Scale, R.Height() / Scale);
  Painter.save();
  // The clip is set in device pixels before the transforms. SkipY is applied after the scale, so
  // at zoom 200 a SkipY of 120 moves the text up 240 pixels. save and restore return the painter
  // to the caller unchanged.
  Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
  Painter.translate(R.Left, R.Top);
  Painter.scale(Scale, Scale);
  Painter.translate(0, -SkipY);
  Doc.documentLayout()->draw(&Painter, Context);
  Painter.restore();
}

int TQRCustomRichText::RichTextHeight(const std::string& Text, int Width) const {
  if (Text.empty() || Width <= 0) return 0;
  QTextDocument Doc;
  LayOutRichText(Doc, *this, Text, Width);
  // The height is rounded up, so 40.2 gives 41. Empty text or a width of zero or less gives 0.
  return static_cast<int>(std::ceil(Doc.size().height()));
}

void TQRCustomRichText::Paint() {
  std::string Shown = DesignText();
  if (Shown.empty()) {
    // Nothing to show goes to PaintText as an empty string, with no document laid out.
    PaintText({});
    return;
  }
  PaintBackground();
  if (QPainter* P = Canvas()->Handle()) DrawRichText(*P, ClientRect(), ReportZoom(ParentReport()), Shown);
  PaintFrame();
}

std::string TQRCustomRichText::Text() const {
  std::string R;
  // Lines are joined with "\n" and no trailing one: "a" and "b" give "a\nb", and no lines give an
  // empty string.
  for (int I = 0; I < FLines->Count(); ++I) R += (I ? "\n" : "") + FLines->Strings(I);
  return R;
}

OMB_IMPLEMENT_CLASS(TQRRichText) {
  C.Publish({"Alignment", "AutoStretch"});
  C.Publish("Color").Stored(true);
  C.Publish("Font").Stored(true);
  C.Publish("HiresExport");
  C.Publish("Transparent").Default(false);
  C.Publish({"YIncrement", "Lines", "ParentRichEdit"});
}

// The data-bound variant publishes its field binding in place of Lines.
OMB_IMPLEMENT_CLASS(TQRDBRichText) {
  using T = TQRDBRichText;
  C.Publish({"Alignment", "AutoStretch"});
  C.Publish("Color").Stored(true);
  C.Publish("Font").Stored(true);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
}

// DesignText depends on the data set, so the control is repainted.
void TQRDBRichText::SetDataSet(TDataSet* Value) {
  FDataSet.Set(Value);
  Invalidate();
}
