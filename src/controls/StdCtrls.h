// StdCtrls: labels, edits, memos, combo boxes, check boxes and group boxes,
// each a real Qt widget behind the platform's members.
#pragma once

#include "classes/StringLists.h"
#include "controls/Controls.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

OMB_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
OMB_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
OMB_ENUM(TOwnerDrawStateElement, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
         odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
OMB_SET(TOwnerDrawState, TOwnerDrawStateElement)
OMB_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)
OMB_EVENT(TDrawItemEvent, TWinControl*, int, TRect, TOwnerDrawState)

// A label paints its caption; with AutoSize it takes the caption's size.
class TLabel : public TGraphicControl {
  OMB_CLASS(TLabel, TGraphicControl)
public:
  explicit TLabel(TComponent* AOwner);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void AdjustBounds();

private:
  bool FAutoSize = true;
  bool FTransparent = false;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FWordWrap = false;
};

// A one-line text box.
class TEdit : public TWinControl {
  OMB_CLASS(TEdit, TWinControl)
public:
  explicit TEdit(TComponent* AOwner);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  int MaxLength() const;
  void SetMaxLength(int Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  void SelectAll();
  // Fires for every change of the text, typed or set.
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  QLineEdit* LineEdit() const;

protected:
  std::string GetText() const override;
  void TextChanged() override;
  bool TakesFocusOnClick() const override { return true; }

private:
  TBorderStyle FBorderStyle = TBorderStyle(bsSingle);
  TNotifyEvent FOnChange;
};

// Lines of text; Lines edits the control's own text.
class TMemo : public TWinControl {
  OMB_CLASS(TMemo, TWinControl)
public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  TStrings* Lines() const { return FLines; }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  QPlainTextEdit* TextEdit() const;

protected:
  std::string GetText() const override;
  void TextChanged() override;
  bool TakesFocusOnClick() const override { return true; }

private:
  TStrings* FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  TNotifyEvent FOnChange;
};

// A drop-down list. OnChange fires for the user's choice (or typing), not
// for ItemIndex or Text set by code. Owner-drawn styles paint every item,
// and the closed box's current item, through OnDrawItem on Canvas.
class TComboBox : public TWinControl {
  OMB_CLASS(TComboBox, TWinControl)
public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TStrings* Items() const { return FItems; }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  int ItemIndex() const;
  void SetItemIndex(int Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  TCanvas* Canvas() const { return FCanvas; }
  TNotifyEvent OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  TDrawItemEvent OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
  QComboBox* Combo() const;

  // Draws one item on Canvas (whose Handle is set): OnDrawItem, or the
  // item's text when none is assigned.
  void DrawItem(int Index, const TRect& R, TOwnerDrawState State);
  bool OwnerDraw() const { return FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable; }

protected:
  std::string GetText() const override;
  void TextChanged() override;
  bool TakesFocusOnClick() const override { return true; }
  virtual void Change();

private:
  TComboBoxStyle FStyle = csDropDown;
  TStrings* FItems;
  TCanvas* FCanvas;
  int FItemHeight = 16;
  int FDropDownCount = 8;
  TNotifyEvent FOnChange;
  TDrawItemEvent FOnDrawItem;
};

// A push button. A click first sets its form's ModalResult to the
// button's own, unless that is mrNone. On a form, Enter clicks the focused
// button, or else the Default one; Escape clicks the Cancel one.
class TButton : public TWinControl {
  OMB_CLASS(TButton, TWinControl)
public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  void Click() override;

  void CMDialogKey(TMessage& Message);

protected:
  void TextChanged() override;
  bool TakesFocusOnClick() const override { return true; }

private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};

class TCheckBox : public TWinControl {
  OMB_CLASS(TCheckBox, TWinControl)
public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const;
  // Fires OnClick, as on the platform.
  void SetChecked(bool Value);
  TCheckBoxState State() const;
  void SetState(TCheckBoxState Value);
  bool AllowGrayed() const;
  void SetAllowGrayed(bool Value);

protected:
  void TextChanged() override;
  bool TakesFocusOnClick() const override { return true; }
};

// A frame with a caption around other controls.
class TGroupBox : public TWinControl {
  OMB_CLASS(TGroupBox, TWinControl)
public:
  explicit TGroupBox(TComponent* AOwner);
  TRect AlignRect() const override;

protected:
  void TextChanged() override;
};
