// Buttons: the speed button, which never takes the focus.
#pragma once

#include "controls/Controls.h"

class TSpeedButton : public TGraphicControl {
  OMB_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  // Side by side: normal, disabled (and, with more, clicked, down).
  TBitmap* Glyph() const { return FGlyph; }
  // The given bitmap is copied into the owned one through Assign, so the caller keeps its own
  // bitmap.
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  int NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  void Click() override;

protected:
  void Paint() override;
  // A caption change only needs a repaint, because Paint draws FText itself.
  void TextChanged() override { Invalidate(); }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool WidgetEvent(QObject* Target, QEvent* Event) override;

private:
  // Owned by the button and created in its constructor, so it is never null while the button
  // exists.
  TBitmap* FGlyph;
  int FNumGlyphs = 1;
  bool FFlat = false;
  // FDown is the latched state and can be true only with a non-zero group index. FPressed holds
  // only while the left button is held down, and FHot only while the pointer is inside.
  bool FDown = false;
  bool FPressed = false;
  bool FHot = false;
  // Zero means ungrouped, and SetDown then keeps the button up.
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
};
