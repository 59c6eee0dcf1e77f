/*
 * Holds images of one shared size, each scaled to that size and converted to premultiplied ARGB
 * when added. Image raises for a bad index while Draw skips one silently, and changing either side
 * empties the list.
 */
#include "controls/ImgList.h"

#include <QImage>
#include <QPainter>

OMB_IMPLEMENT_CLASS(TImageList) {
  C.Prop("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
  C.Prop("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}
TImageList::~TImageList() = default;

// Changing the size empties the list, as on the platform.
void TImageList::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = std::max(1, Value);
  Clear();
}

void TImageList::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = std::max(1, Value);
  Clear();
}

int TImageList::AddImage(const QImage& Image) {
  int First = Count();
  if (Image.isNull()) return -1;
  // A strip yields as many whole FWidth-wide parts as fit: 48 pixels at width 16 give three
  // images, 40 give two with the last 8 columns dropped, and 10 give one, the whole image
  // stretched.
  int Parts = std::max(1, Image.width() / FWidth);
  for (int I = 0; I < Parts; ++I) {
    QImage Part = Image.width() >= FWidth * Parts ? Image.copy(I * FWidth, 0, FWidth, Image.height()) : Image;
    FImages.push_back(
        std::make_unique<QImage>(Part.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  }
  return First;
}

int TImageList::Add(TBitmap* Image, TBitmap*) {
  if (!Image || Image->Empty()) return -1;
  if (!Image->Transparent()) return AddImage(Image->Image());
  // The bottom-left colour is the key: each pixel of exactly that colour becomes fully transparent
  // before adding. Mask is not read.
  QImage Masked = Image->Image().convertToFormat(QImage::Format_ARGB32);
  QRgb Key = Masked.pixel(0, Masked.height() - 1);
  for (int Y = 0; Y < Masked.height(); ++Y)
    for (int X = 0; X < Masked.width(); ++X)
      if (Masked.pixel(X, Y) == Key) Masked.setPixel(X, Y, 0);
  return AddImage(Masked);
}

void TImageList::Delete(int Index) {
  // Called for its index check alone, so a bad index raises before erase.
  Image(Index);
  FImages.erase(FImages.begin() + Index);
}

void TImageList::Clear() { FImages.clear(); }

const QImage& TImageList::Image(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EInvalidOperation(Format("Invalid image index %d (the list %s holds %d)", {Index, Name(), Count()}));
  return *FImages[Index];
}

void TImageList::GetBitmap(int Index, TBitmap* Bitmap) const {
  if (Bitmap) Bitmap->SetImage(Image(Index));
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  QPainter* P = Canvas ? Canvas->Handle() : nullptr;
  if (!P || Index < 0 || Index >= Count()) return;
  // Disabled images are drawn at 40% opacity, which is reset afterwards so later drawing on the
  // painter is unaffected.
  if (!Enabled) P->setOpacity(0.4);
  P->drawImage(X, Y, *FImages[Index]);
  if (!Enabled) P->setOpacity(1.0);
}
