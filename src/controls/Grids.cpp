/*
 * A grid of text cells that keeps its cells sparsely, keyed by column and row, and works out its
 * whole layout on each call from per-column widths and per-row heights (with defaults) plus the
 * grid line width wherever lines are shown. Fixed rows always sit at the top, and scrolling rows
 * start at FTopRow, which a vertical Qt scroll bar mirrors through UpdateScrollBar. Paint walks
 * the visible cells, sets the canvas brush and font for each cell's state, and hands the cell to
 * DrawCell. Clicks, keys and the wheel all move the current cell or the top row through FocusCell
 * and SetTopRow, so the veto in OnSelectCell and the scrolling rules apply to every path.
 */
#include "controls/Grids.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

OMB_IMPLEMENT_CLASS(TStringGrid) {
  C.Publish({"Align", "Anchors", "Color"});
  C.Prop("ColCount", &TStringGrid::ColCount, &TStringGrid::SetColCount).Default(5);
  C.Prop("DefaultColWidth", &TStringGrid::DefaultColWidth, &TStringGrid::SetDefaultColWidth).Default(64);
  C.Prop("DefaultRowHeight", &TStringGrid::DefaultRowHeight, &TStringGrid::SetDefaultRowHeight).Default(24);
  C.Prop("DefaultDrawing", &TStringGrid::DefaultDrawing, &TStringGrid::SetDefaultDrawing).Default(true);
  C.Publish("Enabled");
  C.Prop("FixedColor", &TStringGrid::FixedColor, &TStringGrid::SetFixedColor).Default(clBtnFace);
  // SetFixedCols and SetFixedRows reject a value not below the current column or row count, so a
  // fixed count can only be set once the count it is checked against is large enough.
  C.Prop("FixedCols", &TStringGrid::FixedCols, &TStringGrid::SetFixedCols).Default(1);
  C.Prop("RowCount", &TStringGrid::RowCount, &TStringGrid::SetRowCount).Default(5);
  C.Prop("FixedRows", &TStringGrid::FixedRows, &TStringGrid::SetFixedRows).Default(1);
  C.Publish("Font");
  C.Prop("GridLineWidth", &TStringGrid::GridLineWidth, &TStringGrid::SetGridLineWidth).Default(1);
  C.Prop("Options", &TStringGrid::Options, &TStringGrid::SetOptions)
      .Default(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect});
  C.Publish("ParentColor").Default(false);
  C.Publish({"ParentFont", "ShowHint", "TabOrder"});
  C.Publish("TabStop").Default(true);
  C.Publish({"Visible", "OnClick", "OnDblClick"});
  C.Prop("OnDrawCell", &TStringGrid::OnDrawCell, &TStringGrid::SetOnDrawCell);
  C.Publish({"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
  C.Prop("OnSelectCell", &TStringGrid::OnSelectCell, &TStringGrid::SetOnSelectCell);
}

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  // The scroll bar takes no focus, so keys keep going to the grid. It stays hidden until
  // UpdateScrollBar finds rows that do not fit. A value V means top row FFixedRows + V; for
  // example, with one fixed row, V = 3 gives top row 4.
  FScrollBar = new QScrollBar(Qt::Vertical, Widget());
  FScrollBar->setFocusPolicy(Qt::NoFocus);
  FScrollBar->hide();
  QObject::connect(FScrollBar, &QScrollBar::valueChanged, FScrollBar, [this](int V) {
    FTopRow = FFixedRows + V;
    Invalidate();
  });
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 320, 120);
}

std::string TStringGrid::Cells(int ACol, int ARow) const {
  auto It = FCells.find({ACol, ARow});
  // A cell that was never set, or was emptied, reads as an empty string.
  return It == FCells.end() ? std::string() : It->second;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  // An empty value removes the entry, so the map holds only non-empty cells.
  if (Value.empty())
    FCells.erase({ACol, ARow});
  else
    FCells[{ACol, ARow}] = Value;
  Invalidate();
}

void TStringGrid::SetColCount(int Value) {
  Value = std::max(1, Value);
  // Unlike SetFixedCols this never raises: the fixed count drops to Value - 1 so at least one
  // scrolling column remains. For example, SetColCount(1) with one fixed column leaves zero fixed
  // columns.
  if (Value <= FFixedCols) FFixedCols = Value - 1;
  FColCount = Value;
  ClampCurrent();
}

