// The designable data-bound image: the base class's size, no framed
// style, and the dashed outline on every paint.
#include "DesignFixture.h"

namespace {

using KorQRDBImage = DesignTest;

// Only pure black counts, so shades from antialiasing are ignored.
bool IsBlack(QColor C) { return C == QColor(Qt::black); }

// The designable image starts with the same bounds as TQRDBImage but without csFramed.
TEST_F(KorQRDBImage, KeepsItsBaseSizeWithoutTheFramedStyle) {
  TObjectPtr<TQRDBImage> Base(new TQRDBImage(nullptr));
  TObjectPtr<TKorQRDBImage> I(new TKorQRDBImage(nullptr));
  EXPECT_EQ(I->BoundsRect(), Base->BoundsRect());
  EXPECT_FALSE(I->ControlStyle().Contains(csFramed));
}

// Unselected, the 80 by 60 image shows a dashed black top and right edge and no red. Clicking it
// adds at least 4 * 12 red pixels, and the bottom edge stays outlined.
TEST_F(KorQRDBImage, AlwaysShowsItsDashedOutlineAndTheMarksOnlyWhenSelected) {
  auto* Band = NewBand("Detalle", 120);
  auto* I = Put<TKorQRDBImage>(Band, "Foto", 8, 8, 80, 60);
  ShowForm();
  QImage Img = Grab(I);
  EXPECT_GT(Count(Img, Rect(0, 0, 80, 1), IsBlack), 26);
  EXPECT_GT(Count(Img, Rect(79, 0, 80, 60), IsBlack), 20);
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 0);
  Click(I, {40, 30});
  Img = Grab(I);
  EXPECT_GE(Count(Img, Whole(Img), IsRed), 4 * 12);
  EXPECT_GT(Count(Img, Rect(0, 59, 80, 60), IsBlack), 20);
}

}  // namespace
