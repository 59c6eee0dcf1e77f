// Grids: the string grid, drawn on its own canvas. OnDrawCell runs after
// each cell's default drawing; OnSelectCell may refuse a cell. Cells are
// not edited in place.
#pragma once

#include "controls/Controls.h"

#include <map>

class QScrollBar;

OMB_ENUM(TGridOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
         goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor,
         goThumbTracking)
OMB_SET(TGridOptions, TGridOption)
OMB_ENUM(TGridDrawStateElement, gdSelected, gdFocused, gdFixed)
OMB_SET(TGridDrawState, TGridDrawStateElement)
OMB_EVENT(TDrawCellEvent, TObject*, int, int, TRect, TGridDrawState)
OMB_EVENT(TSelectCellEvent, TObject*, int, int, bool&)

OMB_EXCEPTION(EInvalidGridOperation, Exception)

class TStringGrid : public TCustomControl {
  OMB_CLASS(TStringGrid, TCustomControl)
public:
  explicit TStringGrid(TComponent* AOwner);

  int ColCount() const { return FColCount; }
  // Never below 1; fixed columns give way.
  void SetColCount(int Value);
  int RowCount() const { return FRowCount; }
  // Never below 1; fixed rows give way, as on the platform.
  void SetRowCount(int Value);
  int FixedCols() const { return FFixedCols; }
  // Raises EInvalidGridOperation unless below ColCount.
  void SetFixedCols(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);
  std::string Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  // The current cell; setting it asks OnSelectCell.
  int Col() const { return FCol; }
  void SetCol(int Value) { FocusCell(Value, FRow); }
  int Row() const { return FRow; }
  void SetRow(int Value) { FocusCell(FCol, Value); }
  // The first scrolling row shown.
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  int VisibleRowCount() const;
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);
  int ColWidths(int Index) const;
  void SetColWidths(int Index, int Value);
  int RowHeights(int Index) const;
  void SetRowHeights(int Index, int Value);
  TColor FixedColor() const { return FFixedColor; }
  void SetFixedColor(TColor Value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int Value);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }

  // The cell's rectangle in client coordinates; empty when not shown.
  TRect CellRect(int ACol, int ARow) const;
  // The cell under a client point; -1, -1 outside the cells.
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

  TDrawCellEvent OnDrawCell() const { return FOnDrawCell; }
  void SetOnDrawCell(TDrawCellEvent Value) { FOnDrawCell = std::move(Value); }
  TSelectCellEvent OnSelectCell() const { return FOnSelectCell; }
  void SetOnSelectCell(TSelectCellEvent Value) { FOnSelectCell = std::move(Value); }

protected:
  void Paint() override;
  virtual void DrawCell(int ACol, int ARow, const TRect& R, TGridDrawState State);
  virtual bool SelectCell(int ACol, int ARow);
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool TakesFocusOnClick() const override { return true; }
  bool WidgetEvent(QObject* Target, QEvent* Event) override;
  void Resize() override;

private:
  void FocusCell(int ACol, int ARow);
  void ClampCurrent();
  void UpdateScrollBar();
  int ColumnLeft(int ACol) const;
  int CellsWidth() const;
  bool VertLine(int ACol) const;
  bool HorzLine(int ARow) const;

  int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  int FCol = 1, FRow = 1, FTopRow = 1;
  int FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
  std::map<int, int> FColWidths, FRowHeights;
  std::map<std::pair<int, int>, std::string> FCells;
  TColor FFixedColor = clBtnFace;
  TGridOptions FOptions = {goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
  bool FDefaultDrawing = true;
  QScrollBar* FScrollBar;
  TDrawCellEvent FOnDrawCell;
  TSelectCellEvent FOnSelectCell;
};