void TStringGrid::SetRowCount(int Value) {
  Value = std::max(1, Value);
  if (Value <= FFixedRows) FFixedRows = Value - 1;
  FRowCount = Value;
  ClampCurrent();
}

void TStringGrid::SetFixedCols(int Value) {
  // Negative counts are rejected, and so is any count that would leave no scrolling column; the
  // message names the column count.
  if (Value < 0 || Value >= FColCount)
    throw EInvalidGridOperation(Format("Fixed column count must be less than column count (%d)", {FColCount}));
  FFixedCols = Value;
  ClampCurrent();
}

void TStringGrid::SetFixedRows(int Value) {
  if (Value < 0 || Value >= FRowCount)
    throw EInvalidGridOperation(Format("Fixed row count must be less than row count (%d)", {FRowCount}));
  FFixedRows = Value;
  ClampCurrent();
}

// The current cell and the top row stay among the scrolling cells.
void TStringGrid::ClampCurrent() {
  // Taking the max keeps clamp's upper bound at least its lower bound, which std::clamp requires.
  FCol = std::clamp(FCol, FFixedCols, std::max(FFixedCols, FColCount - 1));
  FRow = std::clamp(FRow, FFixedRows, std::max(FFixedRows, FRowCount - 1));
  FTopRow = std::clamp(FTopRow, FFixedRows, std::max(FFixedRows, FRowCount - 1));
  UpdateScrollBar();
  Invalidate();
}

void TStringGrid::SetDefaultColWidth(int Value) {
  FDefaultColWidth = Value;
  // Dropping the per-column widths puts every column back on the new default.
  FColWidths.clear();
  Invalidate();
}

void TStringGrid::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = Value;
  FRowHeights.clear();
  UpdateScrollBar();
  Invalidate();
}

int TStringGrid::ColWidths(int Index) const {
  auto It = FColWidths.find(Index);
  return It == FColWidths.end() ? FDefaultColWidth : It->second;
}

void TStringGrid::SetColWidths(int Index, int Value) {
  FColWidths[Index] = Value;
  Invalidate();
}

int TStringGrid::RowHeights(int Index) const {
  auto It = FRowHeights.find(Index);
  return It == FRowHeights.end() ? FDefaultRowHeight : It->second;
}

void TStringGrid::SetRowHeights(int Index, int Value) {
  FRowHeights[Index] = Value;
  UpdateScrollBar();
  Invalidate();
}

void TStringGrid::SetFixedColor(TColor Value) {
  FFixedColor = Value;
  Invalidate();
}

void TStringGrid::SetOptions(TGridOptions Value) {
  FOptions = Value;
  Invalidate();
}

void TStringGrid::SetGridLineWidth(int Value) {
  FGridLineWidth = std::max(0, Value);
  Invalidate();
}

bool TStringGrid::VertLine(int ACol) const {
  // Fixed columns draw their line under goFixedVertLine, other columns under goVertLine.
  return FOptions.Contains(ACol < FFixedCols ? goFixedVertLine : goVertLine);
}
bool TStringGrid::HorzLine(int ARow) const {
  return FOptions.Contains(ARow < FFixedRows ? goFixedHorzLine : goHorzLine);
}

// When visible, the scroll bar covers the right edge of the control.
int TStringGrid::CellsWidth() const { return FScrollBar->isVisible() ? Width() - FScrollBar->width() : Width(); }

int TStringGrid::ColumnLeft(int ACol) const {
  int X = 0;
  // There is no horizontal scrolling, so every column before ACol counts. For example, with widths
  // of 64 and lines of width 1, column 2 starts at 130.
  for (int C = 0; C < ACol; ++C) X += ColWidths(C) + (VertLine(C) ? FGridLineWidth : 0);
  return X;
}

TRect TStringGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return {};
  // Scrolling rows above the top row are off screen and give an empty rect.
  if (ARow >= FFixedRows && ARow < FTopRow) return {};
  int Y = 0;
  for (int R = 0; R < ARow; ++R) {
    // Rows between the fixed rows and the top row take no space. For example, one fixed row of
    // height 24 with a line of 1 and top row 3 puts row 3 at Y = 25.
    if (R >= FFixedRows && R < FTopRow) continue;
    Y += RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
  }
  // A row starting at or below the bottom edge is not visible.
  if (Y >= Height()) return {};
  int X = ColumnLeft(ACol);
  return Bounds(X, Y, ColWidths(ACol), RowHeights(ARow));
}

