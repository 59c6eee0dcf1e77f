/*
 * Records the painting of one page as a list of commands and plays it back onto any painter.
 * TPageRecorder is a paint device 96 to the inch. Its engine, TRecordingEngine, appends every
 * state change and drawing call that a QPainter hands it to the page's TPageRecording. Play walks
 * those commands in order inside a saved painter state. It puts each recorded transform on top of
 * the painter's own, so the same page can land scaled on a PDF, a printer or an image. Text is
 * kept as its string and font, not as glyphs, so each device lays it out again and it stays text
 * there.
 */
#include "reports/engine/PageRecorder.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>

#include <climits>
#include <variant>

namespace {

// The state a painter was given, as the recording paint engine saw it.
struct TSetPen {
  QPen Pen;
};
struct TSetBrush {
  QBrush Brush;
};
struct TSetBrushOrigin {
  QPointF Origin;
};
struct TSetBackground {
  Qt::BGMode Mode;
  // Mode and brush are recorded together because either dirty flag records both.
  QBrush Brush;
};
struct TSetTransform {
  QTransform Transform;
};
struct TSetClipEnabled {
  bool Enabled;
};
struct TSetClipRegion {
  QRegion Region;
  // The operation is kept so that replay combines successive clips the same way the recording did.
  Qt::ClipOperation Operation;
};
struct TSetClipPath {
  QPainterPath Path;
  Qt::ClipOperation Operation;
};
struct TSetHints {
  QPainter::RenderHints Hints;
};
struct TSetComposition {
  QPainter::CompositionMode Mode;
};
struct TSetOpacity {
  qreal Opacity;
};

// What was drawn.
struct TDrawRects {
  std::vector<QRectF> Rects;
};
struct TDrawLines {
  std::vector<QLineF> Lines;
};
struct TDrawEllipse {
  QRectF Rect;
};
struct TDrawPath {
  QPainterPath Path;
};
struct TDrawPoints {
  std::vector<QPointF> Points;
};
struct TDrawPolygon {
  std::vector<QPointF> Points;
  // The mode decides which painter call replays the points, see Play.
  QPaintEngine::PolygonDrawMode Mode;
};
struct TDrawImage {
  QRectF Target;
  // Pixmaps are turned into images when recorded, so this one type covers drawPixmap and
  // drawImage.
  QImage Image;
  QRectF Source;
  Qt::ImageConversionFlags Flags;
};
struct TDrawTiled {
  QRectF Target;
  QPixmap Pixmap;
  QPointF Offset;
};
struct TDrawText {
  QPointF Baseline;
  QString Text;
  // Underline, overline and strike-out are folded into this font from the item's render flags.
  QFont Font;
};

using TCommand =
    std::variant<TSetPen, TSetBrush, TSetBrushOrigin, TSetBackground, TSetTransform, TSetClipEnabled, TSetClipRegion,
                 TSetClipPath, TSetHints, TSetComposition, TSetOpacity, TDrawRects, TDrawLines, TDrawEllipse, TDrawPath,
                 TDrawPoints, TDrawPolygon, TDrawImage, TDrawTiled, TDrawText>;

// Merges the lambdas given to it into one visitor for std::visit. The deduction guide below lets
// it be built from lambdas without naming their types.
template <class... T>
struct TOverloaded : T... {
  using T::operator()...;
};
template <class... T>
TOverloaded(T...) -> TOverloaded<T...>;

// Fonts are given in pixels at 96 to the inch; one given in points is made
// one of pixels on the device it is replayed on, so that the painter's
// transform scales it like everything else.
QFont DeviceFont(QFont F, const QPainter& Painter) {
  // Only a font sized in points changes; one sized in pixels, or a device at 96 dpi, leaves it as
  // it is. A 10 pt font on a 1200 dpi PDF becomes 0.8 pt. The painter's 12.5 scale then brings it
  // back to the height of 10 pt.
  if (F.pixelSize() <= 0 && F.pointSizeF() > 0 && Painter.device()) {
    int Dpi = Painter.device()->logicalDpiY();
    if (Dpi > 0 && Dpi != 96) F.setPointSizeF(F.pointSizeF() * 96.0 / Dpi);
  }
  return F;
}

}  // namespace

