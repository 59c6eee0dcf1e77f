// Controls: controls backed by QWidget. TControl holds the geometry, look
// and mouse events every control has; TWinControl adds a window handle,
// keyboard focus, keys and child controls; TGraphicControl and
// TCustomControl paint themselves on a canvas.
//
// Owner and parent are kept apart, as on the platform: the owner frees and
// names a control, the parent shows and contains it. Freeing a windowed
// control frees its child controls first. The widget behind a control is
// the control's own: Qt never deletes it on its own account.
#pragma once

#include "controls/Graphics.h"
#include "controls/Windows.h"

#include <exception>
#include <vector>

class QWidget;
class QEvent;
class QObject;
class TWinControl;
class TCustomForm;
class TControlLink;

OMB_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
OMB_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
OMB_SET(TAnchors, TAnchorKind)
OMB_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
OMB_ENUM(TShiftStateElement, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
OMB_SET(TShiftState, TShiftStateElement)
// csFramed is bit 4, as on the platform.
OMB_ENUM(TControlStyleElement, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
         csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
         csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents)
OMB_SET(TControlStyle, TControlStyleElement)
OMB_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
OMB_ENUM_SUBRANGE(TBorderStyle, TFormBorderStyle, bsNone, bsSingle)
OMB_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)
OMB_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)

using TCaption = std::string;

// The platform's cursor numbers; streaming writes them by name.
OMB_INTEGER_TYPE(TCursor, short)
inline constexpr TCursor crDefault = TCursor(0);
inline constexpr TCursor crNone = TCursor(-1);
inline constexpr TCursor crArrow = TCursor(-2);
inline constexpr TCursor crCross = TCursor(-3);
inline constexpr TCursor crIBeam = TCursor(-4);
inline constexpr TCursor crSizeNESW = TCursor(-6);
inline constexpr TCursor crSizeNS = TCursor(-7);
inline constexpr TCursor crSizeNWSE = TCursor(-8);
inline constexpr TCursor crSizeWE = TCursor(-9);
inline constexpr TCursor crUpArrow = TCursor(-10);
inline constexpr TCursor crHourGlass = TCursor(-11);
inline constexpr TCursor crDrag = TCursor(-12);
inline constexpr TCursor crNoDrop = TCursor(-13);
inline constexpr TCursor crHSplit = TCursor(-14);
inline constexpr TCursor crVSplit = TCursor(-15);
inline constexpr TCursor crMultiDrag = TCursor(-16);
inline constexpr TCursor crSQLWait = TCursor(-17);
inline constexpr TCursor crNo = TCursor(-18);
inline constexpr TCursor crAppStart = TCursor(-19);
inline constexpr TCursor crHelp = TCursor(-20);
inline constexpr TCursor crHandPoint = TCursor(-21);
inline constexpr TCursor crSizeAll = TCursor(-22);
inline constexpr TCursor crSize = crSizeAll;
bool CursorToIdent(int32_t Cursor, std::string& Ident);
bool IdentToCursor(std::string_view Ident, int32_t& Cursor);

// Results of modal windows.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

OMB_EVENT(TMouseEvent, TObject*, TMouseButton, TShiftState, int, int)
OMB_EVENT(TMouseMoveEvent, TObject*, TShiftState, int, int)
OMB_EVENT(TKeyEvent, TObject*, WORD&, TShiftState)
OMB_EVENT(TKeyPressEvent, TObject*, char&)

// ---------------------------------------------------------------------------
// Exceptions at the boundary of event handling
// ---------------------------------------------------------------------------

// Hands the exception being handled (call it inside a catch block) to the
// application's error display. Everything that runs handlers from Qt's
// events (clicks, keys, paint, timers, messages) ends in here, so an
// exception reaches the user and the application keeps running.
void HandleEventException(TObject* Sender);
// The display used by HandleEventException; the application installs its own.
using THandleExceptionProc = void (*)(TObject* Sender, std::exception_ptr Error);
void SetHandleExceptionProc(THandleExceptionProc Proc);

// ---------------------------------------------------------------------------
// Message methods
// ---------------------------------------------------------------------------

// Adds Method of the class to the handlers the class's Dispatch finds for Msg.
void RegisterMessageHandler(TClass (*ClassRef)(), UINT Msg, std::function<void(TObject*, TMessage&)> Handler);

template <class T>
bool RegisterMessageMethod(UINT Msg, void (T::*Method)(TMessage&)) {
  RegisterMessageHandler(&T::StaticClass, Msg,
                         [Method](TObject* Self, TMessage& M) { (static_cast<T*>(Self)->*Method)(M); });
  return true;
}

