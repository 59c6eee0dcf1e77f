/*
 * Implements a bevelled panel, a timer, a picture control and a bar with a tiled background
 * picture. Each class registers its streamed properties and their defaults in its
 * OMB_IMPLEMENT_CLASS block. Property setters store the value and then call Realign, Invalidate or
 * a private update, so layout and painting follow every change. Paint draws through the control's
 * canvas. TTimer owns a QTimer that it creates on first need, then starts or stops it from Update
 * whenever Enabled, Interval or OnTimer changes.
 */
#include "controls/ExtCtrls.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

// ---------------------------------------------------------------------------
// TPanel
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TPanel) {
  C.Publish("Align");
  C.Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment).Default(taCenter);
  C.Publish("Anchors");
  C.Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner).Default(bvNone);
  C.Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
  C.Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth).Default(1);
  C.Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth).Default(0);
  C.Publish({"Caption", "Color", "Enabled", "Font"});
  C.Publish("ParentColor").Default(false);
  C.Publish({"ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick",
             "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
}

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  FControlStyle.Include(csAcceptsControls);
  // ParentColor is cleared before Color is set, matching the false default published for it.
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

// Bevel and border settings change the inset that AlignRect reports, so children are aligned again
// before the repaint.
void TPanel::SetBevelInner(TBevelCut Value) {
  FBevelInner = Value;
  Realign();
  Invalidate();
}
void TPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  Realign();
  Invalidate();
}
void TPanel::SetBevelWidth(int Value) {
  // A width below 1 becomes 1.
  FBevelWidth = std::max(1, Value);
  Realign();
  Invalidate();
}
void TPanel::SetBorderWidth(int Value) {
  // A negative border becomes 0.
  FBorderWidth = std::max(0, Value);
  Realign();
  Invalidate();
}
// Alignment only moves the caption, so no realignment is needed.
void TPanel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

// Aligned children stay inside the bevels.
TRect TPanel::AlignRect() const {
  // With BorderWidth 2 and both bevels on at width 1, B is 4, and a client rect of (0,0,185,41)
  // gives (4,4,181,37).
  int B = FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0) + (FBevelInner != bvNone ? FBevelWidth : 0);
  TRect R = ClientRect();
  // The max calls keep the rect from turning inside out when the panel is narrower or lower than
  // twice the inset; it then collapses to zero size at the inset corner.
  return Rect(R.Left + B, R.Top + B, std::max(R.Left + B, R.Right - B), std::max(R.Top + B, R.Bottom - B));
}

// Draws Width nested one-pixel rings. The top and left strips stop one pixel short, so the
// bottom-right colour owns those corners. R shrinks by one pixel per ring and is left as the area
// inside them. Drawing stops early once R is one pixel or less in either direction.
static void Frame3D(TCanvas& C, TRect& R, TColor TopLeft, TColor BottomRight, int Width) {
  for (int I = 0; I < Width && R.Width() > 1 && R.Height() > 1; ++I) {
    C.Brush()->SetColor(TopLeft);
    C.FillRect(Rect(R.Left, R.Top, R.Right - 1, R.Top + 1));
    C.FillRect(Rect(R.Left, R.Top, R.Left + 1, R.Bottom - 1));
    C.Brush()->SetColor(BottomRight);
    C.FillRect(Rect(R.Left, R.Bottom - 1, R.Right, R.Bottom));
    C.FillRect(Rect(R.Right - 1, R.Top, R.Right, R.Bottom));
    R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  }
}

