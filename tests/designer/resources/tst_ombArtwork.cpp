// The designer's artwork: every image is there, drawn, of its size, and
// no two tool bar images alike.
#include "classes/SysUtils.h"
#include "controls/ImgList.h"
#include "resources/ombArtwork.h"

#include <gtest/gtest.h>

namespace {

// The share of pixels with some opacity.
double Coverage(const QImage& Img) {
  int N = 0;
  for (int Y = 0; Y < Img.height(); ++Y)
    for (int X = 0; X < Img.width(); ++X) N += Img.pixelColor(X, Y).alpha() > 0;
  // The count of pixels with alpha above zero is divided by the pixel count; for example, 4
  // visible pixels out of 16 give 0.25.
  return double(N) / (Img.width() * Img.height());
}

TEST(ombArtwork, EveryImageIsDrawnAtItsSize) {
  struct TCase {
    const char* Name;
    int Width, Height;
    double MinCoverage;
  };
  // MinCoverage 1.0 for "controlbar" requires every pixel to have some opacity, while the other
  // images may have transparent margins.
  for (TCase C : {TCase{"logo", 90, 40, 0.15},
                  {"palette", 24, 24, 0.4},
                  {"controlbar", 16, 46, 1.0},
                  {"ok", 16, 16, 0.25},
                  {"cancel", 16, 16, 0.25}}) {
    QImage Img = OmbImage(C.Name);
    EXPECT_EQ(Img.size(), QSize(C.Width, C.Height)) << C.Name;
    EXPECT_GE(Coverage(Img), C.MinCoverage) << C.Name;
  }
  // The optional size argument draws the image at the size asked for, here twice the logo's own
  // size.
  EXPECT_EQ(OmbImage("logo", QSize(180, 80)).size(), QSize(180, 80));
  // An unknown name throws the library's Exception rather than returning a null image.
  EXPECT_THROW(OmbImage("no-such-image"), Exception);
}

TEST(ombArtwork, TheTwelveToolBarImagesAreDrawnAndAllDifferent) {
  std::vector<QImage> Images;
  for (int I = 0; I < OmbToolbarImageCount; ++I) {
    QImage Img = OmbToolbarImage(I);
    EXPECT_EQ(Img.size(), QSize(32, 32)) << I;
    EXPECT_GE(Coverage(Img), 0.3) << I;
    // Each image is compared with every earlier one, so all twelve must differ pairwise.
    for (const QImage& Other : Images) EXPECT_NE(Img, Other) << I;
    Images.push_back(Img);
  }
  // Index 12, one past the last image, throws.
  EXPECT_THROW(OmbToolbarImage(12), Exception);
  TObjectPtr<TImageList> List(new TImageList(nullptr));
  List->SetWidth(32);
  List->SetHeight(32);
  // The list is set to 32 by 32 first, and all twelve images are added to it.
  AddToolbarImages(List.get());
  ASSERT_EQ(List->Count(), 12);
  EXPECT_EQ(List->Image(11).size(), QSize(32, 32));
}

TEST(ombArtwork, AButtonGlyphHoldsItsNormalAndGreyDisabledImagesSideBySide) {
  QImage G = OmbTwoImageGlyph("ok");
  // The glyph is 32 by 16: columns 0 to 15 hold the normal image and columns 16 to 31 hold the
  // disabled one.
  ASSERT_EQ(G.size(), QSize(32, 16));
  int Coloured = 0, Grey = 0;
  for (int Y = 0; Y < 16; ++Y)
    for (int X = 0; X < 16; ++X) {
      QColor N = G.pixelColor(X, Y), D = G.pixelColor(X + 16, Y);
      // Both halves have the same alpha at every pixel, so the disabled image is the same shape in
      // other colours.
      EXPECT_EQ(N.alpha(), D.alpha());
      if (N.alpha() == 255) {
        // Among opaque pixels, a green channel more than 40 above red counts as coloured, so
        // (60,120,60) counts. A right-half pixel with equal red, green and blue counts as grey.
        Coloured += N.green() > N.red() + 40;
        Grey += D.red() == D.green() && D.green() == D.blue();
      }
    }
  EXPECT_GT(Coloured, 20);
  EXPECT_GT(Grey, 20);
}

}  // namespace
