/*
 * Implements the design helpers the components share: grid snapping, placing and hit-testing the
 * four selection marks, turning a drag into bounds, frame painting, and the selection handshake
 * with the inspector. A left press takes its zone from HitTestMarks over the marks MarkRects last
 * produced. Each held move then passes the pointer through DragBounds. A click goes through
 * SelectByClick, which sends WM_COMPONENT_SELECTED and takes the focus only if the control
 * outlived the message. SelectedComponent is the receiving side's check of that message.
 */
#include "components/ombTypes.h"

#include "components/KorQRBand.h"
#include "components/KorQRChildBand.h"
#include "components/KorQRDBImage.h"
#include "components/KorQRDBRichText.h"
#include "components/KorQRDBText.h"
#include "components/KorQRExpr.h"
#include "components/KorQRLabel.h"
#include "components/KorQRShape.h"
#include "components/KorQRSubDetailBand.h"

#include <algorithm>
#include <climits>

int SnapToGrid(int Value) {
  // Floor division keeps the remainder in 0..3 for negative values too.
  int64_t V = Value;
  // Q is the floor quotient. Working in 64 bits keeps -V and Q*step from overflowing at INT_MIN.
  int64_t Q = V >= 0 ? V / DesignGridStep : -((-V + DesignGridStep - 1) / DesignGridStep);
  int64_t R = V - Q * DesignGridStep;
  // Ties go to the even quotient: 10 gives Q 2, R 2, so 8. 14 gives Q 3, R 2, so 16. -6 gives Q
  // -2, R 2, so -8.
  if (R > DesignGridStep / 2 || (R == DesignGridStep / 2 && Q % 2 != 0)) ++Q;
  int64_t Snapped = Q * DesignGridStep;
  // These are the outermost grid multiples that fit in int. INT_MAX has remainder 3 and rounds up
  // to 2^31, which the clamp brings back to 2147483644.
  constexpr int64_t Highest = INT_MAX / DesignGridStep * DesignGridStep;
  constexpr int64_t Lowest = INT_MIN / DesignGridStep * DesignGridStep;
  return static_cast<int>(std::clamp(Snapped, Lowest, Highest));
}

TMarkRects MarkRects(int Width, int Height) {
  // For a 100 by 20 control: left (0,8,4,12), right (96,8,100,12), top (48,0,52,4), bottom
  // (48,16,52,20).
  int W2 = Width / 2, H2 = Height / 2, Half = MarkSize / 2;
  return {Rect(0, H2 - Half, MarkSize, H2 + Half), Rect(Width - MarkSize, H2 - Half, Width, H2 + Half),
          Rect(W2 - Half, 0, W2 + Half, MarkSize), Rect(W2 - Half, Height - MarkSize, W2 + Half, Height)};
}

TClickStatus HitTestMarks(const TMarkRects& Marks, const TPoint& P) {
  // Indexed like MarkRects: left, right, top, bottom.
  static constexpr TClickStatus Zones[] = {clsResizeLeft, clsResizeRight, clsResizeUp, clsResizeDown};
  for (size_t I = 0; I < Marks.size(); ++I) {
    const TRect& M = Marks[I];
    // The test is inclusive, so (4,10) on the 100 by 20 marks is left. On tiny controls the marks
    // overlap, and the earlier mark wins.
    if (M.Left <= P.X && P.X <= M.Right && M.Top <= P.Y && P.Y <= M.Bottom) return Zones[I];
  }
  return clsMove;
}

TCursor ZoneCursor(TClickStatus Zone) {
  switch (Zone) {
    case clsResizeUp:
    case clsResizeDown: return crVSplit;
    case clsResizeLeft:
    case clsResizeRight: return crHSplit;
    // clsMove, and any unlisted value, fall through to crDefault.
    case clsMove: break;
  }
  return crDefault;
}

TRect DragBounds(TClickStatus Zone, const TRect& Bounds, TPoint Pointer, const TPoint& Press, TGridSnap Snap) {
  if (Snap == TGridSnap::Pointer) Pointer = {SnapToGrid(Pointer.X), SnapToGrid(Pointer.Y)};
  auto OnGrid = [Snap](int V) { return Snap == TGridSnap::Result ? SnapToGrid(V) : V; };
  int L = Bounds.Left, T = Bounds.Top, W = Bounds.Width(), H = Bounds.Height();
  switch (Zone) {
    case clsMove:
      // Pointer minus press offset keeps the grabbed point under the pointer.
      L = OnGrid(Pointer.X - Press.X);
      T = OnGrid(Pointer.Y - Press.Y);
      break;
    // Bounds Left 10, pointer X 37: Pointer snap gives 36-10 = 26 wide, Result snap gives
    // OnGrid(27) = 28.
    case clsResizeRight: W = std::max(1, OnGrid(Pointer.X - L)); break;
    case clsResizeDown: H = std::max(1, OnGrid(Pointer.Y - T)); break;
    case clsResizeLeft:
      // The right edge stays; the left one stops a pixel short of it.
      L = std::min(OnGrid(Pointer.X - Press.X), Bounds.Right - 1);
      // Right 50, pointer X 60, press X 2: L = min(58, 49) = 49, width 1.
      W = Bounds.Right - L;
      break;
    case clsResizeUp:
      // Same rule as the left edge, keeping the bottom fixed.
      T = std::min(OnGrid(Pointer.Y - Press.Y), Bounds.Bottom - 1);
      H = Bounds.Bottom - T;
      break;
  }
  // ::Bounds takes width and height, not right and bottom.
  return ::Bounds(L, T, W, H);
}

