#include "reports/Pictures.h"

#include "reports/ReportPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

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

TQRShape::TQRShape(TComponent* AOwner) : TQRPrintable(AOwner), FPen(new TPen), FBrush(new TBrush) {
  FPen->SetOnChange([this](TObject*) { Invalidate(); });
  FBrush->SetOnChange([this](TObject*) { Invalidate(); });
  SetBounds(Left(), Top(), 65, 65);
}

TQRShape::~TQRShape() {
  FPen->Free();
  FBrush->Free();
}

void TQRShape::Paint() {
  using namespace ReportPainting;
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  int W = R.Width(), H = R.Height();
  C.Pen()->Assign(FPen);
  C.Brush()->Assign(FBrush);
  // A pen of width 0 draws one pixel, as on the platform; every line keeps
  // inside the bounds, the centred ones straddle the middle.
  int P = std::max(1, FPen->Width());
  switch (FShape) {
    case qrsRectangle: C.Rectangle(R); break;
    case qrsCircle: C.Ellipse(P / 2, P / 2, W - P / 2, H - P / 2); break;
    case qrsVertLine: VertLine(C, W / 2 - P / 2, 0, H, P); break;
    case qrsHorLine: HorzLine(C, 0, W, H / 2 - P / 2, P); break;
    case qrsTopAndBottom:
      HorzLine(C, 0, W, 0, std::min(P, H));
      HorzLine(C, 0, W, H - std::min(P, H), std::min(P, H));
      break;
    case qrsRightAndLeft:
      VertLine(C, 0, 0, H, std::min(P, W));
      VertLine(C, W - std::min(P, W), 0, H, std::min(P, W));
      break;
  }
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

TQRImage::TQRImage(TComponent* AOwner) : TQRPrintable(AOwner), FPicture(new TPicture) {
  FAutoSize = false;
  FPicture->SetOnChange([this](TObject*) {
    if (FAutoSize && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
    Invalidate();
  });
  SetBounds(Left(), Top(), 105, 105);
}

TQRImage::~TQRImage() { FPicture->Free(); }

void TQRImage::SetAutoSize(bool Value) {
  inherited::SetAutoSize(Value);
  if (Value && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TQRImage::PaintPicture(TGraphic* Graphic) {
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  if (!Graphic || Graphic->Empty()) {
    ReportPainting::DrawPlaceholder(C, R, Name());
    return;
  }
  // Stretched to the bounds without keeping its proportions, as it prints;
  // otherwise at its own size, cut at the bounds.
  if (FStretch)
    C.StretchDraw(R, Graphic);
  else if (FCenter)
    C.Draw(R.Left + (R.Width() - Graphic->Width()) / 2, R.Top + (R.Height() - Graphic->Height()) / 2, Graphic);
  else
    C.Draw(R.Left, R.Top, Graphic);
}

void TQRImage::Paint() {
  PaintPicture(FPicture->Graphic());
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

TQRCustomRichText::TQRCustomRichText(TComponent* AOwner) : TQRPrintable(AOwner), FLines(new TStringList) {
  SetColor(clWindow);
  FAutoSize = false;
  FLines->SetOnChange([this](TObject*) { Invalidate(); });
  SetBounds(Left(), Top(), 100, 100);
}

TQRCustomRichText::~TQRCustomRichText() { FLines->Free(); }

void TQRCustomRichText::Paint() {
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  std::string Text = DesignText();
  if (Text.empty()) {
    PaintText({});
    return;
  }
  PaintBackground();
  if (QPainter* P = C.Handle(); P && R.Width() > 0 && R.Height() > 0) {
    QTextDocument Doc;
    Doc.setDocumentMargin(0);
    ReportPainting::UseReportFont(C, Font(), 100);
    Doc.setDefaultFont(C.Font()->QtFont());
    QTextOption Option = Doc.defaultTextOption();
    Option.setAlignment(Alignment() == taRightJustify ? Qt::AlignRight
                        : Alignment() == taCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft);
    Doc.setDefaultTextOption(Option);
    ReportPainting::FillRichText(Doc, ReportPainting::ScreenText(Text, Font()->Charset()));
    // Laid out at full size and drawn scaled, so that the lines break at
    // the same words at every zoom.
    TCustomQuickRep* Report = ParentReport();
    double Scale = (Report ? Report->Zoom() : 100) / 100.0;
    Doc.setTextWidth(R.Width() / Scale);
    QAbstractTextDocumentLayout::PaintContext Context;
    Context.palette.setColor(QPalette::Text, ColorToQColor(Font()->Color()));
    Context.clip = QRectF(0, 0, R.Width() / Scale, R.Height() / Scale);
    P->save();
    P->setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
    P->translate(R.Left, R.Top);
    P->scale(Scale, Scale);
    Doc.documentLayout()->draw(P, Context);
    P->restore();
  }
  PaintFrame();
}

std::string TQRCustomRichText::DesignText() const {
  std::string R;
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

OMB_IMPLEMENT_CLASS(TQRDBRichText) {
  using T = TQRDBRichText;
  C.Publish({"Alignment", "AutoStretch"});
  C.Publish("Color").Stored(true);
  C.Publish("Font").Stored(true);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
}

void TQRDBRichText::SetDataSet(TDataSet* Value) {
  FDataSet.Set(Value);
  Invalidate();
}
