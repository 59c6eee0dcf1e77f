/*
 * Implements the scroll box and the form windows on Qt widgets. TScrollBox puts its children on an
 * inner widget inside a QScrollArea and sizes that widget to reach the farthest child, so the
 * scroll area can scroll to every child. TCustomForm is a top-level Qt window that joins Screen's
 * form list when built. Qt events on its widget come back through WidgetEvent to drive resizing,
 * moving, closing, activation and dialog keys. Form sizes include a fixed allowance that the
 * widget's own size leaves out, and OnCanResize can veto both resizes made in code and those made
 * by the user. ShowModal runs a nested event loop that SetModalResult, Close and destruction end.
 */
#include "controls/Forms.h"

#include "controls/Controls_p.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWindowStateChangeEvent>

// ---------------------------------------------------------------------------
// TScrollBox
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TScrollBox) {
  C.Publish({"Align", "Anchors"});
  C.Prop("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(TBorderStyle(bsSingle));
  C.Publish({"Color", "Enabled", "Font", "ParentColor", "ParentFont", "ShowHint", "TabOrder", "TabStop", "Visible",
             "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnResize"});
}

// Children live on FInner, which ClientWidget returns; the viewport and FInner are added as parts
// so their events also reach WidgetEvent.
TScrollBox::TScrollBox(TComponent* AOwner) : TWinControl(AOwner, new QScrollArea) {
  auto* SA = static_cast<QScrollArea*>(Widget());
  FInner = new QWidget;
  FInner->setAutoFillBackground(false);
  SA->setWidget(FInner);
  // Qt must not resize FInner: AlignControls sizes it itself.
  SA->setWidgetResizable(false);
  // The viewport paints the background; ColorChanged keeps its palette in step with Color.
  SA->viewport()->setAutoFillBackground(true);
  AddWidgetPart(SA->viewport());
  AddWidgetPart(FInner);
  SetBounds(0, 0, 185, 41);
  SetBorderStyle(TBorderStyle(bsSingle));
  UpdateFocusPolicy();
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  auto* SA = static_cast<QScrollArea*>(Widget());
  SA->setFrameStyle(Value == TBorderStyle(bsNone) ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
  Realign();
}

QWidget* TScrollBox::ClientWidget() const { return FInner; }

TRect TScrollBox::ClientRect() const {
  // The frame is taken off both sides: at 185x41 with a frame width of 1 the client is 183x39;
  // with no frame it is the full size.
  int F = static_cast<QScrollArea*>(Widget())->frameWidth();
  return Rect(0, 0, std::max(0, Width() - 2 * F), std::max(0, Height() - 2 * F));
}

void TScrollBox::AlignControls(TRect& R) {
  TWinControl::AlignControls(R);
  // For a 183x39 client and a visible child at Left 10 with Width 300, FInner becomes 310 wide;
  // hidden children do not count.
  int W = ClientWidth(), H = ClientHeight();
  for (int I = 0; I < ControlCount(); ++I) {
    TControl* C = Controls(I);
    if (!C->Visible()) continue;
    W = std::max(W, C->Left() + C->Width());
    H = std::max(H, C->Top() + C->Height());
  }
  FInner->resize(W, H);
}

void TScrollBox::ScrollInView(TControl* AControl) {
  // Only direct children are scrolled into view; anything else is ignored.
  if (!AControl || AControl->Parent() != this) return;
  static_cast<QScrollArea*>(Widget())->ensureWidgetVisible(AControl->Widget(), 0, 0);
}

bool TScrollBox::WidgetEvent(QObject* Target, QEvent* Event) {
  auto* SA = static_cast<QScrollArea*>(Widget());
  // A viewport resize changes the client area, so the children are aligned again.
  if (Event->type() == QEvent::Resize && Target == SA->viewport()) Realign();
  // The arrow keys belong to whoever listens to the application's keys,
  // not to the scroll bars.
  if (Event->type() == QEvent::KeyPress && Target == Widget()) {
    int K = static_cast<QKeyEvent*>(Event)->key();
    if (K == Qt::Key_Left || K == Qt::Key_Right || K == Qt::Key_Up || K == Qt::Key_Down) {
      // The base handler still gets the key, but returning true keeps it from QScrollArea's own
      // handling.
      TWinControl::WidgetEvent(Target, Event);
      return true;
    }
  }
  return TWinControl::WidgetEvent(Target, Event);
}

void TScrollBox::ColorChanged() {
  TWinControl::ColorChanged();
  auto* SA = static_cast<QScrollArea*>(Widget());
  QPalette P = SA->viewport()->palette();
  P.setColor(QPalette::Window, ColorToQColor(Color()));
  SA->viewport()->setPalette(P);
}

// ---------------------------------------------------------------------------
// TCustomForm
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TCustomForm) {
  C.Declare("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  C.Declare("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
  C.Declare("ClientHeight", &TControl::ClientHeight, &TControl::SetClientHeight).Stored(false);
  C.Declare("ClientWidth", &TControl::ClientWidth, &TControl::SetClientWidth).Stored(false);
  C.Declare("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
  C.Declare("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  C.Declare("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder);
  C.Declare("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  C.Declare("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
  C.Declare("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
  C.Declare("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
  C.Declare("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate);
  C.Declare("OnCanResize", &TCustomForm::OnCanResize, &TCustomForm::SetOnCanResize);
  C.Declare("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose);
  C.Declare("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery);
  C.Declare("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate);
  C.Declare("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate);
  C.Declare("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy);
  C.Declare("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide);
  C.Declare("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
}

// Delegates with a plain top-level window widget as the form's widget.
TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, new TControlWidget(nullptr, Qt::Window)) {}

TCustomForm::TCustomForm(TComponent* AOwner, QWidget* AWidget) : TWinControl(AOwner, AWidget) {
  if (auto* W = dynamic_cast<TControlWidget*>(AWidget)) W->Detach();  // forms paint no canvas
  Construct();
}

void TCustomForm::Construct() {
  // Fails before the form is added to Screen's list if the layer is not set up.
  RequireControlsLayer();
  // The style set is assigned whole, replacing whatever the base constructor set.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  SetParentColor(false);
  SetParentFont(false);
  SetColor(clBtnFace);
  SetBounds(0, 0, 320, 240);
  UpdateWindowFlags();
  // The destructor removes the form from this list again.
  Screen->FForms.push_back(this);
  Application->InstallFilter();
}

TCustomForm::~TCustomForm() {
  DetachWidget();
  std::erase(Screen->FForms, this);
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
  // Ending a modal loop still running for this form lets ShowModal return, where FromAddress then
  // finds the form gone.
  if (FModalLoop) FModalLoop->quit();
}

void TCustomForm::AfterConstruction() {
  // FCreated makes OnCreate fire only once even if AfterConstruction runs again; a throwing
  // handler is reported, not passed on.
  if (FCreated) return;
  FCreated = true;
  try {
    FOnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TCustomForm::BeforeDestruction() {
  // OnDestroy runs only while csDestroying is not yet set; the window is hidden before the
  // inherited teardown.
  if (!ComponentState().Contains(csDestroying)) {
    try {
      FOnDestroy(this);
    } catch (...) {
      Application->HandleException(this);
    }
  }
  if (QWidget* W = Widget()) W->hide();
  inherited::BeforeDestruction();
}

namespace {
// How long a window manager has to maximise a window before the form does.
constexpr int MaximiseGraceMs = 150;
}  // namespace

bool StayOnTopWindowShown(const QWidget* Except) {
  // Only visible top-level windows count, and Except is skipped, so a form can ask about everyone
  // but itself.
  for (QWidget* T : QApplication::topLevelWidgets())
    if (T != Except && T->isVisible() && T->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return true;
  return false;
}

TCustomForm* GetParentForm(TControl* Control) {
  while (Control && Control->Parent()) Control = Control->Parent();
  return dynamic_cast<TCustomForm*>(Control);
}

// Form sizes include a fixed allowance around the client area: 8 wide for every bordered style,
// and 27 high, or 23 for the two tool-window styles; bsNone adds nothing.
int TCustomForm::NonClientWidth() const { return FBorderStyle == bsNone ? 0 : 8; }
int TCustomForm::NonClientHeight() const {
  if (FBorderStyle == bsNone) return 0;
  return (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin ? 15 : 19) + 8;
}

// A default 320x240 sizeable form has a 312x213 client area.
TRect TCustomForm::ClientRect() const {
  return Rect(0, 0, std::max(0, Width() - NonClientWidth()), std::max(0, Height() - NonClientHeight()));
}

void TCustomForm::UpdateWidgetGeometry() {
  QWidget* W = Widget();
  if (!W || FReverting) return;
  // The widget holds only the client area. While it is on screen and maximised or minimised, only
  // its position is set and the size is left to the window system.
  W->move(Left(), Top());
  if (!W->isVisible() || W->windowState() == Qt::WindowNoState)
    W->resize(std::max(0, Width() - NonClientWidth()), std::max(0, Height() - NonClientHeight()));
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Only a size change is offered to OnCanResize, which may adjust W and H; a veto keeps the
  // current size but still applies the new position.
  if (AWidth != Width() || AHeight != Height()) {
    int W = AWidth, H = AHeight;
    if (CanResize(W, H)) {
      AWidth = W;
      AHeight = H;
    } else {
      AWidth = Width();
      AHeight = Height();
    }
  }
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TCustomForm::CanResize(int& NewWidth, int& NewHeight) {
  bool Resize = true;
  FOnCanResize(this, NewWidth, NewHeight, Resize);
  return Resize;
}

// The window changed size on Qt's account: the user, maximising, restoring.
void TCustomForm::WindowResized() {
  QWidget* W = Widget();
  if (FReverting || !W) return;
  // Qt reports the client size, so the allowance is added back before comparing with Width and
  // Height.
  int NW = W->width() + NonClientWidth(), NH = W->height() + NonClientHeight();
  Qt::WindowStates State = W->windowState();
  if (NW != Width() || NH != Height()) {
    int CW = NW, CH = NH;
    if (!CanResize(CW, CH)) {
      // Put the window back as it was, once Qt is done with this change.
      TWindowState Old = FWindowState;
      int OW = Width() - NonClientWidth(), OH = Height() - NonClientHeight();
      // FReverting stops the resize that the revert causes from being checked again, and P drops
      // the queued call if the widget was deleted meanwhile.
      QPointer<QWidget> P(W);
      QMetaObject::invokeMethod(
          W,
          [this, P, Old, OW, OH] {
            if (!P) return;
            FReverting = true;
            if (Old == wsMaximized)
              P->setWindowState(Qt::WindowMaximized);
            else {
              P->setWindowState(Qt::WindowNoState);
              P->resize(OW, OH);
            }
            FReverting = false;
          },
          Qt::QueuedConnection);
      return;
    }
    WidgetResized(NW, NH);
  }
  // The state is refreshed even when the size did not change; when both flags are present,
  // maximised wins over minimised.
  FWindowState = State & Qt::WindowMaximized ? wsMaximized : State & Qt::WindowMinimized ? wsMinimized : wsNormal;
  Realign();
}

bool TCustomForm::WidgetEvent(QObject* Target, QEvent* Event) {
  if (Target == Widget()) {
    switch (Event->type()) {
      // Returning false lets Qt go on handling the event.
      case QEvent::Resize: WindowResized(); return false;
      case QEvent::Move:
        if (!FReverting && Widget()->isVisible()) {
          QPoint P = Widget()->pos();
          // The qualified call bypasses this class's SetBounds, so a move never reaches
          // OnCanResize.
          TControl::SetBounds(P.x(), P.y(), Width(), Height());
        }
        return false;
      case QEvent::Close:
        // Qt's own close is refused; Close then decides through OnCloseQuery and OnClose whether
        // and how the window goes.
        Event->ignore();
        Close();
        return true;
      case QEvent::KeyPress: {
        // Enter or Escape that no control took (a key the focused control
        // ignores comes up to its window) goes to the form's buttons.
        if (TWinControl::WidgetEvent(Target, Event)) return true;
        auto* E = static_cast<QKeyEvent*>(Event);
        // Keys pressed with Ctrl or Alt are not dialog keys.
        if (E->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        return DialogKey(VirtualKeyFromQt(E->key(), false));
      }
      case QEvent::WindowActivate: FOnActivate(this); return false;
      case QEvent::WindowDeactivate: FOnDeactivate(this); return false;
      default: break;
    }
  }
  return TWinControl::WidgetEvent(Target, Event);
}

bool TCustomForm::DialogKey(WORD Key) {
  if (Key != VK_RETURN && Key != VK_ESCAPE) return false;
  // The focused control first (a focused button is the one Enter presses),
  // then every control of the form in turn.
  TWinControl* Focused = ActiveControl();
  // The last Perform argument is 1 for the focused control and 0 for the others offered the key
  // later.
  if (Focused && Focused->Perform(CM_DIALOGKEY, Key, 1) != 0) return true;
  // Depth-first over windowed controls in child order. The focused control is skipped, but its
  // children are still offered the key, and the first nonzero reply stops the search.
  std::function<bool(TWinControl*)> Offer = [&](TWinControl* W) {
    for (int I = 0; I < W->ControlCount(); ++I)
      if (auto* C = dynamic_cast<TWinControl*>(W->Controls(I)))
        if ((C != Focused && C->Perform(CM_DIALOGKEY, Key, 0) != 0) || Offer(C)) return true;
    return false;
  };
  return Offer(this);
}

void TCustomForm::UpdateWindowFlags() {
  QWidget* W = Widget();
  // The flags are built from scratch each time: title bar for bordered styles, the Dialog or Tool
  // window types for those styles, frameless for bsNone.
  Qt::WindowFlags F = Qt::Window | Qt::CustomizeWindowHint;
  switch (FBorderStyle) {
    case bsNone: F |= Qt::FramelessWindowHint; break;
    case bsDialog: F = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    case bsToolWindow:
    case bsSizeToolWin: F = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    default: F |= Qt::WindowTitleHint; break;
  }
  if (FBorderIcons.Contains(biSystemMenu)) {
    F |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Dialog and tool windows get a close button but never a minimise or maximise button.
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) F |= Qt::WindowMinimizeButtonHint;
      if (FBorderIcons.Contains(biMaximize)) F |= Qt::WindowMaximizeButtonHint;
    }
  }
  // FModalOnTop is set by ShowModal while some other stay-on-top window is shown.
  if (FFormStyle == fsStayOnTop || FModalOnTop) F |= Qt::WindowStaysOnTopHint;
  // setWindowFlags hides a visible widget, so it is shown again; unchanged flags skip all of this.
  if (W->windowFlags() == F) return;
  bool Shown = W->isVisible();
  W->setWindowFlags(F);
  if (Shown) W->show();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  // A 312x213 client switched from bsSizeable to bsNone makes the form 312x213; switching back
  // makes it 320x240 again.
  int CW = ClientWidth(), CH = ClientHeight();
  FBorderStyle = Value;
  UpdateWindowFlags();
  // The client area keeps its size; the window grows or shrinks around it.
  TControl::SetBounds(Left(), Top(), CW + NonClientWidth(), CH + NonClientHeight());
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  FBorderIcons = Value;
  UpdateWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  FFormStyle = Value;
  UpdateWindowFlags();
}

TWindowState TCustomForm::WindowState() const { return FWindowState; }

void TCustomForm::SetWindowState(TWindowState Value) {
  QWidget* W = Widget();
  // A hidden form only records the state, and VisibleChanged applies it on showing. On screen, Qt
  // is asked for the state, and FWindowState is set by WindowResized when the widget reports the
  // resize.
  if (!W->isVisible()) {
    FWindowState = Value;
    return;
  }
  switch (Value) {
    case wsMaximized: W->setWindowState(Qt::WindowMaximized); break;
    case wsMinimized: W->setWindowState(Qt::WindowMinimized); break;
    default: W->setWindowState(Qt::WindowNoState); break;
  }
}

void TCustomForm::TextChanged() { Widget()->setWindowTitle(QString::fromStdString(FText)); }

bool TCustomForm::Active() const {
  QWidget* W = Widget();
  return W && W->isVisible() && W->isActiveWindow();
}

TWinControl* TCustomForm::ActiveControl() const {
  // Walks up from Qt's focus widget to the nearest windowed control other than the form itself;
  // null when no such control is found.
  QWidget* F = Widget()->focusWidget();
  for (TControl* C = FindControl(F); C; C = C->Parent())
    if (auto* W = dynamic_cast<TWinControl*>(C); W && W != this) return W;
  return nullptr;
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
  // Null and controls of other forms are ignored.
  if (!Value || GetParentForm(Value) != this) return;
  Value->Widget()->setFocus(Qt::OtherFocusReason);
}

bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  // Raises first, then activates, so the window comes to the front.
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  Widget()->raise();
  Widget()->activateWindow();
}

void TCustomForm::PlaceOnFirstShow() {
  // FShownOnce limits placement to the first show. poDesktopCenter centres over the virtual
  // desktop and the other centre styles over the primary screen's free area; for example, a
  // 320x240 form on a 640x480 area at the origin goes to (160,120). Any other Position keeps the
  // designed bounds.
  FShownOnce = true;
  QScreen* S = QGuiApplication::primaryScreen();
  if (!S) return;
  QRect A = FPosition == poDesktopCenter ? S->virtualGeometry() : S->availableGeometry();
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
      TControl::SetBounds(A.x() + (A.width() - Width()) / 2, A.y() + (A.height() - Height()) / 2, Width(), Height());
      break;
    default: break;
  }
}

void TCustomForm::DoShow() { FOnShow(this); }
void TCustomForm::DoHide() { FOnHide(this); }
void TCustomForm::DoClose(TCloseAction& Action) { FOnClose(this, Action); }

void TCustomForm::VisibleChanged() {
  QWidget* W = Widget();
  if (Visible()) {
    if (!FShownOnce) PlaceOnFirstShow();
    DoShow();
    // Geometry and window state are applied only after OnShow, so handlers may still change them.
    if (!Visible()) return;  // OnShow hid it again
    UpdateWidgetGeometry();
    switch (FWindowState) {
      case wsMaximized: {
        W->showMaximized();
        // On a bare X server no window manager maximises the window: once
        // the window system had its chance, fill the screen's free area.
        QPointer<QWidget> P(W);
        QTimer::singleShot(MaximiseGraceMs, W, [P] {
          // The timer does nothing if the window was deleted, hidden or unmaximised meanwhile; it
          // fills the free area only when the frame is smaller than that area in both directions.
          if (!P || !P->isVisible() || !(P->windowState() & Qt::WindowMaximized) || !P->screen()) return;
          QRect A = P->screen()->availableGeometry();
          if (P->frameGeometry().width() < A.width() && P->frameGeometry().height() < A.height()) P->setGeometry(A);
        });
        break;
      }
      case wsMinimized: W->showMinimized(); break;
      default: W->show(); break;
    }
    W->raise();
    W->activateWindow();
  } else {
    W->hide();
    DoHide();
  }
}

bool TCustomForm::CloseQuery() {
  bool CanClose = true;
  FOnCloseQuery(this, CanClose);
  return CanClose;
}

void TCustomForm::Close() {
  // Inside a modal loop, closing means cancelling; ShowModal's CloseModal then runs OnCloseQuery
  // and OnClose.
  if (FModalLoop) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  // Without a handler the form hides. Closing the main form ends the application for every action
  // except caNone; a refused query returns earlier.
  TCloseAction Action = caHide;
  DoClose(Action);
  switch (Action) {
    case caNone: return;
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
  }
  if (Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Release() {
  // FReleasing makes repeated calls queue only one Free.
  if (FReleasing) return;
  FReleasing = true;
  Widget()->hide();
  // The object may be freed before the queue gets here: look it up by address.
  intptr_t Address = reinterpret_cast<intptr_t>(static_cast<TObject*>(this));
  QMetaObject::invokeMethod(
      qApp,
      [Address] {
        if (TObject* O = TObject::FromAddress(Address)) O->Free();
      },
      Qt::QueuedConnection);
}

void TCustomForm::SetModalResult(TModalResult Value) {
  // Any result except mrNone ends the running modal loop; outside a loop it is only stored.
  FModalResult = Value;
  if (Value != mrNone && FModalLoop) FModalLoop->quit();
}

bool TCustomForm::CloseModal() {
  // A refused query or caNone resets ModalResult, so ShowModal keeps its loop going; caFree queues
  // the form's release, and ShowModal then hides it for the other actions.
  TCloseAction Action = caNone;
  if (CloseQuery()) {
    Action = caHide;
    DoClose(Action);
  }
  if (Action == caNone) {
    FModalResult = mrNone;
    return false;
  }
  if (Action == caFree) Release();
  return true;
}

int TCustomForm::ShowModal() {
  // Already visible forms, disabled forms and a form already running its own loop are rejected.
  if (Visible() || !Enabled() || FModalLoop) throw EInvalidOperation("Cannot make a visible window modal");
  QWidget* Self = Widget();
  // The windows on screen now are disabled for the loop; windows that
  // open later (an inspector, a dialog of this dialog) are not.
  std::vector<QPointer<QWidget>> Disabled;
  for (QWidget* T : QApplication::topLevelWidgets())
    if (T != Self && T->isVisible() && T->isEnabled()) {
      T->setEnabled(false);
      Disabled.emplace_back(T);
    }
  QPointer<QWidget> PrevActive = QApplication::activeWindow();
  // When a stay-on-top window is shown, the modal form is put on top too.
  FModalOnTop = StayOnTopWindowShown(Self);
  UpdateWindowFlags();
  QEventLoop Loop;
  FModalLoop = &Loop;
  FModalResult = mrNone;
  intptr_t Address = reinterpret_cast<intptr_t>(static_cast<TObject*>(this));
  // Restore touches the form's flags only if it still exists, re-enables windows through QPointers
  // so deleted ones are skipped, and reactivates the previous window last.
  auto Restore = [&] {
    if (TObject::FromAddress(Address)) {
      FModalOnTop = false;
      UpdateWindowFlags();
    }
    for (auto& T : Disabled)
      if (T) T->setEnabled(true);
    if (PrevActive) PrevActive->activateWindow();
  };
  try {
    Show();
    for (;;) {
      // The loop is entered only while no result is set, so a result set in OnShow ends it at
      // once; a loop that ended without a result counts as cancel, and a refusal from CloseModal
      // goes round again.
      if (FModalResult == mrNone) Loop.exec();
      if (!TObject::FromAddress(Address)) break;  // freed inside its own loop
      if (FModalResult == mrNone) FModalResult = mrCancel;
      if (CloseModal()) break;
    }
  } catch (...) {
    // After an exception the form is hidden if it still exists, the other windows are restored,
    // and the exception is thrown on.
    if (TObject::FromAddress(Address)) {
      FModalLoop = nullptr;
      Hide();
    }
    Restore();
    throw;
  }
  // A form freed inside its own loop returns mrCancel without touching its members.
  if (!TObject::FromAddress(Address)) {
    Restore();
    return mrCancel;
  }
  FModalLoop = nullptr;
  Hide();
  Restore();
  return FModalResult;
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(Proc, Root);
  // Components the form owns that have no parent are also passed to Proc, after the child
  // controls.
  for (int I = 0; I < ComponentCount(); ++I)
    if (!Components(I)->HasParent()) Proc(Components(I));
}

// ---------------------------------------------------------------------------
// TForm
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TForm) {
  // TForm only publishes what TCustomForm declared; ParentFont and Visible get a false default,
  // matching what Construct sets.
  C.Publish({"BorderIcons", "BorderStyle", "Caption", "ClientHeight", "ClientWidth", "Color", "Enabled"});
  C.Publish("ParentFont").Default(false);
  C.Publish({"Font", "FormStyle", "KeyPreview", "OldCreateOrder", "Position", "ShowHint"});
  C.Publish("Visible").Default(false);
  C.Publish({"WindowState", "OnActivate",  "OnCanResize",  "OnClick",  "OnClose",   "OnCloseQuery",  "OnCreate",
             "OnDblClick",  "OnDestroy",   "OnDeactivate", "OnHide",   "OnKeyDown", "OnKeyPress",    "OnKeyUp",
             "OnMouseDown", "OnMouseMove", "OnMouseUp",    "OnResize", "OnShow",    "PixelsPerInch", "Scaled"});
}

TForm::TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
