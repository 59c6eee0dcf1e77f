/*
 * Works out page geometry from the report's Page values and hands out band rectangles as bands
 * flow down a page. TPageGeometry is fixed for the run; TPageFlow copies it and keeps per-page
 * state: the current column, each column's next free top, the footer reserve and whether content
 * was placed. StartPage must run before Place, since it sizes the per-column tops to the column
 * count.
 */
#include "reports/engine/ReportLayout.h"

#include "reports/Reports.h"

#include <algorithm>

TPageGeometry TPageGeometry::OfReport(const TCustomQuickRep& Report) {
  const TQRPage& P = *Report.Page();
  auto Px = [&](int Index) { return TenthsToPixels(P.Values(Index), 100); };
  TPageGeometry G;
  G.Width = Px(TQRPage::vWidth);
  G.Height = Px(TQRPage::vLength);
  G.Printable = Rect(Px(TQRPage::vLeftMargin), Px(TQRPage::vTopMargin), G.Width - Px(TQRPage::vRightMargin),
                     G.Height - Px(TQRPage::vBottomMargin));
  G.Columns = std::max(1, P.Columns());
  G.ColumnSpace = std::max(0, Px(TQRPage::vColumnSpace));
  return G;
}

int TPageGeometry::ColumnWidth() const {
  // Example: printable width 700, 3 columns and a space of 20 give (700 - 40) / 3 = 220; a result
  // below zero becomes 0, which the run's layout check refuses.
  return std::max(0, (Printable.Width() - (Columns - 1) * ColumnSpace) / Columns);
}

// With that example, column 2 starts at Printable.Left + 2 * 240.
int TPageGeometry::ColumnLeft(int Column) const { return Printable.Left + Column * (ColumnWidth() + ColumnSpace); }

void TPageFlow::StartPage(int Reserve) {
  // Footers taller than the printable height are cut down to it, so Bottom never rises above the
  // top margin.
  FReserve = std::clamp(Reserve, 0, std::max(0, FPage.Printable.Height()));
  FColumn = 0;
  FColumnsTop = FPage.Printable.Top;
  FColumnY.assign(FPage.Columns, FColumnsTop);
  FPageContent = FColumnContent = false;
}

bool TPageFlow::NextColumn() {
  if (LastColumn()) return false;
  ++FColumn;
  FColumnContent = false;
  return true;
}

int TPageFlow::NextTop(bool ColumnWise) const {
  if (ColumnWise) return FColumnY[FColumn];
  // Across the page the lowest column decides, so a wide band never overlaps what any column
  // holds.
  return *std::max_element(FColumnY.begin(), FColumnY.end());
}

int TPageFlow::FreshRoom(int HeaderHeight) const { return Bottom() - FPage.Printable.Top - HeaderHeight; }

TRect TPageFlow::Place(int Height, bool ColumnWise, bool Content, int Top) {
  Height = std::max(0, Height);
  int Y = Top >= 0 ? Top : NextTop(ColumnWise);
  TRect R;
  if (ColumnWise && FPage.Columns > 1) {
    R = Bounds(FPage.ColumnLeft(FColumn), Y, FPage.ColumnWidth(), Height);
    // The max keeps a column's next top from moving up when an explicit Top places a band above
    // what the column already holds.
    FColumnY[FColumn] = std::max(FColumnY[FColumn], R.Bottom);
  } else {
    // Across the page: every column goes on below it, from the first.
    R = Bounds(FPage.Printable.Left, Y, FPage.Printable.Width(), Height);
    FColumnsTop = std::max(FColumnsTop, R.Bottom);
    // Every column restarts at the same top below the band, and the flow goes back to the first
    // column.
    std::fill(FColumnY.begin(), FColumnY.end(), FColumnsTop);
    FColumn = 0;
  }
  if (Content) FPageContent = FColumnContent = true;
  return R;
}

TRect TPageFlow::PlaceFooter(int Height) const {
  // The footer starts at Bottom(), the top of the reserved strip, however high the content ended.
  return Bounds(FPage.Printable.Left, FPage.Printable.Bottom - FReserve, FPage.Printable.Width(), Height);
}