void TPanel::Paint() {
  TCanvas& C = *Canvas();
  TRect R = ClientRect();
  // Bevel shrinks R in place, so the outer bevel, the border gap and the inner bevel nest in that
  // order, the same total that AlignRect uses; bvSpace takes up the width without drawing
  // anything.
  auto Bevel = [&](TBevelCut Cut) {
    if (Cut == bvNone) return;
    if (Cut == bvSpace) {
      R = Rect(R.Left + FBevelWidth, R.Top + FBevelWidth, R.Right - FBevelWidth, R.Bottom - FBevelWidth);
      return;
    }
    bool Raised = Cut == bvRaised;
    // Raised puts highlight on the top and left and shadow on the bottom and right; lowered swaps
    // them.
    Frame3D(C, R, Raised ? clBtnHighlight : clBtnShadow, Raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
  };
  Bevel(FBevelOuter);
  R = Rect(R.Left + FBorderWidth, R.Top + FBorderWidth, R.Right - FBorderWidth, R.Bottom - FBorderWidth);
  Bevel(FBevelInner);
  if (FText.empty()) return;
  // The caption is drawn straight through the canvas's QPainter into what the bevels left,
  // vertically centred and placed horizontally by Alignment.
  QPainter* P = C.Handle();
  P->setFont(Font()->QtFont());
  P->setPen(ColorToQColor(Font()->Color()));
  int H = FAlignment == taCenter ? Qt::AlignHCenter : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  P->drawText(QRect(R.Left, R.Top, R.Width(), R.Height()), H | Qt::AlignVCenter, QString::fromStdString(FText));
}

// ---------------------------------------------------------------------------
// TTimer
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TTimer) {
  C.Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  C.Prop("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  C.Prop("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// The QTimer has no Qt parent, so it is deleted here; it stays null when Update never needed one.
TTimer::~TTimer() { delete FTimer; }

void TTimer::SetEnabled(bool Value) {
  // Every setter goes through Update, so the timer's running state always follows all three
  // properties.
  FEnabled = Value;
  Update();
}

void TTimer::SetInterval(int Value) {
  FInterval = Value;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  Update();
}

// As on the platform, a timer runs only when enabled, with an interval and
// a handler.
void TTimer::Update() {
  // For example, Interval 0 or an unassigned OnTimer stops a running timer but keeps the object
  // for later.
  bool Run = FEnabled && FInterval > 0 && static_cast<bool>(FOnTimer);
  if (!Run) {
    if (FTimer) FTimer->stop();
    return;
  }
  if (!FTimer) {
    FTimer = new QTimer;
    // The timer itself is the connection's context, so the handler goes with it; a tick while the
    // component is being destroyed is dropped, and a throwing handler is reported while the timer
    // keeps running.
    QObject::connect(FTimer, &QTimer::timeout, FTimer, [this] {
      if (ComponentState().Contains(csDestroying)) return;
      try {
        FOnTimer(this);
      } catch (...) {
        HandleEventException(this);
      }
    });
  }
  // start restarts the countdown, so changing any property while running begins a full new
  // interval.
  FTimer->start(FInterval);
}

// ---------------------------------------------------------------------------
// TImage
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TImage) {
  C.Publish({"Align", "Anchors"});
  C.Prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  C.Prop("Center", &TImage::Center, &TImage::SetCenter).Default(false);
  C.Publish("Enabled");
  C.Prop("Picture", &TImage::Picture, &TImage::SetPicture);
  C.Publish("ShowHint");
  C.Prop("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  C.Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
  C.Publish({"Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(new TPicture) {
  // Loading or assigning a picture runs PictureChanged, which applies Transparent and AutoSize and
  // repaints.
  FPicture->SetOnChange(TNotifyEvent(this, &TImage::PictureChanged));
  // Background filling is off so the control does not paint its own background under the picture.
  Widget()->setAutoFillBackground(false);
  SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { FPicture->Free(); }

void TImage::PictureChanged(TObject*) {
  if (TGraphic* G = FPicture->Graphic()) G->SetTransparent(FTransparent);
  // AutoSize only applies to a picture with a positive width; an empty picture leaves the bounds
  // alone.
  if (FAutoSize && FPicture->Width() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
  Invalidate();
}

void TImage::SetAutoSize(bool Value) {
  FAutoSize = Value;
  // Running the change handler applies the new flag to the current picture at once.
  PictureChanged(this);
}
void TImage::SetStretch(bool Value) {
  FStretch = Value;
  Invalidate();
}
void TImage::SetCenter(bool Value) {
  FCenter = Value;
  Invalidate();
}
void TImage::SetTransparent(bool Value) {
  FTransparent = Value;
  PictureChanged(this);
}

void TImage::Paint() {
  TGraphic* G = FPicture->Graphic();
  if (!G || G->Empty()) return;
  // Stretch wins over Center. Center offsets by half the spare room, so a 40x20 graphic in a
  // 105x105 control goes to (32,42). A graphic larger than the control gets a negative offset and
  // is cut on both sides.
  if (FStretch) return Canvas()->StretchDraw(ClientRect(), G);
  int X = FCenter ? (Width() - G->Width()) / 2 : 0, Y = FCenter ? (Height() - G->Height()) / 2 : 0;
  Canvas()->Draw(X, Y, G);
}

// ---------------------------------------------------------------------------
// TControlBar
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TControlBar) {
  C.Publish({"Align", "Anchors"});
  C.Prop("AutoSize", &TControlBar::AutoSize, &TControlBar::SetAutoSize).Default(false);
  C.Publish({"Color", "ParentColor"});
  C.Prop("Picture", &TControlBar::Picture, &TControlBar::SetPicture);
  C.Publish({"TabOrder", "Visible"});
}

TControlBar::TControlBar(TComponent* AOwner) : TCustomControl(AOwner), FPicture(new TPicture) {
  FControlStyle.Include(csAcceptsControls);
  // Any picture change only repaints; unlike TImage, the bar's size never follows the picture.
  FPicture->SetOnChange([this](TObject*) { Invalidate(); });
  SetParentColor(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 100, 50);
}

TControlBar::~TControlBar() { FPicture->Free(); }

// The picture is tiled over the bar.
void TControlBar::Paint() {
  TGraphic* G = FPicture->Graphic();
  if (!G || G->Empty()) return;
  // Tiles start at the top-left and step by the graphic's size while still inside, so the last row
  // and column are cut at the edge.
  for (int Y = 0; Y < Height(); Y += G->Height())
    for (int X = 0; X < Width(); X += G->Width()) Canvas()->Draw(X, Y, G);
}
