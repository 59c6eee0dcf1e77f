#include "reports/Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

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
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  C.Pen()->Assign(FPen);
  C.Brush()->Assign(FBrush);
  int W = R.Width(), H = R.Height();
  switch (FShape) {
    case qrsRectangle:
      C.Rectangle(R);
      break;
    case qrsCircle:
      C.Ellipse(R);
      break;
    case qrsVertLine:
      C.MoveTo(W / 2, 0);
      C.LineTo(W / 2, H);
      break;
    case qrsHorLine:
      C.MoveTo(0, H / 2);
      C.LineTo(W, H / 2);
      break;
    case qrsTopAndBottom:
      C.MoveTo(0, 0);
      C.LineTo(W, 0);
      C.MoveTo(0, H - 1);
      C.LineTo(W, H - 1);
      break;
    case qrsRightAndLeft:
      C.MoveTo(0, 0);
      C.LineTo(0, H);
      C.MoveTo(W - 1, 0);
      C.LineTo(W - 1, H);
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
  if (!Graphic || Graphic->Empty()) return;
  if (FStretch) {
    C.StretchDraw(R, Graphic);
  } else if (FCenter) {
    C.Draw((R.Width() - Graphic->Width()) / 2, (R.Height() - Graphic->Height()) / 2, Graphic);
  } else {
    C.Draw(0, 0, Graphic);
  }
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
  SetReference(this, FDataSet, Value);
  Invalidate();
}

void TQRDBImage::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}

void TQRDBImage::Paint() {
  // In design the field's name stands where its picture will print.
  PaintText(FDataField.empty() ? Name() : FDataField);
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

void TQRCustomRichText::SetParentRichEdit(TComponent* Value) { SetReference(this, FParentRichEdit, Value); }

void TQRCustomRichText::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FParentRichEdit) FParentRichEdit = nullptr;
}

void TQRCustomRichText::Paint() {
  std::string Text = FLines->Text();
  if (Text.empty()) {
    PaintText(Name());
    return;
  }
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  C.Brush()->SetStyle(bsSolid);
  C.Brush()->SetColor(Color());
  C.FillRect(R);
  // Lines hold rich text or plain lines; Qt tells them apart.
  if (QPainter* P = C.Handle()) {
    QTextDocument Doc;
    Doc.setDefaultFont(Font()->QtFont());
    Doc.setPlainText(QString::fromStdString(Text));
    Doc.setTextWidth(R.Width());
    P->save();
    P->setClipRect(0, 0, R.Width(), R.Height());
    Doc.drawContents(P);
    P->restore();
  }
  PaintFrame();
}

OMB_IMPLEMENT_CLASS(TQRRichText) {
  C.Publish("Alignment");
  C.Publish("AutoStretch");
  C.Publish("Color").Stored(true);
  C.Publish("Font").Stored(true);
  C.Publish("HiresExport");
  C.Publish("Transparent").Default(false);
  C.Publish("YIncrement");
  C.Publish("Lines");
  C.Publish("ParentRichEdit");
}

OMB_IMPLEMENT_CLASS(TQRDBRichText) {
  using T = TQRDBRichText;
  C.Publish("Alignment");
  C.Publish("AutoStretch");
  C.Publish("Color").Stored(true);
  C.Publish("Font").Stored(true);
  C.Prop("DataField", &T::DataField, &T::SetDataField);
  C.Prop("DataSet", &T::DataSet, &T::SetDataSet);
}

void TQRDBRichText::SetDataSet(TDataSet* Value) {
  SetReference(this, FDataSet, Value);
  Invalidate();
}

void TQRDBRichText::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDataSet) FDataSet = nullptr;
}
