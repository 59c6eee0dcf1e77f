/*
 * Wraps a QSpinBox as an integer edit whose value, step and text live in the widget, while the
 * limits are kept in fields and pushed to it by ApplyRange. Each value change from the box, typed
 * or set in code, raises OnChange, and a handler's exception is reported through
 * HandleEventException.
 */
#include "controls/Spin.h"

#include <QLineEdit>
#include <QSpinBox>

#include <climits>

OMB_IMPLEMENT_CLASS(TSpinEdit) {
  C.Publish({"Anchors", "Color", "Enabled", "Font"});
  C.Prop("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement).Default(1);
  C.Prop("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue);
  C.Prop("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue);
  C.Publish({"ParentColor", "ParentFont", "ShowHint", "TabOrder"});
  C.Publish("TabStop").Default(true);
  C.Prop("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
  C.Publish("Visible");
  C.Prop("OnChange", &TSpinEdit::OnChange, &TSpinEdit::SetOnChange);
  C.Publish({"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress"});
}

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new QSpinBox) {
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 22);
  ApplyRange();
  AddWidgetPart(SpinBox()->findChild<QLineEdit*>());
  QObject::connect(SpinBox(), &QSpinBox::valueChanged, SpinBox(), [this](int) {
    try {
      FOnChange(this);
    } catch (...) {
      HandleEventException(this);
    }
  });
}

QSpinBox* TSpinEdit::SpinBox() const { return static_cast<QSpinBox*>(Widget()); }

// Equal limits open the full int range; otherwise the top is raised to the bottom when it is below
// it, so MinValue 10 with MaxValue 5 allows only 10. Qt then clamps the current value into the new
// range.
void TSpinEdit::ApplyRange() {
  if (FMinValue == FMaxValue)
    SpinBox()->setRange(INT_MIN, INT_MAX);
  else
    SpinBox()->setRange(FMinValue, std::max(FMinValue, FMaxValue));
}

void TSpinEdit::SetMinValue(int Value) {
  FMinValue = Value;
  ApplyRange();
}

void TSpinEdit::SetMaxValue(int Value) {
  FMaxValue = Value;
  ApplyRange();
}

int TSpinEdit::Value() const { return SpinBox()->value(); }
void TSpinEdit::SetValue(int Value) { SpinBox()->setValue(Value); }
int TSpinEdit::Increment() const { return SpinBox()->singleStep(); }
void TSpinEdit::SetIncrement(int Value) { SpinBox()->setSingleStep(Value); }
std::string TSpinEdit::GetText() const { return SpinBox()->text().toStdString(); }