// The command list sits behind a pointer in TRecordedPage, so the variant types stay inside this
// file.
class TPageRecording {
public:
  std::vector<TCommand> Commands;
};

// ---------------------------------------------------------------------------
// The recording paint engine
// ---------------------------------------------------------------------------

namespace {

class TRecordingEngine final : public QPaintEngine {
public:
  // Claiming every feature lets QPainter hand each call straight to this engine instead of
  // breaking it down into simpler ones first.
  explicit TRecordingEngine(TPageRecording& Recording)
      : QPaintEngine(QPaintEngine::AllFeatures), FCommands(Recording.Commands) {}

  // The recording device needs no setup or teardown, so both always succeed.
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  // Flags are read in a fixed order, so the commands come out in that order too.
  void updateState(const QPaintEngineState& S) override {
    // In the order the state depends on itself: a clip is given in the
    // transform of its moment.
    DirtyFlags F = S.state();
    if (F & DirtyPen) FCommands.emplace_back(TSetPen{S.pen()});
    if (F & DirtyBrush) FCommands.emplace_back(TSetBrush{S.brush()});
    if (F & DirtyBrushOrigin) FCommands.emplace_back(TSetBrushOrigin{S.brushOrigin()});
    // The painter's font matters only to text, which records its own.
    if (F & (DirtyBackground | DirtyBackgroundMode))
      FCommands.emplace_back(TSetBackground{S.backgroundMode(), S.backgroundBrush()});
    // The transform is recorded before the clips, because a clip is given in the transform of its
    // moment.
    if (F & DirtyTransform) FCommands.emplace_back(TSetTransform{S.transform()});
    if (F & DirtyClipEnabled) FCommands.emplace_back(TSetClipEnabled{S.isClipEnabled()});
    if (F & DirtyClipRegion) FCommands.emplace_back(TSetClipRegion{S.clipRegion(), S.clipOperation()});
    if (F & DirtyClipPath) FCommands.emplace_back(TSetClipPath{S.clipPath(), S.clipOperation()});
    if (F & DirtyHints) FCommands.emplace_back(TSetHints{S.renderHints()});
    if (F & DirtyCompositionMode) FCommands.emplace_back(TSetComposition{S.compositionMode()});
    if (F & DirtyOpacity) FCommands.emplace_back(TSetOpacity{S.opacity()});
  }