#define OMB_MESSAGE_CAT2(A, B) A##B
#define OMB_MESSAGE_CAT(A, B) OMB_MESSAGE_CAT2(A, B)
// Declares a message method, in the class body after the method:
//   void WMComponentSelected(TMessage& Message);
//   OMB_MESSAGE(TInspector, WM_COMPONENT_SELECTED, WMComponentSelected)
// Dispatch finds the handler of the most derived class that has one; a
// handler passes a message on with inherited::Dispatch(Message).
#define OMB_MESSAGE(TName, Msg, Method)                                \
  static inline const bool OMB_MESSAGE_CAT(FMessageEntry_, __LINE__) = \
      ::RegisterMessageMethod<TName>(Msg, &TName::Method);

// ---------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------

class TControl : public TComponent {
  OMB_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The parent shows and contains the control; it does not own it.
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Position in the parent's client coordinates and outer size, in pixels.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  // (0, 0, ClientWidth, ClientHeight).
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  void SetClientWidth(int Value);
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientHeight(int Value);
  // Screen position of the client area's top-left corner.
  TPoint ClientOrigin() const;
  TPoint ScreenToClient(const TPoint& P) const;
  TPoint ClientToScreen(const TPoint& P) const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent, and shown on screen.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // A cursor shown over the control for the moment (feedback while
  // hovering), leaving the published Cursor as it is; crDefault shows
  // Cursor again.
  TCursor TransientCursor() const { return FTransientCursor; }
  void SetTransientCursor(TCursor Value);
  // What the pointer shows over the control: the transient cursor, else Cursor.
  TCursor ShownCursor() const { return FTransientCursor != crDefault ? FTransientCursor : FCursor; }
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  // The control's text: a label's caption, an edit's text.
  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& Value) { SetText(Value); }
  std::string Text() const { return GetText(); }
  void SetText(const std::string& Value);

  // Schedules a repaint / repaints now.
  void Invalidate();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void Update();
  void BringToFront();
  void SendToBack();

  // Sends a message straight to this control's handlers.
  LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
  virtual void WndProc(TMessage& Message);
  // Finds the message method declared for Message.Msg (see OMB_MESSAGE).
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  TNotifyEvent OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
  TNotifyEvent OnDblClick() const { return FOnDblClick; }
  void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
  TMouseEvent OnMouseDown() const { return FOnMouseDown; }
  void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
  TMouseMoveEvent OnMouseMove() const { return FOnMouseMove; }
  void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
  TMouseEvent OnMouseUp() const { return FOnMouseUp; }
  void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
  TNotifyEvent OnResize() const { return FOnResize; }
  void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }

  // Runs the click as a user's click would (OnClick).
  virtual void Click();

  // Stored rules of the published properties.
  bool IsColorStored() const { return !FParentColor; }
  bool IsFontStored() const { return !FParentFont; }
  bool IsShowHintStored() const { return !FParentShowHint; }

  // The widget behind the control, for this layer and for tests.
  QWidget* Widget() const;
  // The control whose widget (or a part of it) W is; nil for other widgets.
  static TControl* FromWidget(const QObject* W);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;

protected:
  // Descendants that stand for a stock Qt widget pass it here; it becomes
  // the control's own.
  TControl(TComponent* AOwner, QWidget* AWidget);

  virtual std::string GetText() const { return FText; }
  // After the text changed: descendants show it.
  virtual void TextChanged() {}
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void Resize();
  // Applies the control's colour and font to its widget.
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void VisibleChanged() {}
  virtual void EnabledChanged() {}
  // The parent's colour or font changed, or the control has a new parent.
  void ParentColorChanged();
  void ParentFontChanged();

  // Called for every event of the widget and of the parts added with
  // AddWidgetPart before Qt handles it; true stops Qt's handling.
  virtual bool WidgetEvent(QObject* Target, QEvent* Event);
  // Makes W (a part of a compound widget, such as a viewport) report its
  // mouse events as the control's.
  void AddWidgetPart(QWidget* W);
  // Geometry applied to the widget; forms place their window themselves.
  virtual void UpdateWidgetGeometry();
  // The widget grew or shrank on Qt's account (a window resized by the user).
  void WidgetResized(int AWidth, int AHeight);

  // Whether the widget stands for a stock Qt widget (palette roles differ).
  virtual bool OwnPainting() const { return false; }
  // No more events reach the control from its widget (it is going away).
  void DetachWidget();

  TControlStyle FControlStyle;
  std::string FText;

