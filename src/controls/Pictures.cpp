// Graphics, second half: images and the picture that holds one.
#include "controls/Graphics.h"

#include "classes/Streams.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <map>

// ---------------------------------------------------------------------------
// TGraphic
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TGraphic) {}

// Starts with a null image, so a new graphic is Empty and has zero size.
TGraphic::TGraphic() : FImage(std::make_unique<QImage>()) {}
TGraphic::~TGraphic() = default;

const QImage& TGraphic::Image() const { return *FImage; }

bool TGraphic::Empty() const { return FImage->isNull() || FImage->width() == 0 || FImage->height() == 0; }
int TGraphic::Width() const { return FImage->width(); }
int TGraphic::Height() const { return FImage->height(); }

// Builds a new W by H white RGB32 image and copies the old one onto its top-left corner, cropping
// or padding it; a side of zero or less gives a null image, which is Empty.
static QImage Resized(const QImage& Old, int W, int H) {
  if (W <= 0 || H <= 0) return QImage();
  QImage N(W, H, QImage::Format_RGB32);
  N.fill(Qt::white);
  if (!Old.isNull()) {
    QPainter P(&N);
    P.drawImage(0, 0, Old);
  }
  return N;
}

// A zero side keeps the other one in a 1-pixel-wide image's place, so that
// setting Width then Height builds up a size.
void TGraphic::SetWidth(int Value) {
  if (Value == Width()) return;
  *FImage = Resized(*FImage, Value, std::max(1, Height()));
  Touch();
}

void TGraphic::SetHeight(int Value) {
  if (Value == Height()) return;
  *FImage = Resized(*FImage, std::max(1, Width()), Value);
  Touch();
}

void TGraphic::SetTransparent(bool Value) {
  if (SetField(FTransparent, Value)) Changed();
}