  // Integer rectangles, lines, points and polygons are stored as floating-point ones, so replay
  // has one form of each.
  void drawRects(const QRect* Rects, int Count) override {
    TDrawRects D;
    D.Rects.reserve(Count);
    for (int I = 0; I < Count; ++I) D.Rects.emplace_back(Rects[I]);
    FCommands.emplace_back(std::move(D));
  }
  void drawRects(const QRectF* Rects, int Count) override {
    FCommands.emplace_back(TDrawRects{std::vector<QRectF>(Rects, Rects + Count)});
  }
  void drawLines(const QLine* Lines, int Count) override {
    TDrawLines D;
    D.Lines.reserve(Count);
    for (int I = 0; I < Count; ++I) D.Lines.emplace_back(Lines[I]);
    FCommands.emplace_back(std::move(D));
  }
  void drawLines(const QLineF* Lines, int Count) override {
    FCommands.emplace_back(TDrawLines{std::vector<QLineF>(Lines, Lines + Count)});
  }
  void drawEllipse(const QRectF& R) override { FCommands.emplace_back(TDrawEllipse{R}); }
  void drawEllipse(const QRect& R) override { FCommands.emplace_back(TDrawEllipse{QRectF(R)}); }
  void drawPath(const QPainterPath& Path) override { FCommands.emplace_back(TDrawPath{Path}); }
  void drawPoints(const QPointF* Points, int Count) override {
    FCommands.emplace_back(TDrawPoints{std::vector<QPointF>(Points, Points + Count)});
  }
  void drawPoints(const QPoint* Points, int Count) override {
    TDrawPoints D;
    for (int I = 0; I < Count; ++I) D.Points.emplace_back(Points[I]);
    FCommands.emplace_back(std::move(D));
  }
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode Mode) override {
    FCommands.emplace_back(TDrawPolygon{std::vector<QPointF>(Points, Points + Count), Mode});
  }
  void drawPolygon(const QPoint* Points, int Count, PolygonDrawMode Mode) override {
    TDrawPolygon D{{}, Mode};
    for (int I = 0; I < Count; ++I) D.Points.emplace_back(Points[I]);
    FCommands.emplace_back(std::move(D));
  }
  void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override {
    FCommands.emplace_back(TDrawImage{Target, Pixmap.toImage(), Source, Qt::AutoColor});
  }
  void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source,
                 Qt::ImageConversionFlags Flags) override {
    FCommands.emplace_back(TDrawImage{Target, Image, Source, Flags});
  }
  void drawTiledPixmap(const QRectF& Target, const QPixmap& Pixmap, const QPointF& Offset) override {
    FCommands.emplace_back(TDrawTiled{Target, Pixmap, Offset});
  }
  // Text with no string is left to the base implementation. A non-empty item is stored as a
  // string, not as glyphs.
  void drawTextItem(const QPointF& Baseline, const QTextItem& Item) override {
    // The text and its font, not its glyphs: replayed as text, it is laid
    // out again for the device it lands on and stays text there.
    if (Item.text().isEmpty()) return QPaintEngine::drawTextItem(Baseline, Item);
    QFont F = Item.font();
    QTextItem::RenderFlags Flags = Item.renderFlags();
    // The render flags carry the decorations separately from the font. Folding them into the font
    // keeps them when the text is drawn again.
    F.setUnderline(Flags & QTextItem::Underline);
    F.setOverline(Flags & QTextItem::Overline);
    F.setStrikeOut(Flags & QTextItem::StrikeOut);
    FCommands.emplace_back(TDrawText{Baseline, Item.text(), F});
  }

private:
  std::vector<TCommand>& FCommands;
};

}  // namespace

// ---------------------------------------------------------------------------
// TRecordedPage
// ---------------------------------------------------------------------------

TRecordedPage::TRecordedPage(int Width, int Height)
    : FWidth(Width), FHeight(Height), FRecording(std::make_unique<TPageRecording>()) {}
// These are defaulted here, where TPageRecording is complete, as the unique_ptr member needs.
TRecordedPage::~TRecordedPage() = default;
TRecordedPage::TRecordedPage(TRecordedPage&&) noexcept = default;
TRecordedPage& TRecordedPage::operator=(TRecordedPage&&) noexcept = default;

// True only when nothing at all was painted or set on the page.
bool TRecordedPage::Empty() const { return FRecording->Commands.empty(); }

