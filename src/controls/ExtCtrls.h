// ExtCtrls: panels, timers, images and the control bar.
#pragma once

#include "controls/Controls.h"

class QTimer;

// A raised (or lowered) box with an optional centred caption.
class TPanel : public TCustomControl {
  OMB_CLASS(TPanel, TCustomControl)
public:
  explicit TPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  TRect AlignRect() const override;

protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

private:
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
};

// Runs OnTimer every Interval milliseconds while Enabled; exceptions from
// the handler are shown and the timer goes on.
class TTimer : public TComponent {
  OMB_CLASS(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  TNotifyEvent OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

private:
  void Update();
  bool FEnabled = true;
  int FInterval = 1000;
  TNotifyEvent FOnTimer;
  QTimer* FTimer = nullptr;
};

// Shows a picture; AutoSize takes the picture's size.
class TImage : public TGraphicControl {
  OMB_CLASS(TImage, TGraphicControl)
public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);

protected:
  void Paint() override;

private:
  void PictureChanged(TObject* Sender);
  TPicture* FPicture;
  bool FAutoSize = false;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
};

// A bar that holds tool bars, with a background picture.
class TControlBar : public TCustomControl {
  OMB_CLASS(TControlBar, TCustomControl)
public:
  explicit TControlBar(TComponent* AOwner);
  ~TControlBar() override;
  TPicture* Picture() const { return FPicture; }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }

protected:
  void Paint() override;

private:
  TPicture* FPicture;
  bool FAutoSize = false;
};
