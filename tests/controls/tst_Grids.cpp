// The string grid: sizes, cells, selection refused by OnSelectCell, owner
// drawing after the default, double clicks.
#include "support/GuiTest.h"

#include "controls/Grids.h"

namespace {

using Grids = GuiTest;

// Two columns of 83 and 70 pixels, one fixed header row and rows 19 pixels high; the pixel counts
// in the drawing test are products of these numbers.
TStringGrid* NewGrid(TForm* F) {
  auto* G = new TStringGrid(F);
  G->SetParent(F);
  G->SetBounds(0, 0, 180, 193);
  G->SetColCount(2);
  G->SetRowCount(2);
  G->SetFixedCols(0);
  G->SetFixedRows(1);
  G->SetDefaultRowHeight(19);
  G->SetColWidths(0, 83);
  G->SetColWidths(1, 70);
  return G;
}

TEST_F(Grids, RowCountNeverFallsBelowOneAndFixedRowsGiveWay) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  // Zero rows is raised to one, and the single fixed row gives way, so FixedRows drops to 0 and
  // stays below RowCount.
  G->SetRowCount(0);
  EXPECT_EQ(G->RowCount(), 1);
  EXPECT_EQ(G->FixedRows(), 0);
  G->SetRowCount(-5);
  EXPECT_EQ(G->RowCount(), 1);
  G->SetRowCount(10);
  G->SetFixedRows(1);
  // With 10 rows, 10 fixed rows would leave no row that can scroll, so the setter raises instead
  // of clamping.
  EXPECT_THROW(G->SetFixedRows(10), EInvalidGridOperation);
  G->SetColCount(0);
  EXPECT_EQ(G->ColCount(), 1);
}

TEST_F(Grids, CellsKeepTextIndependentlyOfTheSize) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  G->SetCells(0, 0, "Propiedad");
  G->SetCells(1, 0, "Valor");
  EXPECT_EQ(G->Cells(1, 0), "Valor");
  // Row 7 lies beyond the grid's two rows, yet reading it gives an empty string rather than an
  // error.
  EXPECT_EQ(G->Cells(1, 7), "");
}

TEST_F(Grids, OnSelectCellCanRefuseACellClickedByTheUser) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  G->SetRowCount(5);
  // Refuses every cell of column 0, whatever the row.
  G->SetOnSelectCell([](TObject*, int ACol, int, bool& Can) {
    if (ACol == 0) Can = false;
  });
  G->SetCol(1);
  G->SetRow(1);
  TRect Name = G->CellRect(0, 3);
  // The click on column 0, row 3 is refused as a whole, so the row does not move to 3 either.
  QTest::mouseClick(G->Widget(), Qt::LeftButton, {}, QPoint(Name.Left + 5, Name.Top + 5));
  EXPECT_EQ(G->Col(), 1) << "column 0 refused";
  EXPECT_EQ(G->Row(), 1);
  TRect Value = G->CellRect(1, 3);
  QTest::mouseClick(G->Widget(), Qt::LeftButton, {}, QPoint(Value.Left + 5, Value.Top + 5));
  EXPECT_EQ(G->Row(), 3);
  EXPECT_TRUE(G->Focused()) << "a click gives the grid the focus";
  // SetCol from code passes through OnSelectCell just as a click does.
  G->SetCol(0);
  EXPECT_EQ(G->Col(), 1) << "code is refused too";
}

TEST_F(Grids, OnDrawCellPaintsOverTheDefaultDrawingWithTheCellsState) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  G->SetRowCount(3);
  G->SetCol(1);
  G->SetRow(1);
  std::vector<std::tuple<int, int, TGridDrawState>> Seen;
  G->SetOnDrawCell([&](TObject*, int C, int R, TRect Rect, TGridDrawState S) {
    Seen.emplace_back(C, R, S);
    // Row 0 is the fixed header, and returning early leaves the default drawing visible there.
    if (R < 1) return;
    G->Canvas()->Brush()->SetColor(C == 0 ? TColor(0x00E3D3CA) : S.Contains(gdSelected) ? clYellow : clWhite);
    G->Canvas()->FillRect(Rect);
  });
  G->Repaint();
  QImage Img = G->Widget()->grab().toImage();
  // Only cell (1,1) is selected, so yellow covers 70 × 19 = 1330 pixels; column 0 has two
  // non-fixed rows of 83 × 19, which is 3154 pixels in its colour.
  EXPECT_EQ(CountPixels(Img, Qt::yellow), 70 * 19) << "only the selected value cell";
  EXPECT_EQ(CountPixels(Img, QColor(202, 211, 227)), 2 * 83 * 19);
  bool FixedSeen = false;
  // Keeps the state from the last header call, so the check holds for the header as it was last
  // drawn.
  for (auto& [C, R, S] : Seen)
    if (R == 0) FixedSeen = S.Contains(gdFixed);
  EXPECT_TRUE(FixedSeen);
}

TEST_F(Grids, ADoubleClickFiresOnDblClickAndArrowsMoveTheCurrentCell) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  G->SetRowCount(4);
  int Dbl = 0;
  G->SetOnDblClick([&](TObject*) { ++Dbl; });
  TRect R = G->CellRect(1, 2);
  QTest::mouseClick(G->Widget(), Qt::LeftButton, {}, QPoint(R.Left + 3, R.Top + 3));
  // The plain click first makes (1,2) current, and the double click then fires OnDblClick exactly
  // once.
  QTest::mouseDClick(G->Widget(), Qt::LeftButton, {}, QPoint(R.Left + 3, R.Top + 3));
  EXPECT_EQ(Dbl, 1);
  // Down moves from row 2 to row 3, the last one, so a second Down has nowhere to go.
  QTest::keyClick(G->Widget(), Qt::Key_Down);
  EXPECT_EQ(G->Row(), 3);
  QTest::keyClick(G->Widget(), Qt::Key_Down);
  EXPECT_EQ(G->Row(), 3) << "stays on the last row";
}

TEST_F(Grids, ManyRowsScrollAndTheCurrentRowStaysInView) {
  auto F = ShownForm();
  TStringGrid* G = NewGrid(F.get());
  G->SetRowCount(40);
  // A 193-pixel grid with 19-pixel rows shows far fewer than the 39 non-fixed rows.
  EXPECT_LT(G->VisibleRowCount(), 39);
  // Making row 39 current scrolls it into view, which moves TopRow past the first scrollable row.
  G->SetRow(39);
  EXPECT_GT(G->TopRow(), 1);
  EXPECT_GT(G->CellRect(1, 39).Height(), 0);
  // Row 1 now lies above TopRow, and a row out of view has a CellRect of zero height.
  EXPECT_EQ(G->CellRect(1, 1).Height(), 0) << "scrolled out of view";
}

}  // namespace
