/*
 * TSpeedButton is a graphic control that draws itself and keeps three visual states: FPressed
 * while the left mouse button is held on it, FHot while the pointer is over it, and FDown when it
 * is latched. Buttons with the same non-zero GroupIndex under the same parent act as a group:
 * Click latches one, and SetDown raises the others. Paint reads those states to draw a raised or
 * sunken bevel and a centred glyph and caption. The class block registers the properties that
 * streams and the inspector see, with their defaults.
 */
#include "controls/Buttons.h"

#include <QEvent>
#include <QPainter>

OMB_IMPLEMENT_CLASS(TSpeedButton) {
  C.Prop("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  C.Publish("Anchors");
  C.Prop("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  C.Prop("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  C.Publish({"Caption", "Enabled"});
  C.Prop("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  C.Publish("Font");
  C.Prop("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph);
  C.Prop("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  C.Publish({"ParentFont", "ParentShowHint", "ShowHint", "Visible", "OnClick", "OnDblClick", "OnMouseDown",
             "OnMouseMove", "OnMouseUp"});
}

// The button owns the glyph bitmap and frees it in the destructor. Any change to the bitmap
// repaints the button.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(new TBitmap) {
  FGlyph->SetOnChange([this](TObject*) { Invalidate(); });
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() { FGlyph->Free(); }

void TSpeedButton::SetFlat(bool Value) {
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  // Out-of-range counts are pulled into 1..4, so 0 becomes 1 and 6 becomes 4. Paint divides the
  // bitmap width by this value, so it can never be zero.
  FNumGlyphs = std::clamp(Value, 1, 4);
  Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
  // A button with GroupIndex 0 can never be down. Latching one button raises every sibling under
  // the same parent that has the same group index. The inner SetDown(false) calls do not walk the
  // siblings again, because only a true value does.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  FDown = Value;
  if (Value && Parent())
    for (int I = 0; I < Parent()->ControlCount(); ++I)
      if (auto* B = dynamic_cast<TSpeedButton*>(Parent()->Controls(I)); B && B != this && B->FGroupIndex == FGroupIndex)
        B->SetDown(false);
  Invalidate();
}

void TSpeedButton::Click() {
  // In a group, a button that is up goes down. A button that is down goes up only if AllowAllUp is
  // set, so otherwise one button of the group always stays down. The base Click runs in every
  // case.
  if (FGroupIndex != 0) {
    if (!FDown)
      SetDown(true);
    else if (FAllowAllUp)
      SetDown(false);
  }
  TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The pressed look starts only for an enabled button. It is cleared on any left-button release,
  // even on a disabled button.
  if (Button == mbLeft && Enabled()) {
    FPressed = true;
    Invalidate();
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    FPressed = false;
    Invalidate();
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

bool TSpeedButton::WidgetEvent(QObject* Target, QEvent* Event) {
  if (Event->type() == QEvent::Enter || Event->type() == QEvent::Leave) {
    FHot = Event->type() == QEvent::Enter;
    Invalidate();
  }
  return TGraphicControl::WidgetEvent(Target, Event);
}

void TSpeedButton::Paint() {
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  C.Brush()->SetColor(Color());
  C.FillRect(R);
  // A flat button draws no bevel unless it is hovered or sunken. Sunken swaps the light and dark
  // edges and moves the content 1 px right and down.
  bool Sunken = FPressed || FDown;
  if (!FFlat || FHot || Sunken) {
    C.Pen()->SetColor(Sunken ? clBtnShadow : clBtnHighlight);
    C.MoveTo(R.Left, R.Bottom - 1);
    C.LineTo(R.Left, R.Top);
    C.LineTo(R.Right - 1, R.Top);
    C.Pen()->SetColor(Sunken ? clBtnHighlight : clBtnShadow);
    C.LineTo(R.Right - 1, R.Bottom - 1);
    C.LineTo(R.Left, R.Bottom - 1);
  }
  int Offset = Sunken ? 1 : 0;
  int GW = 0, GH = 0;
  QPainter* P = C.Handle();
  if (!FGlyph->Empty()) {
    // The strip is split evenly. For example, a 64-px bitmap with NumGlyphs 4 gives 16-px images.
    // The second image is used when the button is disabled and more than one image exists.
    GW = FGlyph->Width() / FNumGlyphs;
    GH = FGlyph->Height();
    int Part = !Enabled() && FNumGlyphs > 1 ? 1 : 0;
    QImage Img = FGlyph->Image().copy(Part * GW, 0, GW, GH).convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel's colour is see-through.
    QRgb Key = Img.pixel(0, GH - 1);
    for (int Y = 0; Y < GH; ++Y)
      for (int X = 0; X < GW; ++X)
        if (Img.pixel(X, Y) == Key) Img.setPixel(X, Y, 0);
    int TW = FText.empty() ? 0 : C.TextWidth(FText) + 4;
    // The glyph, a 4-px gap and the text are centred as one block. For example, with Width 75, a
    // 16-px glyph and 30-px text, TW is 34 and the glyph goes at x = (75-16-34)/2 = 12.
    P->drawImage((Width() - GW - TW) / 2 + Offset, (Height() - GH) / 2 + Offset, Img);
  }
  if (!FText.empty()) {
    P->setFont(Font()->QtFont());
    P->setPen(Enabled() ? ColorToQColor(Font()->Color()) : ColorToQColor(clGrayText));
    int TW = C.TextWidth(FText);
    // With the same numbers, the text starts at (75-16-30-4)/2+16+4 = 32: the glyph's 16 px plus
    // the 4-px gap after x 12.
    int X = GW > 0 ? (Width() - GW - TW - 4) / 2 + GW + 4 : (Width() - TW) / 2;
    P->drawText(QRect(X + Offset, Offset, Width() - X, Height()), Qt::AlignLeft | Qt::AlignVCenter,
                QString::fromStdString(FText));
  }
}