void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  ACol = ARow = -1;
  for (int C = 0; C < FColCount; ++C) {
    int L = ColumnLeft(C);
    // Each cell's hit area includes its grid line.
    if (X >= L && X < L + ColWidths(C) + (VertLine(C) ? FGridLineWidth : 0)) {
      ACol = C;
      break;
    }
  }
  int Top = 0;
  for (int R = 0; R < FRowCount; ++R) {
    if (R >= FFixedRows && R < FTopRow) continue;
    int H = RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
    if (Y >= Top && Y < Top + H) {
      ARow = R;
      break;
    }
    Top += H;
  }
  // A miss on either axis reports both as -1.
  if (ACol < 0 || ARow < 0) ACol = ARow = -1;
}

int TStringGrid::VisibleRowCount() const {
  int Y = 0;
  for (int R = 0; R < FFixedRows; ++R) Y += RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
  int N = 0;
  for (int R = FTopRow; R < FRowCount; ++R) {
    Y += RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
    // Only rows that fit fully, including their line, are counted; a row cut off at the bottom is
    // not.
    if (Y > Height()) break;
    ++N;
  }
  return N;
}

void TStringGrid::UpdateScrollBar() {
  int Fixed = 0;
  for (int R = 0; R < FFixedRows; ++R) Fixed += RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
  // How many scrolling rows fit, counted from the bottom.
  int Room = Height() - Fixed, Fit = 0;
  // Counting from the last row upward gives how many rows fit at the bottom, so the top row Max
  // puts the last row on the bottom edge. For example, 10 rows, 1 fixed and Fit 4 give Max 5 and a
  // top row of at most 6.
  for (int R = FRowCount - 1; R >= FFixedRows; --R) {
    Room -= RowHeights(R) + (HorzLine(R) ? FGridLineWidth : 0);
    if (Room < 0) break;
    ++Fit;
  }
  int Max = std::max(0, FRowCount - FFixedRows - Fit);
  FScrollBar->setRange(0, Max);
  FScrollBar->setVisible(Max > 0);
  int W = FScrollBar->sizeHint().width();
  FScrollBar->setGeometry(Width() - W, 0, W, Height());
  FTopRow = std::clamp(FTopRow, FFixedRows, FFixedRows + Max);
  // The blocker keeps setValue from running the valueChanged lambda for a value FTopRow already
  // holds.
  QSignalBlocker B(FScrollBar);
  FScrollBar->setValue(FTopRow - FFixedRows);
}

void TStringGrid::SetTopRow(int Value) {
  // Any value is allowed here, because UpdateScrollBar clamps it to the scrolling range.
  FTopRow = Value;
  UpdateScrollBar();
  Invalidate();
}

void TStringGrid::Resize() {
  // The scroll range depends on Height, so it is worked out again before the base class handles
  // the resize.
  UpdateScrollBar();
  TCustomControl::Resize();
}