// Images already in premultiplied ARGB or RGB32 are taken as they are; others are converted to
// whichever of the two matches their alpha, the same pair LoadFromStream yields.
void TGraphic::SetImage(const QImage& Value) {
  *FImage =
      Value.format() == QImage::Format_ARGB32_Premultiplied || Value.format() == QImage::Format_RGB32
          ? Value
          : Value.convertToFormat(Value.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  Touch();
}

void TGraphic::Changed() { FOnChange(this); }

// Every pixel change goes through here: the image is marked modified and the cached file bytes are
// dropped, so the next Bytes call encodes afresh.
void TGraphic::Touch() {
  FModified = true;
  FBytes.clear();
  Changed();
}

// Reads everything from the current position to the end, so the stream must hold just this image
// after its position; ReadData arranges that with a separate memory stream.
void TGraphic::LoadFromStream(TStream& Stream) {
  int64_t Count = Stream.Size() - Stream.Position();
  std::string Bytes(static_cast<size_t>(std::max<int64_t>(Count, 0)), '\0');
  Stream.ReadBuffer(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  QImage Img;
  QByteArray Data = QByteArray::fromRawData(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  // The class's own FileFormat is tried first, then Qt's own detection, so data in another format
  // than the class names still loads.
  if (!Img.loadFromData(Data, FileFormat()) && !Img.loadFromData(Data))
    throw EInvalidGraphic(Format("%s: the data (%d bytes) is not a valid %s image",
                                 {ClassName(), static_cast<long long>(Bytes.size()), FileFormat()}));
  *FImage = Img.convertToFormat(Img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // The bytes read become the cache, so saving an unchanged image writes them back as they were,
  // and FModified is false.
  FBytes = std::move(Bytes);
  FModified = false;
  Changed();
}

// Returns the cached bytes when there are any; an empty image with no cache gives an empty string;
// otherwise the image is encoded in FileFormat and the result cached.
std::string TGraphic::Bytes() {
  if (!FBytes.empty() || Empty()) return FBytes;
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  FImage->save(&Buffer, FileFormat());
  FBytes.assign(Data.constData(), static_cast<size_t>(Data.size()));
  return FBytes;
}

void TGraphic::SaveToStream(TStream& Stream) { Stream.WriteString(Bytes()); }

void TGraphic::LoadFromFile(const std::string& FileName) {
  TFileStream S(FileName, fmOpenRead);
  LoadFromStream(S);
}

void TGraphic::SaveToFile(const std::string& FileName) { WriteFileBytes(FileName, Bytes()); }

// Reads a 4-byte little-endian length, then that many bytes of file data: the bytes 10 01 00 00
// announce 16 + 256 = 272 bytes.
void TGraphic::ReadData(TStream& Stream) {
  uint8_t Count[4];
  Stream.ReadBuffer(Count, 4);
  uint32_t N = Count[0] | Count[1] << 8 | Count[2] << 16 | uint32_t(Count[3]) << 24;
  // A length larger than the bytes left raises before anything is copied.
  if (N > Stream.Size() - Stream.Position())
    throw EInvalidGraphic(Format("%s: the data announces %d bytes but only %d follow",
                                 {ClassName(), static_cast<long long>(N), Stream.Size() - Stream.Position()}));
  // Copying into a separate stream limits LoadFromStream, which reads to the end, to exactly N
  // bytes.
  TMemoryStream Part;
  Part.CopyFrom(Stream, N);
  Part.SetPosition(0);
  LoadFromStream(Part);
}

// Writes the layout ReadData expects: a 4-byte little-endian length, then the encoded bytes.
void TGraphic::WriteData(TStream& Stream) {
  std::string B = Bytes();
  uint32_t N = static_cast<uint32_t>(B.size());
  uint8_t Count[4] = {uint8_t(N), uint8_t(N >> 8), uint8_t(N >> 16), uint8_t(N >> 24)};
  Stream.WriteBuffer(Count, 4);
  Stream.WriteString(B);
}

// Copies pixels and transparency from any graphic; cached bytes are reused only when both are the
// same class, since they are in the source's file format, and a copy with no bytes counts as
// modified.
void TGraphic::Assign(TPersistent* Source) {
  if (auto* G = dynamic_cast<TGraphic*>(Source)) {
    *FImage = *G->FImage;
    FBytes = G->ClassType() == ClassType() ? G->FBytes : std::string();
    FModified = G->FModified || FBytes.empty();
    FTransparent = G->FTransparent;
    Changed();
    return;
  }
  inherited::Assign(Source);
}

void TGraphic::Draw(TCanvas& Canvas, const TRect& R) {
  if (QPainter* P = Canvas.Handle()) P->drawImage(QRect(R.Left, R.Top, R.Width(), R.Height()), *FImage);
}

// ---------------------------------------------------------------------------
// TBitmap
// ---------------------------------------------------------------------------

class TBitmapCanvas final : public TCanvas {
public:
  explicit TBitmapCanvas(TBitmap* Owner) : FBitmap(Owner) {}

protected:
  // Gives the canvas the bitmap's own image to paint on, or no device while it is null, so drawing
  // lands in the bitmap.
  QPaintDevice* Device() const override {
    auto& Img = const_cast<QImage&>(FBitmap->Image());
    return Img.isNull() ? nullptr : &Img;
  }
  // Canvas drawing goes through Touch, which drops the cached bytes and raises OnChange.
  void Changed() override { FBitmap->Touch(); }

private:
  TBitmap* FBitmap;
};

OMB_IMPLEMENT_CLASS(TBitmap) {}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
  if (FCanvas) FCanvas->Free();
}

// Created on first use and owned by the bitmap, whose destructor frees it.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = new TBitmapCanvas(this);
  return FCanvas;
}

// The bottom-left pixel's colour, or clNone for an empty bitmap.
TColor TBitmap::TransparentColor() const {
  if (Empty()) return clNone;
  return QColorToColor(Image().pixelColor(0, Height() - 1));
}

// A transparent bitmap is drawn through a copy in which each pixel of the bottom-left colour gets
// alpha zero; the bitmap itself is left unchanged.
void TBitmap::Draw(TCanvas& Canvas, const TRect& R) {
  if (!Transparent() || Empty()) return TGraphic::Draw(Canvas, R);
  QImage Masked = Image().convertToFormat(QImage::Format_ARGB32);
  QRgb Key = Masked.pixel(0, Masked.height() - 1);
  for (int Y = 0; Y < Masked.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Masked.scanLine(Y));
    for (int X = 0; X < Masked.width(); ++X)
      if (Line[X] == Key) Line[X] = 0;
  }
  if (QPainter* P = Canvas.Handle()) P->drawImage(QRect(R.Left, R.Top, R.Width(), R.Height()), Masked);
}

OMB_IMPLEMENT_CLASS(TJPEGImage) {}
OMB_IMPLEMENT_CLASS(TPNGObject) {}

// ---------------------------------------------------------------------------
// TPicture
// ---------------------------------------------------------------------------
namespace {

struct TFormats {
  std::vector<std::pair<std::string, TClass>> Extensions;
  std::vector<std::pair<std::string, TClass>> Names;
};

// Built once on the first call and never freed; RegisterFileFormat appends to Extensions, and
// Names maps other class names onto the PNG class for reading stored data.
TFormats& Formats() {
  static auto* F = [] {
    auto* R = new TFormats;
    R->Extensions = {{".bmp", TBitmap::StaticClass()},
                     {".jpg", TJPEGImage::StaticClass()},
                     {".jpeg", TJPEGImage::StaticClass()},
                     {".png", TPNGObject::StaticClass()}};
    // Later versions of the platform and its add-ons name PNG images so.
    R->Names = {{"TPngImage", TPNGObject::StaticClass()}, {"TPNGGraphic", TPNGObject::StaticClass()}};
    return R;
  }();
  return *F;
}

}  // namespace

OMB_IMPLEMENT_CLASS(TPicture) {}

TPicture::TPicture() = default;

TPicture::~TPicture() {
  if (FGraphic) FGraphic->Free();
}

void TPicture::RegisterFileFormat(const std::string& Extension, TClass GraphicClass) {
  Formats().Extensions.emplace_back(LowerCase(Extension), GraphicClass);
}

// Searches the built-in class names exactly, then the alternative names ignoring case, then the
// classes registered by extension; nullptr when none matches.
TClass TPicture::FindGraphicClass(std::string_view ClassName) {
  for (TClass C : {TBitmap::StaticClass(), TJPEGImage::StaticClass(), TPNGObject::StaticClass()})
    if (C->ClassNameIs(ClassName)) return C;
  for (const auto& [Name, C] : Formats().Names)
    if (SameText(Name, ClassName)) return C;
  for (const auto& [Ext, C] : Formats().Extensions)
    if (C->ClassNameIs(ClassName)) return C;
  return nullptr;
}

void TPicture::Changed(TObject*) { FOnChange(this); }

// Frees the old graphic, takes ownership of Value, forwards its changes to the picture's OnChange,
// and raises OnChange itself even for nullptr.
void TPicture::Replace(TGraphic* Value) {
  if (FGraphic) FGraphic->Free();
  FGraphic = Value;
  if (FGraphic) FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::Changed));
  Changed(this);
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == FGraphic) return;
  if (!Value) return Replace(nullptr);
  // The picture never keeps the caller's object: a new instance of the same class is created and
  // Assign copies the source into it.
  auto* G = static_cast<TGraphic*>(Value->ClassType()->Create());
  G->Assign(Value);
  Replace(G);
}