// The whole replay sits inside save and restore, so the caller gets its painter back as it was.
// Base is the painter's transform on entry, for example PlayPage's 12.5 scale for a 1200 dpi PDF.
void TRecordedPage::Play(QPainter& Painter) const {
  Painter.save();
  const QTransform Base = Painter.worldTransform();
  // Tracks the last recorded font, so a repeated font is not set again.
  QFont Current;
  bool HasFont = false;
  for (const TCommand& C : FRecording->Commands) {
    std::visit(
        TOverloaded{
            [&](const TSetPen& S) { Painter.setPen(S.Pen); },
            [&](const TSetBrush& S) { Painter.setBrush(S.Brush); },
            [&](const TSetBrushOrigin& S) { Painter.setBrushOrigin(S.Origin); },
            [&](const TSetBackground& S) {
              Painter.setBackgroundMode(S.Mode);
              Painter.setBackground(S.Brush);
            },
            [&](const TSetTransform& S) { Painter.setWorldTransform(S.Transform * Base); },
            [&](const TSetClipEnabled& S) { Painter.setClipping(S.Enabled); },
            [&](const TSetClipRegion& S) { Painter.setClipRegion(S.Region, S.Operation); },
            [&](const TSetClipPath& S) { Painter.setClipPath(S.Path, S.Operation); },
            [&](const TSetHints& S) {
              // Every hint is cleared before the recorded ones are set. From the first hint
              // command on, hints the caller set, such as the PNG sink's antialiasing, give way to
              // the recorded set.
              Painter.setRenderHints(~QPainter::RenderHints(), false);
              Painter.setRenderHints(S.Hints, true);
            },
            [&](const TSetComposition& S) { Painter.setCompositionMode(S.Mode); },
            [&](const TSetOpacity& S) { Painter.setOpacity(S.Opacity); },
            [&](const TDrawRects& D) { Painter.drawRects(D.Rects.data(), static_cast<int>(D.Rects.size())); },
            [&](const TDrawLines& D) { Painter.drawLines(D.Lines.data(), static_cast<int>(D.Lines.size())); },
            [&](const TDrawEllipse& D) { Painter.drawEllipse(D.Rect); },
            [&](const TDrawPath& D) { Painter.drawPath(D.Path); },
            [&](const TDrawPoints& D) { Painter.drawPoints(D.Points.data(), static_cast<int>(D.Points.size())); },
            [&](const TDrawPolygon& D) {
              // PolylineMode draws an open line, WindingMode and ConvexMode use their own calls,
              // and any other mode fills odd-even.
              int N = static_cast<int>(D.Points.size());
              switch (D.Mode) {
                case QPaintEngine::PolylineMode: Painter.drawPolyline(D.Points.data(), N); break;
                case QPaintEngine::WindingMode: Painter.drawPolygon(D.Points.data(), N, Qt::WindingFill); break;
                case QPaintEngine::ConvexMode: Painter.drawConvexPolygon(D.Points.data(), N); break;
                default: Painter.drawPolygon(D.Points.data(), N, Qt::OddEvenFill); break;
              }
            },
            [&](const TDrawImage& D) { Painter.drawImage(D.Target, D.Image, D.Source, D.Flags); },
            [&](const TDrawTiled& D) { Painter.drawTiledPixmap(D.Target, D.Pixmap, D.Offset); },
            [&](const TDrawText& D) {
              // Consecutive texts mostly share their font: set it
              // only when it changes.
              if (!HasFont || !(D.Font == Current)) {
                // The comparison uses the recorded font, not the device-adjusted one that
                // DeviceFont returns.
                Current = D.Font;
                HasFont = true;
                Painter.setFont(DeviceFont(D.Font, Painter));
              }
              Painter.drawText(D.Baseline, D.Text);
            },
        },
        C);
  }
  Painter.restore();
}

// ---------------------------------------------------------------------------
// TPageRecorder
// ---------------------------------------------------------------------------

TPageRecorder::TPageRecorder(TRecordedPage& Page)
    : FPage(Page), FEngine(std::make_unique<TRecordingEngine>(*Page.FRecording)) {}

TPageRecorder::~TPageRecorder() = default;

// A QPainter begun on this device draws into the page's recording through this engine.
QPaintEngine* TPageRecorder::paintEngine() const { return FEngine.get(); }

// Sizes are given at 96 to the inch: a width of 794 pixels gives round(794 × 25.4 / 96) = 210 mm.
int TPageRecorder::metric(PaintDeviceMetric Metric) const {
  switch (Metric) {
    case PdmWidth: return FPage.Width();
    case PdmHeight: return FPage.Height();
    case PdmWidthMM: return qRound(FPage.Width() * 25.4 / 96);
    case PdmHeightMM: return qRound(FPage.Height() * 25.4 / 96);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    // With a pixel ratio of 1, the scaled ratio equals the scale factor itself.
    case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
  }
  // Any other metric is answered with 0.
  return 0;
}
