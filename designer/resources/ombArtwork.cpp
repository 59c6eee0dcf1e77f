/*
 * Renders the compiled-in SVG artwork into images. OmbImage loads one file by name from the
 * resource path and paints it on a transparent image, and the tool bar, image list and two-image
 * glyph helpers all go through it. Each load first registers the resources, once per process.
 */
#include "resources/ombArtwork.h"

#include "classes/SysUtils.h"
#include "controls/ImgList.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr const char* ToolbarNames[OmbToolbarImageCount] = {
    "00-new",      "01-save",         "02-load",      "03-qrband", "04-qrsubdetail", "05-qrlabel",
    "06-qrdbtext", "07-qrdbrichtext", "08-qrdbimage", "09-qrexpr", "10-qrshape",     "11-preview"};

}  // namespace

// Outside any namespace, as Qt's macro requires.
static void InitOmbrelResources() { Q_INIT_RESOURCE(ombrel); }

void InitializeArtwork() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  InitOmbrelResources();
}

QImage OmbImage(std::string_view Name, QSize Size) {
  InitializeArtwork();
  QString Path = QStringLiteral(":/ombrel/artwork/%1.svg").arg(QString::fromUtf8(Name.data(), Name.size()));
  QSvgRenderer Renderer(Path);
  // A renderer that cannot load the path reports itself invalid, which is taken as an unknown
  // name.
  if (!Renderer.isValid()) throw Exception(Format("Image '%s' not found", {std::string(Name)}));
  // An empty Size, the default, means the SVG's own size.
  if (Size.isEmpty()) Size = Renderer.defaultSize();
  QImage Image(Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter P(&Image);
  Renderer.render(&P);
  return Image;
}

QImage OmbToolbarImage(int Index, QSize Size) {
  if (Index < 0 || Index >= OmbToolbarImageCount) throw Exception(Format("No tool bar image %d", {Index}));
  return OmbImage(ToolbarNames[Index], Size);
}

void AddToolbarImages(TImageList* List) {
  for (int I = 0; I < OmbToolbarImageCount; ++I)
    List->AddImage(OmbToolbarImage(I, QSize(List->Width(), List->Height())));
}

QImage OmbTwoImageGlyph(std::string_view Name) {
  QImage Normal = OmbImage(Name);
  // The disabled image: the same drawing in grey, lighter.
  QImage Disabled = Normal;
  for (int Y = 0; Y < Disabled.height(); ++Y)
    for (int X = 0; X < Disabled.width(); ++X) {
      QColor C = Disabled.pixelColor(X, Y);
      // A grey level of 0 gives 128 and one of 255 gives 128+85=213, so the disabled image stays
      // in the lighter half; alpha is kept.
      int G = 128 + qGray(C.rgb()) / 3;
      Disabled.setPixelColor(X, Y, QColor(G, G, G, C.alpha()));
    }
  // Twice as wide: the normal image fills the left half, the disabled one the right.
  QImage Both(Normal.width() * 2, Normal.height(), QImage::Format_ARGB32_Premultiplied);
  Both.fill(Qt::transparent);
  QPainter P(&Both);
  P.drawImage(0, 0, Normal);
  P.drawImage(Normal.width(), 0, Disabled);
  return Both;
}