// Any other kind of graphic is replaced by a new TBitmap holding its pixels, so the picture's
// graphic class changes and its cached encoded bytes are not carried over.
TBitmap* TPicture::Bitmap() {
  if (auto* B = dynamic_cast<TBitmap*>(FGraphic)) return B;
  auto* B = new TBitmap;
  if (FGraphic && !FGraphic->Empty()) B->SetImage(FGraphic->Image());
  Replace(B);
  return B;
}

int TPicture::Width() const { return FGraphic ? FGraphic->Width() : 0; }
int TPicture::Height() const { return FGraphic ? FGraphic->Height() : 0; }

void TPicture::LoadFromFile(const std::string& FileName) {
  std::string Ext = LowerCase(ExtractFileExt(FileName));
  TClass Class = nullptr;
  // The loop keeps the last match, so a later RegisterFileFormat for the same extension wins over
  // an earlier entry.
  for (const auto& [E, C] : Formats().Extensions)
    if (E == Ext) Class = C;
  if (!Class) throw EInvalidGraphic(Format("Unknown picture file extension (%s) of %s", {Ext, FileName}));
  // TObjectPtr frees the graphic if loading raises; only a loaded graphic is released into
  // Replace, so a failed load keeps the old picture.
  TObjectPtr<TGraphic> G(static_cast<TGraphic*>(Class->Create()));
  G->LoadFromFile(FileName);
  Replace(G.release());
}

void TPicture::SaveToFile(const std::string& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) return SetGraphic(nullptr);
  if (auto* P = dynamic_cast<TPicture*>(Source)) return SetGraphic(P->FGraphic);
  if (auto* G = dynamic_cast<TGraphic*>(Source)) return SetGraphic(G);
  inherited::Assign(Source);
}

// Data is stored only when the picture holds a non-empty graphic.
void TPicture::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); },
      FGraphic != nullptr && !FGraphic->Empty());
}

// Layout: one length byte, the graphic's class name, then the graphic's own length-prefixed data.
void TPicture::ReadData(TStream& Stream) {
  uint8_t Len = 0;
  Stream.ReadBuffer(&Len, 1);
  std::string Name(Len, '\0');
  Stream.ReadBuffer(Name.data(), Len);
  TClass Class = FindGraphicClass(Name);
  if (!Class) throw EInvalidGraphic(Format("Picture data of the unknown graphic class '%s'", {Name}));
  TObjectPtr<TGraphic> G(static_cast<TGraphic*>(Class->Create()));
  G->ReadData(Stream);
  Replace(G.release());
}

// Writes nothing without a graphic; DefineProperties stores Data only when one is present and not
// empty.
void TPicture::WriteData(TStream& Stream) {
  if (!FGraphic) return;
  const std::string& Name = FGraphic->ClassName();
  uint8_t Len = static_cast<uint8_t>(Name.size());
  Stream.WriteBuffer(&Len, 1);
  Stream.WriteString(Name);
  FGraphic->WriteData(Stream);
}
