// The speed button.
#include "support/GuiTest.h"

#include "controls/Buttons.h"
#include "controls/StdCtrls.h"

namespace {

using Buttons = GuiTest;

// The 36 x 18 glyph split by SetNumGlyphs(2) gives two 18-wide images: the first with a lime 10 x
// 10 square, the second with a red one at x 22..32, so 4..14 within it.
TEST_F(Buttons, ASpeedButtonClicksWithoutTakingTheFocusAndShowsItsGlyph) {
  auto F = ShownForm();
  auto* E = new TEdit(F.get());
  E->SetParent(F.get());
  auto* B = new TSpeedButton(F.get());
  B->SetParent(F.get());
  B->SetBounds(24, 120, 105, 25);
  B->SetCaption("Aceptar");
  B->SetFlat(true);
  B->Glyph()->SetWidth(36);
  B->Glyph()->SetHeight(18);
  B->Glyph()->Canvas()->Brush()->SetColor(clOlive);
  B->Glyph()->Canvas()->FillRect(Rect(0, 0, 36, 18));
  B->Glyph()->Canvas()->Brush()->SetColor(clLime);
  B->Glyph()->Canvas()->FillRect(Rect(4, 4, 14, 14));
  B->Glyph()->Canvas()->Brush()->SetColor(clRed);
  B->Glyph()->Canvas()->FillRect(Rect(22, 4, 32, 14));
  B->SetNumGlyphs(2);
  int Clicks = 0;
  B->SetOnClick([&](TObject*) { ++Clicks; });
  E->SetFocus();
  // The click runs OnClick while focus stays on the edit, and Click() runs the same handler from
  // code.
  QTest::mouseClick(B->Widget(), Qt::LeftButton, {}, QPoint(50, 12));
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(E->Focused()) << "a speed button never takes the focus";
  B->Click();
  EXPECT_EQ(Clicks, 2);

  B->Repaint();
  QImage Img = B->Widget()->grab().toImage();
  // Each square covers 10 x 10 = 100 pixels; the olive background, being the colour at the
  // bottom-left pixel, is drawn as transparent.
  EXPECT_EQ(CountPixels(Img, Qt::green), 100) << "the first glyph, normal";
  EXPECT_EQ(CountPixels(Img, QColor(0x80, 0x80, 0)), 0) << "the bottom-left colour is see-through";
  B->SetEnabled(false);
  B->Repaint();
  Img = B->Widget()->grab().toImage();
  // When disabled, the button shows the second glyph, so the red square appears instead.
  EXPECT_EQ(CountPixels(Img, Qt::red), 100) << "the second glyph, disabled";
}

}  // namespace
