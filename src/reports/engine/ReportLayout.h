// ReportLayout: where bands go on the page, in report pixels (96 to the
// inch, the report's lengths at zoom 100). Plain geometry: the report
// engine decides which band comes next, these classes where it lands and
// when a column or a page is full.
#pragma once

#include "controls/Windows.h"

#include <vector>

class TCustomQuickRep;

// The page as the report's Page describes it.
struct TPageGeometry {
  int Width = 0;  // the paper as oriented
  int Height = 0;
  TRect Printable;  // inside the margins
  int Columns = 1;
  int ColumnSpace = 0;

  static TPageGeometry OfReport(const TCustomQuickRep& Report);

  // Each column is as wide as the margins and spaces leave over.
  int ColumnWidth() const;
  int ColumnLeft(int Column) const;
};

// The flow of bands down the columns of a page. A column-wise band goes
// below what its column holds; a band across the page goes below every
// column, and the columns start again below it.
class TPageFlow {
public:
  explicit TPageFlow(const TPageGeometry& Page) : FPage(Page) {}

  const TPageGeometry& Page() const { return FPage; }
  // A new page: the first column, from the top margin down to the bottom
  // margin less Reserve (the room kept for the page footer).
  void StartPage(int Reserve);
  // The next column of this page: false on the last one.
  bool NextColumn();
  int Column() const { return FColumn; }
  bool LastColumn() const { return FColumn + 1 >= FPage.Columns; }

  // The top of the next band: in the current column, or across the page.
  int NextTop(bool ColumnWise) const;
  // The room left for a band below NextTop.
  int Room(bool ColumnWise) const { return Bottom() - NextTop(ColumnWise); }
  // The room a band has on a page of its own, below the page header's
  // HeaderHeight.
  int FreshRoom(int HeaderHeight) const;
  int Bottom() const { return FPage.Printable.Bottom - FReserve; }

  // Whether the page or the current column holds any band other than
  // headers.
  bool PageEmpty() const { return !FPageContent; }
  bool ColumnEmpty() const { return !FColumnContent; }

  // Takes Height pixels at NextTop (or at Top when given) and returns where
  // the band lies. Content says whether it counts as the page's content
  // (headers do not).
  TRect Place(int Height, bool ColumnWise, bool Content, int Top = -1);
  // The band at the foot of the page, below the room kept for it.
  TRect PlaceFooter(int Height) const;

private:
  TPageGeometry FPage;
  int FColumn = 0;
  int FColumnsTop = 0;  // where the columns of this page start
  int FReserve = 0;
  std::vector<int> FColumnY;  // the next top in each column
  bool FPageContent = false;
  bool FColumnContent = false;
};
