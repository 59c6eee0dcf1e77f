// Spin: the spin edit.
#pragma once

#include "controls/Controls.h"

class QSpinBox;

// An integer box with arrows. Equal MinValue and MaxValue mean no limit.
class TSpinEdit : public TWinControl {
  OMB_CLASS(TSpinEdit, TWinControl)
public:
  explicit TSpinEdit(TComponent* AOwner);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value);
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value);
  // Value and Increment are kept in the spin box itself, not in fields.
  int Value() const;
  void SetValue(int Value);
  int Increment() const;
  void SetIncrement(int Value);
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  // The underlying widget, for settings this class does not wrap.
  QSpinBox* SpinBox() const;

protected:
  std::string GetText() const override;
  bool TakesFocusOnClick() const override { return true; }

private:
  void ApplyRange();
  // Both limits start at 0, so a new edit has no limit until they differ; ApplyRange pushes each
  // change to the box.
  int FMinValue = 0;
  int FMaxValue = 0;
  TNotifyEvent FOnChange;
};
