// ombTypes: what the designable report components share with each other,
// the editor and the inspector: the zones of a control under the pointer,
// the component-selected message, the 4-pixel design grid, the selection
// marks, and the design behaviour every designable band and printable adds
// to its report-library base (TKorDesignControl).
//
// Selection is keyboard focus: the selected component is the one that has
// it. A click tells the inspector, takes the focus and repaints the whole
// report; the focused control paints four small red marks, one at the
// middle of each side; a left drag on a mark moves that edge, elsewhere it
// moves the control, on the grid.
#pragma once

#include "controls/Controls.h"
#include "reports/Bands.h"
#include "reports/Printables.h"

#include <array>
#include <type_traits>

// The zone of a designable control under the pointer, and so what a left
// drag does there: move the control, or move the top, bottom, left or
// right edge with the opposite edge fixed.
OMB_ENUM(TClickStatus, clsMove, clsResizeUp, clsResizeDown, clsResizeLeft, clsResizeRight)

// Sent synchronously by a clicked designable component to the window in
// its InspectorHandle before it takes the focus; WParam is the component
// (a TObject address), LParam 0.
inline constexpr UINT WM_COMPONENT_SELECTED = 46055;
static_assert(WM_COMPONENT_SELECTED >= WM_APP, "an application-private message");

// Design grid step in pixels.
inline constexpr int DesignGridStep = 4;
// Value rounded to the nearest multiple of the grid, ties to the even
// quotient (10 gives 8, 14 gives 16, -6 gives -8); saturates at the ends of
// the integer range.
int SnapToGrid(int Value);

// Side of a selection mark in pixels, and the colours and cursors of the
// design surface.
inline constexpr int MarkSize = 4;
inline constexpr TColor MarkColor = clRed;
inline constexpr TColor BandSelectionColor = clMaroon;
inline constexpr TColor OutlineColor = clBlack;

// The selection marks in client coordinates, as TRects with exclusive
// right and bottom: index 0 is the left mark, 1 the right, 2 the top and 3
// the bottom (marks 1 to 4 of the design notes).
using TMarkRects = std::array<TRect, 4>;
// Where the marks of a Width by Height control lie: a MarkSize square at
// the middle of each side, flush with the edge (halves truncate toward 0).
TMarkRects MarkRects(int Width, int Height);
// The zone of P: the first mark, in the order left, right, top, bottom,
// whose rectangle holds P with all four bounds inclusive (so a mark's zone
// is one pixel wider and taller than the mark); clsMove outside them all.
TClickStatus HitTestMarks(const TMarkRects& Marks, const TPoint& P);
// The cursor that shows a zone: vertical split over the top and bottom
// marks, horizontal split over the side ones, crDefault elsewhere.
TCursor ZoneCursor(TClickStatus Zone);

// How a drag's pointer is put on the grid: before the arithmetic (the
// control moves in grid steps and keeps the offset it was grabbed at), or
// on the resulting edges (the control lands on the grid).
enum class TGridSnap { Pointer, Result };
// The bounds a left drag gives: Pointer in the parent's client coordinates,
// Press the press point in the control's own. A moved edge never passes
// the fixed one: width and height stay at least 1 pixel.
TRect DragBounds(TClickStatus Zone, const TRect& Bounds, TPoint Pointer, const TPoint& Press, TGridSnap Snap);

// Solid red marks.
void PaintMarks(TCanvas& Canvas, const TMarkRects& Marks);
// The dotted maroon frame of a selected band around R.
void PaintBandSelection(TCanvas& Canvas, const TRect& R);
// The dashed black outline that image and rich-text controls always show.
void PaintOutline(TCanvas& Canvas, const TRect& R);

// Schedules a repaint of every control that Report owns (other components
// have nothing to paint); nothing without a report.
void InvalidateOwnedControls(const TComponent* Report);