void TStringGrid::Paint() {
  TCanvas& C = *Canvas();
  int Right = CellsWidth();
  C.Brush()->SetColor(Color());
  C.FillRect(Rect(0, 0, Right, Height()));
  for (int R = 0; R < FRowCount; ++R) {
    if (R >= FFixedRows && R < FTopRow) continue;
    for (int Cl = 0; Cl < FColCount; ++Cl) {
      TRect Cell = CellRect(Cl, R);
      // Cells that start under the scroll bar are skipped.
      if (Cell.Width() <= 0 || Cell.Left >= Right) continue;
      bool Fixed = Cl < FFixedCols || R < FFixedRows;
      TGridDrawState State;
      if (Fixed) State.Include(gdFixed);
      bool Current = Cl == FCol && R == FRow;
      // Fixed cells are never selected; with goRowSelect every cell of the current row is.
      if (!Fixed && (Current || (FOptions.Contains(goRowSelect) && R == FRow))) State.Include(gdSelected);
      if (Current && Focused()) State.Include(gdFocused);
      // Grid lines right of and below the cell.
      C.Brush()->SetColor(Fixed ? clBtnShadow : clSilver);
      // Lines are drawn before DrawCell, just outside the cell's rect, so TextRect filling the
      // cell leaves them in place.
      if (VertLine(Cl) && FGridLineWidth > 0)
        C.FillRect(Rect(Cell.Right, Cell.Top, Cell.Right + FGridLineWidth, Cell.Bottom + FGridLineWidth));
      if (HorzLine(R) && FGridLineWidth > 0)
        C.FillRect(Rect(Cell.Left, Cell.Bottom, Cell.Right + FGridLineWidth, Cell.Bottom + FGridLineWidth));
      C.Font()->Assign(Font());
      C.Brush()->SetStyle(bsSolid);
      if (Fixed) {
        C.Brush()->SetColor(FFixedColor);
      } else if (State.Contains(gdSelected) && (!State.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                                                FOptions.Contains(goRowSelect))) {
        C.Brush()->SetColor(clHighlight);
        C.Font()->SetColor(clHighlightText);
      } else {
        C.Brush()->SetColor(Color());
      }
      DrawCell(Cl, R, Cell, State);
    }
  }
}

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& R, TGridDrawState State) {
  // The text is inset 2 pixels, and OnDrawCell runs afterwards, so a handler can paint over it.
  if (FDefaultDrawing) Canvas()->TextRect(R, R.Left + 2, R.Top + 2, Cells(ACol, ARow));
  FOnDrawCell(this, ACol, ARow, R, State);
}

bool TStringGrid::SelectCell(int ACol, int ARow) {
  bool Can = true;
  // The handler vetoes the move by setting Can to false.
  FOnSelectCell(this, ACol, ARow, Can);
  return Can;
}

void TStringGrid::FocusCell(int ACol, int ARow) {
  // Targets in the fixed area, outside the grid, unchanged or vetoed do nothing; arrow keys
  // pressed at an edge stop here.
  if (ACol < FFixedCols || ACol >= FColCount || ARow < FFixedRows || ARow >= FRowCount) return;
  if (ACol == FCol && ARow == FRow) return;
  if (!SelectCell(ACol, ARow)) return;
  FCol = ACol;
  FRow = ARow;
  // Keep the current row in view.
  if (FRow < FTopRow)
    SetTopRow(FRow);
  else
    while (FRow >= FTopRow + std::max(1, VisibleRowCount()) && FTopRow < FRowCount - 1) SetTopRow(FTopRow + 1);
  Invalidate();
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    // The grid takes focus before the cell moves. Clicks on fixed cells are dropped by FocusCell.
    if (CanFocus() && !Focused()) SetFocus();
    int C, R;
    MouseToCell(X, Y, C, R);
    if (C >= 0) FocusCell(C, R);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    case VK_UP: FocusCell(FCol, FRow - 1); break;
    case VK_DOWN: FocusCell(FCol, FRow + 1); break;
    case VK_LEFT: FocusCell(FCol - 1, FRow); break;
    case VK_RIGHT: FocusCell(FCol + 1, FRow); break;
    case VK_HOME: FocusCell(FCol, FFixedRows); break;
    case VK_END: FocusCell(FCol, FRowCount - 1); break;
    // Page keys move by the visible row count, at least 1, kept inside the scrolling rows.
    case VK_PRIOR: FocusCell(FCol, std::max(FFixedRows, FRow - std::max(1, VisibleRowCount()))); break;
    case VK_NEXT: FocusCell(FCol, std::min(FRowCount - 1, FRow + std::max(1, VisibleRowCount()))); break;
    default: break;
  }
}

bool TStringGrid::WidgetEvent(QObject* Target, QEvent* Event) {
  if (Event->type() == QEvent::Wheel && Target == Widget()) {
    // A notch is 120 units, and each notch scrolls 3 rows; rolling up (positive y) lowers the top
    // row. Deltas under one notch give zero steps.
    int Steps = static_cast<QWheelEvent*>(Event)->angleDelta().y() / 120;
    SetTopRow(FTopRow - Steps * 3);
    return true;
  }
  // Focus changes how the current cell is highlighted, so the grid repaints.
  if (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut) Invalidate();
  return TCustomControl::WidgetEvent(Target, Event);
}
