// Panels, timers, images.
#include "support/GuiTest.h"

#include "classes/Streams.h"
#include "controls/ExtCtrls.h"

#include <QBuffer>

namespace {

using ExtCtrls = GuiTest;

TEST_F(ExtCtrls, ATimerFiresWhileEnabledAndAFailingHandlerIsShown) {
  std::vector<std::string> Shown;
  // The hook stands in for a real message box, so the handler's exception is recorded and answered
  // with IDOK instead of waiting for a click.
  Application->SetMessageBoxHook([&](const std::string& T, const std::string&, int) {
    Shown.push_back(T);
    return IDOK;
  });
  TObjectPtr<TTimer> T(new TTimer(nullptr));
  // A new timer is enabled with a 1000 ms interval. Shortening it to 10 lets three ticks arrive
  // quickly.
  EXPECT_EQ(T->Interval(), 1000);
  T->SetInterval(10);
  int Ticks = 0;
  T->SetOnTimer([&](TObject* Sender) {
    if (++Ticks == 1) throw Exception("first tick fails");
    if (Ticks == 3) static_cast<TTimer*>(Sender)->SetEnabled(false);
  });
  QTRY_COMPARE(Ticks, 3);
  // The extra wait gives any further tick time to arrive, which shows that disabling from inside
  // the handler stops the timer.
  QTest::qWait(50);
  EXPECT_EQ(Ticks, 3) << "disabled from its own handler";
  EXPECT_EQ(Shown, std::vector<std::string>{"first tick fails."});
}

TEST_F(ExtCtrls, APanelAlignsChildrenInsideItsBevels) {
  auto F = ShownForm(200, 200);
  auto* P = new TPanel(F.get());
  P->SetParent(F.get());
  P->SetAlign(alClient);
  P->SetBevelInner(bvRaised);
  P->SetBevelOuter(bvLowered);
  auto* Inner = new TPanel(F.get());
  Inner->SetParent(P);
  Inner->SetAlign(alClient);
  EXPECT_EQ(P->BoundsRect(), Rect(0, 0, 200, 200));
  // Each bevel takes one pixel, so an inner plus an outer bevel inset the client-aligned child by
  // two on every side. In a 200-wide panel it spans 2 to 198.
  EXPECT_EQ(Inner->BoundsRect(), Rect(2, 2, 198, 198));
  P->SetColor(TColor(0x00E3D3CA));
  EXPECT_TRUE(Inner->ParentColor() == false) << "panels have colours of their own";
  P->Repaint();
  QImage Img = P->Widget()->grab().toImage();
  // Column 0 is the outer bevel and column 1 the inner one. Lowered means dark at the top-left and
  // raised means light.
  EXPECT_EQ(Img.pixelColor(1, 100), ColorToQColor(clBtnHighlight)) << "inner raised bevel, top-left light";
  EXPECT_EQ(Img.pixelColor(0, 100), ColorToQColor(clBtnShadow)) << "outer lowered bevel, top-left dark";
}

TEST_F(ExtCtrls, AnImageShowsItsPictureAndTakesItsSize) {
  auto F = ShownForm(200, 200);
  auto* I = new TImage(F.get());
  I->SetParent(F.get());
  // With AutoSize on, the image takes its graphic's size as soon as the graphic is set.
  I->SetAutoSize(true);
  QImage Img(90, 40, QImage::Format_RGB32);
  Img.fill(Qt::blue);
  QByteArray Data;
  QBuffer B(&Data);
  B.open(QIODevice::WriteOnly);
  Img.save(&B, "PNG");
  TObjectPtr<TPNGObject> Png(new TPNGObject);
  // The PNG bytes are copied into a TStringStream so the graphic loads through the library's own
  // stream type.
  TStringStream S(std::string(Data.constData(), static_cast<size_t>(Data.size())));
  Png->LoadFromStream(S);
  I->Picture()->SetGraphic(Png.get());
  EXPECT_EQ(I->Width(), 90);
  EXPECT_EQ(I->Height(), 40);
  I->Repaint();
  EXPECT_EQ(CountPixels(I->Widget()->grab().toImage(), Qt::blue), 90 * 40);
}

}  // namespace