// What a selecting click did.
enum class TClickSelection { NotSelected, Selected, Freed };
// The first half of a click on a designable component: when Control can
// take the focus, tell the inspector (WM_COMPONENT_SELECTED to
// InspectorWnd) and then take the focus. Freed when the inspector's
// handling of the message freed the control, which must then do nothing
// more.
TClickSelection SelectByClick(TWinControl* Control, int32_t InspectorWnd);

// The component a component-selected message names, when it is Report
// itself or a component Report owns and still alive; nil for any other
// value (a stale address, a component of another report, a made-up number).
TComponent* SelectedComponent(const TMessage& Message, const TComponent* Report);

// Registers the nine designable band and printable classes, so that report
// text can name them. The report root is always made by code and is not
// registered.
void RegisterDesignableClasses();

// ---------------------------------------------------------------------------
// The design behaviour of the nine designable bands and printables
// ---------------------------------------------------------------------------

// What sets the members of the family apart.
enum TDesignTrait : unsigned {
  // Bands: a dotted maroon frame while selected; laid out again with the
  // other bands after a drag.
  dtBand = 1,
  // Labels: a drag puts the resulting edges on the grid rather than the
  // pointer, and the user's OnMouseDown hears every press.
  dtLabel = 2,
  // Image and rich text: the dashed outline on every paint.
  dtOutlined = 4,
};

// TBase's design behaviour: the constructor puts InternalOnClick,
// InternalOnMouseDown and InternalOnMouseMove into the inherited click and
// mouse slots; the user's handlers live in fields of their own, published
// as "OnClick", "OnMouseMove" and "OnMouseDown" and reached in C++ as
// UserOnClick and kin, so that the inherited OnClick() of a base-class
// pointer and the user's handler are never taken for one another.
template <class TBase, unsigned Traits>
class TKorDesignControl : public TBase {
  static_assert(std::is_base_of_v<TQRCustomBand, TBase> || std::is_base_of_v<TQRPrintable, TBase>);

public:
  explicit TKorDesignControl(TComponent* AOwner) : TBase(AOwner) {
    this->SetOnClick(TNotifyEvent(this, &TKorDesignControl::InternalOnClick));
    this->SetOnMouseMove(TMouseMoveEvent(this, &TKorDesignControl::InternalOnMouseMove));
    this->SetOnMouseDown(TMouseEvent(this, &TKorDesignControl::InternalOnMouseDown));
  }

  // The user's handlers: "OnClick", "OnMouseMove" and "OnMouseDown" by name.
  TNotifyEvent UserOnClick() const { return FUserOnClick; }
  void SetUserOnClick(TNotifyEvent Value) { FUserOnClick = std::move(Value); }
  TMouseMoveEvent UserOnMouseMove() const { return FUserOnMouseMove; }
  void SetUserOnMouseMove(TMouseMoveEvent Value) { FUserOnMouseMove = std::move(Value); }
  // Stored and published; only labels call it (the others keep it for the file).
  TMouseEvent UserOnMouseDown() const { return FUserOnMouseDown; }
  void SetUserOnMouseDown(TMouseEvent Value) { FUserOnMouseDown = std::move(Value); }
  // The inspector's window handle; 0 for none.
  int32_t InspectorHandle() const { return FInspectorWnd; }
  void SetInspectorHandle(int32_t Value) { FInspectorWnd = Value; }

  // Mark Index (1 left, 2 right, 3 top, 4 bottom) as last painted with the
  // focus; empty until then.
  TRect Marks(int Index) const { return FMarks.at(static_cast<size_t>(Index - 1)); }
  // The zone and client point of the last left press.
  TClickStatus ClickStatus() const { return FClickStatus; }
  int MouseDownX() const { return FMouseDownX; }
  int MouseDownY() const { return FMouseDownY; }

  // The zone of a client point, by the marks as last painted (whether or
  // not the control has the focus now).
  TClickStatus GetClickStatus(const TPoint& P) const { return HitTestMarks(FMarks, P); }

  // Repaints every control of the report this one is on.
  void ReportRefresh() { InvalidateOwnedControls(this->ParentReport()); }

