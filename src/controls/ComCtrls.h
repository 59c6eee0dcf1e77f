// ComCtrls: tool bars with their buttons, and the status bar.
#pragma once

#include "controls/Controls.h"

class TImageList;
class TToolBar;

OMB_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)
OMB_ENUM(TEdgeBorder, ebLeft, ebTop, ebRight, ebBottom)
OMB_SET(TEdgeBorders, TEdgeBorder)

// A button of a tool bar. Check buttons stay down when clicked; grouped
// check buttons next to each other let one be down at a time, and with
// AllowAllUp none.
class TToolButton : public TControl {
  OMB_CLASS(TToolButton, TControl)
public:
  explicit TToolButton(TComponent* AOwner);
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value) { FGrouped = Value; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // The tool bar it is on, or nil.
  TToolBar* ToolBar() const;
  void SetParent(TWinControl* AParent) override;
  // A user's click: the check and group rules, then OnClick.
  void Click() override;

  void UpdateLook();

protected:
  void TextChanged() override { UpdateLook(); }
  void EnabledChanged() override { UpdateLook(); }

private:
  TToolButtonStyle FStyle = tbsButton;
  bool FDown = false;
  bool FGrouped = false;
  bool FAllowAllUp = false;
  int FImageIndex = -1;
};

class TToolBar : public TWinControl {
  OMB_CLASS(TToolBar, TWinControl)
public:
  explicit TToolBar(TComponent* AOwner);
  // Buttons in tool bar order.
  int ButtonCount() const { return static_cast<int>(FButtons.size()); }
  TToolButton* Buttons(int Index) const;
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value);
  TImageList* Images() const;
  void SetImages(TImageList* Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
  void SetEdgeBorders(TEdgeBorders Value) { FEdgeBorders = Value; }
  // Places the buttons one after the other.
  void ArrangeButtons();

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void AlignControls(TRect& R) override;

private:
  friend class TToolButton;
  std::vector<TToolButton*> FButtons;
  int FButtonWidth = 23;
  int FButtonHeight = 22;
  TComponentRef<TImageList> FImages{this, "Images"};
  bool FFlat = false;
  bool FTransparent = false;
  bool FAutoSize = false;
  bool FArranging = false;
  TEdgeBorders FEdgeBorders = {ebTop};
};

class TStatusBar : public TWinControl {
  OMB_CLASS(TStatusBar, TWinControl)
public:
  explicit TStatusBar(TComponent* AOwner);
  bool SimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool Value) { FSimplePanel = Value; }
  const std::string& SimpleText() const { return FSimpleText; }
  void SetSimpleText(const std::string& Value);

private:
  bool FSimplePanel = false;
  std::string FSimpleText;
};
