/*
 * TToolButton wraps a QToolButton, and TToolBar keeps an ordered list of its buttons, FButtons. A
 * button adds itself to that list when it is parented to a toolbar, and takes itself off when it
 * leaves one. ArrangeButtons lays the visible buttons out left to right from that list, and a
 * re-entrancy flag guards it. UpdateLook copies a button's style, down state, text and the
 * toolbar's Flat and Images settings into the Qt widget. Setters on either class call it or
 * ArrangeButtons to keep the widget in step. TStatusBar shows its simple text in a sunken QLabel.
 */
#include "controls/ComCtrls.h"

#include "controls/ImgList.h"

#include <QLabel>
#include <QPixmap>
#include <QToolButton>

// ---------------------------------------------------------------------------
// TToolButton
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TToolButton) {
  C.Prop("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
  C.Publish("Caption");
  C.Prop("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
  C.Publish("Enabled");
  C.Prop("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
  C.Publish("Hint");
  C.Prop("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
  C.Publish({"ParentShowHint", "ShowHint"});
  C.Prop("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
  C.Publish({"Visible", "OnClick"});
}

TToolButton::TToolButton(TComponent* AOwner) : TControl(AOwner, new QToolButton) {
  // Clicks come from the button itself (mouse or keyboard).
  FControlStyle.Exclude(csClickEvents);
  auto* B = static_cast<QToolButton*>(Widget());
  // Tool buttons never take the focus. An exception from Click is reported instead of leaving Qt's
  // signal.
  B->setFocusPolicy(Qt::NoFocus);
  B->setToolButtonStyle(Qt::ToolButtonIconOnly);
  SetBounds(0, 0, 23, 22);
  QObject::connect(B, &QToolButton::clicked, B, [this] {
    try {
      Click();
    } catch (...) {
      HandleEventException(this);
    }
  });
}

TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetParent(TWinControl* AParent) {
  // A button is removed from its old toolbar's list before reparenting and appended to the new
  // one's only once. FButtons therefore keeps the order in which buttons were parented, and that
  // is the layout order.
  if (TToolBar* Old = ToolBar()) std::erase(Old->FButtons, this);
  TControl::SetParent(AParent);
  if (TToolBar* New = ToolBar()) {
    if (std::find(New->FButtons.begin(), New->FButtons.end(), this) == New->FButtons.end())
      New->FButtons.push_back(this);
    New->ArrangeButtons();
  }
  UpdateLook();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  FStyle = Value;
  // Separators and dividers are set to 8 px. ArrangeButtons keeps their own width instead of
  // ButtonWidth.
  if (Value == tbsSeparator || Value == tbsDivider) SetWidth(8);
  UpdateLook();
  if (TToolBar* T = ToolBar()) T->ArrangeButtons();
}

void TToolButton::SetImageIndex(int Value) {
  FImageIndex = Value;
  UpdateLook();
}

void TToolButton::SetDown(bool Value) {
  // Even with no change, the down state is written back to the widget, which Qt may have toggled
  // itself on the click.
  if (Value == FDown) return UpdateLook();
  FDown = Value;
  // A grouped check button that goes down pushes the rest of its group up.
  if (Value && FGrouped && FStyle == tbsCheck)
    if (TToolBar* T = ToolBar()) {
      auto& L = T->FButtons;
      // A group is the unbroken run of grouped check buttons around this one in FButtons. With A
      // and B grouped, a separator, then C grouped, A going down raises B but not C.
      auto Me = std::find(L.begin(), L.end(), this) - L.begin();
      auto InGroup = [&](long I) { return L[I]->FGrouped && L[I]->FStyle == tbsCheck; };
      for (long I = Me - 1; I >= 0 && InGroup(I); --I) L[I]->SetDown(false);
      for (long I = Me + 1; I < static_cast<long>(L.size()) && InGroup(I); ++I) L[I]->SetDown(false);
    }
  UpdateLook();
}

void TToolButton::Click() {
  // A check button that is up goes down. A down one goes up if it is ungrouped or AllowAllUp is
  // set.
  if (FStyle == tbsCheck) {
    if (!FDown)
      SetDown(true);
    else if (!FGrouped || FAllowAllUp)
      SetDown(false);
    else
      UpdateLook();  // the last one down of a group stays down
  }
  TControl::Click();
}

void TToolButton::UpdateLook() {
  auto* B = static_cast<QToolButton*>(Widget());
  bool Separator = FStyle == tbsSeparator || FStyle == tbsDivider;
  B->setCheckable(FStyle == tbsCheck);
  B->setChecked(FDown);
  B->setText(Separator ? QString() : QString::fromStdString(FText));
  B->setEnabled(Enabled() && !Separator);
  TToolBar* T = ToolBar();
  B->setAutoRaise(T ? T->Flat() : false);
  TImageList* Images = T ? T->Images() : nullptr;
  // An icon is used only when the toolbar has images and the index is in range. Otherwise the
  // button shows its caption as text. Separators are blank and disabled.
  if (!Separator && Images && FImageIndex >= 0 && FImageIndex < Images->Count()) {
    B->setIcon(QPixmap::fromImage(Images->Image(FImageIndex)));
    B->setIconSize(QSize(Images->Width(), Images->Height()));
    B->setToolButtonStyle(Qt::ToolButtonIconOnly);
  } else {
    B->setIcon(QIcon());
    B->setToolButtonStyle(Qt::ToolButtonTextOnly);
  }
}

// ---------------------------------------------------------------------------
// TToolBar
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TToolBar) {
  C.Publish({"Align", "Anchors"});
  C.Prop("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize).Default(false);
  C.Prop("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  C.Prop("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  C.Publish({"Caption", "Color"});
  C.Prop("EdgeBorders", &TToolBar::EdgeBorders, &TToolBar::SetEdgeBorders).Default(TEdgeBorders{ebTop});
  C.Publish("Enabled");
  C.Prop("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
  C.Publish("Font");
  C.Prop("Images", &TToolBar::Images, &TToolBar::SetImages);
  C.Publish({"ParentColor", "ParentFont", "ParentShowHint", "ShowHint", "TabOrder"});
  C.Prop("Transparent", &TToolBar::Transparent, &TToolBar::SetTransparent).Default(false);
  C.Publish("Visible");
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle.Include(csAcceptsControls);
  SetAlign(alTop);
  SetBounds(0, 0, 150, 29);
}

TToolButton* TToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= ButtonCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FButtons[Index];
}

void TToolBar::SetButtonWidth(int Value) {
  FButtonWidth = Value;
  ArrangeButtons();
}

void TToolBar::SetButtonHeight(int Value) {
  FButtonHeight = Value;
  ArrangeButtons();
}

TImageList* TToolBar::Images() const { return FImages; }

void TToolBar::SetImages(TImageList* Value) {
  FImages.Set(Value);
  for (TToolButton* B : FButtons) B->UpdateLook();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  // The check is taken before TWinControl::Notification runs, so it compares against FImages as it
  // was when the notice arrived. Null entries are then purged from FButtons.
  bool ImagesGo = Operation == opRemove && AComponent && AComponent == FImages.Target();
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (ImagesGo)
    for (TToolButton* B : FButtons) B->UpdateLook();
  std::erase(FButtons, static_cast<TToolButton*>(nullptr));
}

void TToolBar::SetFlat(bool Value) {
  FFlat = Value;
  for (TToolButton* B : FButtons) B->UpdateLook();
}

void TToolBar::SetTransparent(bool Value) {
  FTransparent = Value;
  // With auto-fill off, the parent's background shows through.
  Widget()->setAutoFillBackground(!Value);
}

void TToolBar::SetAutoSize(bool Value) {
  FAutoSize = Value;
  ArrangeButtons();
}

void TToolBar::AlignControls(TRect&) { ArrangeButtons(); }

void TToolBar::ArrangeButtons() {
  // SetBounds on a button or on the bar can lead back here through AlignControls. The flag stops
  // that nested pass.
  if (FArranging) return;
  FArranging = true;
  // Buttons that were freed have left the list through their parent.
  std::erase_if(FButtons, [this](TToolButton* B) { return !ContainsControl(B); });
  int X = 0;
  for (TToolButton* B : FButtons) {
    if (!B->Visible()) continue;
    bool Separator = B->Style() == tbsSeparator || B->Style() == tbsDivider;
    int W = Separator ? B->Width() : FButtonWidth;
    B->SetBounds(X, 0, W, FButtonHeight);
    X += W;
  }
  // AutoSize sets the height to ButtonHeight. The width becomes the buttons' total only when the
  // bar is not aligned; for example, three 23-px buttons and one separator give 77.
  if (FAutoSize) SetBounds(Left(), Top(), Align() == alNone ? X : Width(), FButtonHeight);
  FArranging = false;
}

// ---------------------------------------------------------------------------
// TStatusBar
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TStatusBar) {
  C.Publish({"Align", "Color", "Font", "ParentColor", "ParentFont"});
  C.Prop("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
  C.Prop("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  C.Publish("Visible");
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner, new QLabel) {
  auto* L = static_cast<QLabel*>(Widget());
  L->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  L->setIndent(2);
  SetAlign(alBottom);
  SetBounds(0, 0, 150, 19);
}

void TStatusBar::SetSimpleText(const std::string& Value) {
  FSimpleText = Value;
  // The text goes straight to the label.
  static_cast<QLabel*>(Widget())->setText(QString::fromStdString(Value));
}