void PaintMarks(TCanvas& Canvas, const TMarkRects& Marks) {
  Canvas.Brush()->SetColor(MarkColor);
  Canvas.Pen()->SetColor(MarkColor);
  Canvas.Brush()->SetStyle(bsSolid);
  for (const TRect& M : Marks) Canvas.FillRect(M);
}

namespace {

void PaintHollowFrame(TCanvas& Canvas, const TRect& R, TPenStyle Style, TColor Color) {
  // A clear brush leaves the control's content visible inside the frame. Every pen attribute is
  // set so the frame does not depend on what earlier painting left on the pen.
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Pen()->SetStyle(Style);
  Canvas.Pen()->SetColor(Color);
  Canvas.Pen()->SetWidth(1);
  Canvas.Pen()->SetMode(pmCopy);
  Canvas.Rectangle(R);
}

}  // namespace

void PaintBandSelection(TCanvas& Canvas, const TRect& R) { PaintHollowFrame(Canvas, R, psDot, BandSelectionColor); }

void PaintOutline(TCanvas& Canvas, const TRect& R) { PaintHollowFrame(Canvas, R, psDash, OutlineColor); }

void InvalidateOwnedControls(const TComponent* Report) {
  if (!Report) return;
  const int Count = Report->ComponentCount();
  // The live count is checked again so the walk stops if the list shrinks while repainting.
  for (int I = 0; I < Count && I < Report->ComponentCount(); ++I)
    if (auto* C = dynamic_cast<TControl*>(Report->Components(I))) C->Invalidate();
}

namespace {

// Hears when the component it watches is freed.
class TFreeWatch : public TComponent {
public:
  // It has no owner and only registers for Target's free notification.
  explicit TFreeWatch(TComponent* Target) : TComponent(nullptr), FTarget(Target) { FreeNotification(Target); }
  ~TFreeWatch() override {
    // It unhooks only from a target still alive.
    if (FTarget) RemoveFreeNotification(FTarget);
  }
  bool Freed() const { return FTarget == nullptr; }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FTarget) FTarget = nullptr;
  }

private:
  TComponent* FTarget;
};

}  // namespace

TClickSelection SelectByClick(TWinControl* Control, int32_t InspectorWnd) {
  if (!Control->CanFocus()) return TClickSelection::NotSelected;
  {
    // Scoped so the watch unhooks before the focus is taken.
    TFreeWatch Watch(Control);
    // SendMessage waits for the inspector's handling, which may free the control.
    SendMessage(InspectorWnd, WM_COMPONENT_SELECTED, reinterpret_cast<WPARAM>(static_cast<TObject*>(Control)), 0);
    if (Watch.Freed()) return TClickSelection::Freed;
  }
  // The inspector may have hidden or disabled it meanwhile.
  if (!Control->CanFocus()) return TClickSelection::NotSelected;
  Control->SetFocus();
  return TClickSelection::Selected;
}

TComponent* SelectedComponent(const TMessage& Message, const TComponent* Report) {
  if (!Report) return nullptr;
  // WParam is treated as an object address. The cast rejects anything that is not a component.
  auto* C = dynamic_cast<TComponent*>(TObject::FromAddress(Message.WParam));
  if (!C) return nullptr;
  // Only this report or its direct children qualify, so another report's components give nil.
  if (C == Report || C->Owner() == Report) return C;
  return nullptr;
}

void RegisterDesignableClasses() {
  // TKorQRRichText and TKorQuickRep are deliberately absent.
  RegisterClasses({TKorQRBand::StaticClass(), TKorQRSubDetail::StaticClass(), TKorQRChildBand::StaticClass(),
                   TKorQRLabel::StaticClass(), TKorQRDBText::StaticClass(), TKorQRDBRichText::StaticClass(),
                   TKorQRDBImage::StaticClass(), TKorQRExpr::StaticClass(), TKorQRShape::StaticClass()});
}
