// The page as the report describes it, and the flow of bands down its
// columns: plain geometry, no widgets.
#include "reports/Reports.h"
#include "reports/engine/ReportLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportLayout, ThePageOfAReportInPixelsAtZoom100) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  R->SetZoom(150);  // the zoom of the design changes nothing printed
  R->Page()->SetOrientation(poLandscape);
  R->Page()->SetValues(TQRPage::vLeftMargin, 200);
  R->Page()->SetValues(TQRPage::vColumnSpace, 50);
  R->Page()->SetColumns(3);
  TPageGeometry G = TPageGeometry::OfReport(*R);
  EXPECT_EQ(G.Width, 1123);
  EXPECT_EQ(G.Height, 794);
  EXPECT_EQ(G.Printable, Rect(76, 38, 1123 - 38, 794 - 38));
  EXPECT_EQ(G.ColumnSpace, 19);
  EXPECT_EQ(G.ColumnWidth(), (1009 - 2 * 19) / 3);
  EXPECT_EQ(G.ColumnLeft(2), 76 + 2 * (G.ColumnWidth() + 19));
}

TEST(ReportLayout, BandsGoDownAColumnThenTheNextAndAcrossThePageBelowThemAll) {
  TPageGeometry G;
  G.Width = 220;
  G.Height = 200;
  G.Printable = Rect(10, 10, 210, 190);
  G.Columns = 2;
  G.ColumnSpace = 20;
  TPageFlow F(G);
  F.StartPage(30);
  EXPECT_EQ(F.Bottom(), 160);
  EXPECT_TRUE(F.PageEmpty());
  EXPECT_EQ(F.Place(20, true, false), Bounds(10, 10, 90, 20));  // a header: not content
  EXPECT_TRUE(F.ColumnEmpty());
  EXPECT_EQ(F.Place(50, true, true), Bounds(10, 30, 90, 50));
  EXPECT_FALSE(F.PageEmpty());
  EXPECT_EQ(F.Room(true), 80);
  ASSERT_TRUE(F.NextColumn());
  EXPECT_TRUE(F.ColumnEmpty());
  EXPECT_EQ(F.Place(30, true, true), Bounds(120, 10, 90, 30));
  EXPECT_FALSE(F.NextColumn());
  // Across the page: below the longer column; the columns go on below it.
  EXPECT_EQ(F.Place(10, false, true), Bounds(10, 80, 200, 10));
  EXPECT_EQ(F.Column(), 0);
  EXPECT_EQ(F.Place(10, true, true), Bounds(10, 90, 90, 10));
  EXPECT_EQ(F.PlaceFooter(30), Bounds(10, 160, 200, 30));
  F.StartPage(0);
  EXPECT_EQ(F.NextTop(false), 10);
  EXPECT_EQ(F.Room(false), 180);
}

}  // namespace
