// The designable rich text from a data field: its own data set and field,
// its starting size, and the dashed outline it always shows.
#include "DesignFixture.h"

#include "data/SqlDataSets.h"

namespace {

using KorQRDBRichText = DesignTest;

bool IsBlack(QColor C) { return C == QColor(Qt::black); }

TEST_F(KorQRDBRichText, StartsAtOneHundredPixelsSquareWithNoData) {
  TObjectPtr<TKorQRDBRichText> R(new TKorQRDBRichText(nullptr));
  EXPECT_EQ(R->Width(), 100);
  EXPECT_EQ(R->Height(), 100);
  EXPECT_EQ(R->DataSet(), nullptr);
  EXPECT_EQ(R->DataField(), "");
  std::vector<std::string> Names;
  TPropList L;
  GetPropInfos(R->ClassInfo(), L);
  for (PPropInfo P : L) Names.push_back(P->Name);
  auto At = [&](const char* N) { return std::find(Names.begin(), Names.end(), N) - Names.begin(); };
  EXPECT_LT(At("OnMouseDown"), At("DataSet"));
  EXPECT_LT(At("DataSet"), At("DataField"));
  EXPECT_LT(At("DataField"), At("InspectorHandle"));
  EXPECT_EQ(At("InspectorHandle"), static_cast<long>(Names.size()) - 1);
}

TEST_F(KorQRDBRichText, AFreedDataSetIsForgottenWhateverItsOwner) {
  auto* Band = NewBand("Detalle", 120);
  auto* R = Put<TKorQRDBRichText>(Band, "Notas", 8, 8, 100, 100);
  // A data set of another owner (a data module) and one of the report.
  TObjectPtr<TQuery> Elsewhere(new TQuery(nullptr));
  R->SetDataSet(Elsewhere.get());
  R->SetDataField("notes");
  EXPECT_EQ(R->DataSet(), Elsewhere.get());
  Elsewhere.reset();
  EXPECT_EQ(R->DataSet(), nullptr);
  auto* Own = new TQuery(Report.get());
  R->SetDataSet(Own);
  Own->Free();
  EXPECT_EQ(R->DataSet(), nullptr);
  EXPECT_EQ(R->DataField(), "notes");
}

TEST_F(KorQRDBRichText, TheDashedOutlineShowsSelectedOrNotAndRunsOverTheMarks) {
  auto* Band = NewBand("Detalle", 120);
  auto* R = Put<TKorQRDBRichText>(Band, "Notas", 8, 8, 100, 100);
  ShowForm();
  QImage Img = Grab(R);
  // Dashed: more than a third and less than the whole of each side.
  for (TRect Side : {Rect(0, 0, 100, 1), Rect(0, 99, 100, 100), Rect(0, 0, 1, 100), Rect(99, 0, 100, 100)}) {
    int N = Count(Img, Side, IsBlack);
    EXPECT_GT(N, 33);
    EXPECT_LT(N, 95);
  }
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 0);

  Click(R, {50, 50});
  Img = Grab(R);
  // The outline covers the outer edge of each mark where its dashes fall.
  int Red = Count(Img, Whole(Img), IsRed);
  EXPECT_LT(Red, 4 * 16);
  EXPECT_GE(Red, 4 * 12);
  EXPECT_EQ(Count(Img, Rect(1, 48, 4, 52), IsRed), 12);
  EXPECT_GT(Count(Img, Rect(0, 0, 100, 1), IsBlack), 33);
}

}  // namespace