  // The handlers in the inherited slots: the design work first, then the
  // user's handler of the same event.
  // Selects the control (inspector told, focus taken, report repainted).
  void InternalOnClick(TObject* Sender) {
    TClickSelection S = SelectByClick(this, FInspectorWnd);
    if (S == TClickSelection::Freed) return;
    if (S == TClickSelection::Selected) ReportRefresh();
    FUserOnClick(Sender);
  }

  // A left press records the press point and the zone it falls in.
  void InternalOnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
      FMouseDownX = X;
      FMouseDownY = Y;
      FPressBounds = this->BoundsRect();
      FClickStatus = GetClickStatus(this->ScreenToClient(Mouse->CursorPos()));
    }
    if constexpr ((Traits & dtLabel) != 0) FUserOnMouseDown(Sender, Button, Shift, X, Y);
  }

  // With the left button held, drags by the zone and point of the last left
  // press, taking the pointer from the mouse's last position (X and Y are
  // left to the user); without it, shows the cursor of the zone below.
  void InternalOnMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssLeft)) {
      if (TWinControl* P = this->Parent()) Drag(P->ScreenToClient(Mouse->CursorPos()));
    } else {
      // Shown on the widget only: hovering never changes the stored Cursor.
      this->SetTransientCursor(ZoneCursor(GetClickStatus(this->ScreenToClient(Mouse->CursorPos()))));
    }
    FUserOnMouseMove(Sender, Shift, X, Y);
  }

protected:
  void Paint() override {
    TBase::Paint();
    TCanvas& C = *this->Canvas();
    if (this->Focused()) {
      if constexpr ((Traits & dtBand) != 0) PaintBandSelection(C, this->ClientRect());
      FMarks = MarkRects(this->Width(), this->Height());
      PaintMarks(C, FMarks);
    }
    if constexpr ((Traits & dtOutlined) != 0) PaintOutline(C, this->ClientRect());
  }

private:
  void Drag(const TPoint& Pointer) {
    TGridSnap Snap = (Traits & dtLabel) != 0 ? TGridSnap::Result : TGridSnap::Pointer;
    TRect B = this->BoundsRect();
    if constexpr ((Traits & dtBand) != 0) {
      // A band keeps its place in the stack, so its top edge cannot move:
      // the height follows the pointer from the bottom the band had when
      // it was grabbed, else every move would add to it again.
      if (FClickStatus == clsResizeUp) B.Bottom = FPressBounds.Bottom;
    }
    TRect R = DragBounds(FClickStatus, B, Pointer, {FMouseDownX, FMouseDownY}, Snap);
    this->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    if constexpr ((Traits & dtBand) != 0) {
      if (TCustomQuickRep* Report = this->ParentReport()) Report->ArrangeBands();
    }
  }

  int FMouseDownX = 0;
  int FMouseDownY = 0;
  TNotifyEvent FUserOnClick;
  TMouseMoveEvent FUserOnMouseMove;
  TMouseEvent FUserOnMouseDown;
  int32_t FInspectorWnd = 0;
  TMarkRects FMarks{};
  TClickStatus FClickStatus = clsMove;
  TRect FPressBounds;
};

// Publishes the user's handlers and the inspector handle of a designable
// class, in the order report files store them.
template <class T>
void PublishDesignEvents(TClassBuilder<T>& C) {
  C.Prop("OnClick", &T::UserOnClick, &T::SetUserOnClick);
  C.Prop("OnMouseMove", &T::UserOnMouseMove, &T::SetUserOnMouseMove);
  C.Prop("OnMouseDown", &T::UserOnMouseDown, &T::SetUserOnMouseDown);
}
// No default: written whatever its value.
template <class T>
void PublishInspectorHandle(TClassBuilder<T>& C) {
  C.Prop("InspectorHandle", &T::InspectorHandle, &T::SetInspectorHandle);
}
template <class T>
void PublishDesignProperties(TClassBuilder<T>& C) {
  PublishDesignEvents(C);
  PublishInspectorHandle(C);
}
