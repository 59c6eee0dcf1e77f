// The designable bands: a selected band shows a dotted maroon frame under
// its marks, and a dragged band keeps its place in the report's stack.
#include "DesignFixture.h"

namespace {

using KorQRBand = DesignTest;

bool IsMaroon(QColor C) { return C == ColorToQColor(clMaroon); }

TEST_F(KorQRBand, ASelectedBandShowsADottedMaroonFrameUnderItsMarks) {
  auto* Band = NewBand("Detalle", 60);
  ShowForm();
  EXPECT_EQ(Count(Grab(Band), Whole(Grab(Band)), IsMaroon), 0);
  Click(Band, {100, 20});
  ASSERT_TRUE(Band->Focused());
  QImage Img = Grab(Band);
  int W = Band->Width(), H = Band->Height();
  // Dotted: a part of each side, nothing inside.
  for (TRect Side : {Rect(0, 0, W, 1), Rect(0, H - 1, W, H), Rect(0, 0, 1, H), Rect(W - 1, 0, W, H)}) {
    int N = Count(Img, Side, IsMaroon);
    int Length = Side.Width() + Side.Height() - 1;
    EXPECT_GT(N, Length / 4);
    EXPECT_LT(N, Length * 3 / 4);
  }
  EXPECT_EQ(Count(Img, Rect(1, 1, W - 1, H - 1), IsMaroon), 0);
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 4 * 16);
  EXPECT_EQ(Band->Marks(3), Rect(W / 2 - 2, 0, W / 2 + 2, 4));
}

// A band of each designable class between a title and a summary band.
class BandDrag : public DesignTest, public ::testing::WithParamInterface<int> {
protected:
  TQRCustomBand* Make() {
    switch (GetParam()) {
      case 0: return NewBand<TKorQRBand>("Banda", 60);
      case 1: return NewBand<TKorQRSubDetail>("Banda", 60);
      default: {
        auto* Child = NewBand<TKorQRChildBand>("Banda", 60);
        Child->SetParentBand(Title);
        return Child;
      }
    }
  }
  void SetUp() override {
    DesignTest::SetUp();
    Title = NewBand("Titulo", 40, rbTitle);
    Band = Make();
    Summary = NewBand("Resumen", 40, rbSummary);
  }
  // Every band starts where the one above ends, at the left margin, as
  // wide as the page between its margins.
  void ExpectStacked(const char* Case) {
    int Top = 8;
    for (TQRCustomBand* B : {Title, Band, Summary}) {
      EXPECT_EQ(B->BoundsRect(), Bounds(8, Top, 464, B->Height())) << Case << " " << B->Name();
      Top += B->Height();
    }
  }

  TQRCustomBand* Title = nullptr;
  TQRCustomBand* Band = nullptr;
  TQRCustomBand* Summary = nullptr;
};

TEST_P(BandDrag, BandsResizeTheirHeightAndStayStacked) {
  ShowForm();
  ExpectStacked("at first");
  Click(Band, {100, 20});
  ASSERT_TRUE(Band->Focused());
  struct TCase {
    const char* Zone;
    TPoint Press, Pointer;
    int Height;
  };
  // Pointers in report coordinates; the band lies at (8, 48), 464 by 60.
  for (TCase C : {TCase{"move", {100, 20}, {150, 90}, 60},
                  {"down", {232, 58}, {240, 128}, 80},
                  {"up", {232, 1}, {240, 29}, 81},
                  {"right", {462, 30}, {300, 78}, 60},
                  {"left", {2, 30}, {100, 78}, 60},
                  {"down past top", {232, 58}, {240, 10}, 1},
                  {"up past bottom", {232, 1}, {240, 200}, 1}}) {
    Band->SetHeight(60);
    Grab(Band);
    Press(Band, C.Press);
    // Repeated moves to one point give one result, though the band goes
    // back to its place in the stack after each.
    for (int I = 0; I < 3; ++I) DragTo(Band, C.Pointer);
    Release(Band, {0, 0});
    EXPECT_EQ(Band->Height(), C.Height) << C.Zone;
    ExpectStacked(C.Zone);
  }
  // The top edge follows the pointer in grid steps.
  Band->SetHeight(60);
  Grab(Band);
  Press(Band, {232, 1});
  DragTo(Band, {240, 29});
  DragTo(Band, {240, 21});
  Release(Band, {0, 0});
  EXPECT_EQ(Band->Height(), 89);
  ExpectStacked("up twice");
}

std::string ClassOf(const ::testing::TestParamInfo<int>& Info) {
  const char* Names[] = {"Band", "SubDetail", "ChildBand"};
  return Names[Info.param];
}
INSTANTIATE_TEST_SUITE_P(EveryBand, BandDrag, ::testing::Range(0, 3), ClassOf);

}  // namespace