private:
  friend class TWinControl;
  friend class TControlLink;
  friend class TCustomForm;
  void Init(QWidget* AWidget);
  bool HandleMouse(QObject* Target, QEvent* Event);
  void ApplyCursor();

  TControlLink* FLink = nullptr;
  // The class whose message method runs, so that its inherited::Dispatch
  // goes on with the ancestors' handlers.
  TClass FDispatchClass = nullptr;
  UINT FDispatchMsg = 0;
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors = {akLeft, akTop};
  TColor FColor = clWindow;
  bool FParentColor = true;
  TFont* FFont = nullptr;
  bool FParentFont = true;
  bool FApplyingParentFont = false;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TCursor FTransientCursor = crDefault;
  int FHelpContext = 0;
  bool FClicking = false;
  TNotifyEvent FOnClick, FOnDblClick, FOnResize;
  TMouseEvent FOnMouseDown, FOnMouseUp;
  TMouseMoveEvent FOnMouseMove;
};

using TControlClass = TClass;

// ---------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------

class TWinControl : public TControl, public TWindowTarget {
  OMB_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  // Frees the child controls, then the control.
  ~TWinControl() override;

  // A handle of the process-wide table: SendMessage to it reaches WndProc.
  HWND Handle() const { return FHandle; }
  bool HandleAllocated() const { return FHandle != 0; }
  void WindowProc(TMessage& Message) override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // Child controls in the order they were given this parent.
  TControl* Controls(int Index) const;
  bool ContainsControl(TControl* Control) const;
  // The child under a client point, or nil.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled = false) const;

  // It and its parents are visible and enabled, and its window is shown.
  virtual bool CanFocus() const;
  // Raises EInvalidOperation when it cannot take the focus.
  virtual void SetFocus();
  virtual bool Focused() const;
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);

  TKeyEvent OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
  TKeyEvent OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }
  TKeyPressEvent OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
  TNotifyEvent OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
  TNotifyEvent OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }

  // Lays out the aligned children and moves the anchored ones.
  void Realign();
  void DisableAlign() { ++FAlignLevel; }
  void EnableAlign();

  // The widget child controls are placed in.
  virtual QWidget* ClientWidget() const;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

protected:
  TWinControl(TComponent* AOwner, QWidget* AWidget);

  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void DoEnter();
  virtual void DoExit();
  // The area aligned children share, in client coordinates.
  virtual TRect AlignRect() const { return ClientRect(); }
  virtual void AlignControls(TRect& R);
  bool WidgetEvent(QObject* Target, QEvent* Event) override;
  void ColorChanged() override;
  void FontChanged() override;
  // Whether a click gives this control the focus (edits, grids: yes).
  virtual bool TakesFocusOnClick() const { return false; }
  void UpdateFocusPolicy();

private:
  friend class TControl;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  bool HandleKey(QObject* Target, QEvent* Event);
  void ChildResized();
  void ApplyTabOrder();

  HWND FHandle = 0;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FAligning = false;
  int FLastClientWidth = -1, FLastClientHeight = -1;
  TKeyEvent FOnKeyDown, FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  TNotifyEvent FOnEnter, FOnExit;
};

// ---------------------------------------------------------------------------
// Painted controls
// ---------------------------------------------------------------------------

// A control without a window handle that paints itself (labels, shapes,
// speed buttons). It never takes the keyboard focus.
class TGraphicControl : public TControl {
  OMB_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas; }

protected:
  // Draws the control on Canvas, whose Handle is set while it runs.
  virtual void Paint() {}
  bool OwnPainting() const override { return true; }

private:
  friend class TControlWidget;
  TCanvas* FCanvas;
};

// A windowed control that paints itself: it has a handle, takes the
// keyboard focus and draws on its own canvas.
class TCustomControl : public TWinControl {
  OMB_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas; }

protected:
  // Draws the control on Canvas, whose Handle is set while it runs.
  virtual void Paint() {}
  bool OwnPainting() const override { return true; }

private:
  friend class TControlWidget;
  TCanvas* FCanvas;
};

// ---------------------------------------------------------------------------
// The mouse and look-ups by screen position
// ---------------------------------------------------------------------------

class TMouse {
public:
  // The pointer's last screen position seen in a mouse event of this
  // layer; QCursor::pos() until one is seen.
  TPoint CursorPos() const;
  void SetCursorPos(const TPoint& Value);
  bool MousePresent() const { return true; }
  // Called by the layer for every mouse event it sees.
  void Track(int GlobalX, int GlobalY);

private:
  bool FSeen = false;
  TPoint FLast;
};

extern TMouse* Mouse;

// The windowed control of this layer under a screen point, or nil.
TWinControl* FindVCLWindow(const TPoint& Pos);
// The control of this layer whose widget is W or contains it.
TControl* FindControl(QWidget* W);
// The virtual-key code of a Qt key; 0 for keys without one.
WORD VirtualKeyFromQt(int QtKey, bool Keypad);
TShiftState ShiftStateFromQt(int Modifiers, int Buttons);
