/*
 * Binds each control object of this layer to a Qt widget and turns Qt input, painting and resizing
 * into the control's own events. A TControlLink event filter is installed on the widget and its
 * parts and calls WidgetEvent, which TWinControl extends for keys, focus and resize before falling
 * back to TControl's mouse handling. A global hash maps widgets back to controls, so FromWidget
 * and FindControl can climb from any Qt widget to its control. Parents keep children in FControls,
 * in z-order, and in a separate tab list, and Realign lays them out first by anchors and then by
 * Align. Messages sent with Perform go to handlers registered per class, searched from the most
 * derived class upward.
 */
#include "controls/Controls.h"

#include "controls/Controls_p.h"
#include "controls/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <iostream>
#include <map>
#include <mutex>

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------
namespace {

// Pairs each cursor constant with its identifier; CursorToIdent and IdentToCursor search it in
// both directions, so a cursor missing here cannot be written or read by name.
const TIdentMapEntry CursorMap[] = {
    {crDefault, "crDefault"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
    {crNone, "crNone"},
};

// Runs once during static initialisation so the TCursor consts are registered before streaming
// code asks for them; the bool only gives the lambda a place to run.
const bool CursorConstsRegistered = [] {
  RegisterIntegerConsts(TypeInfo<TCursor>(), IdentToCursor, CursorToIdent);
  return true;
}();

// Widgets of this layer, and the parts of compound widgets, by control.
QHash<const QObject*, TControl*>& WidgetControls() {
  // Allocated with new and never deleted, so the hash stays valid during static destruction and
  // controls destroyed late can still remove their entries.
  static auto* H = new QHash<const QObject*, TControl*>;
  return *H;
}

// Rethrows the stored exception only to sort it by type: EAbort is dropped silently, standard
// exceptions print their what() text and anything else a fixed line, all to standard error.
void DefaultHandleException(TObject*, std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const EAbort&) {
  } catch (const std::exception& E) {
    std::cerr << E.what() << '\n';
  } catch (...) {
    std::cerr << "Unknown exception\n";
  }
}

// Exceptions caught in event filters, paint events and WindowProc are reported through this
// pointer.
THandleExceptionProc GHandleException = DefaultHandleException;

// A mouse event Qt hands on to parent widgets after a child ignored it is
// the child's; parents must not see it as their own. Qt hands on a copy,
// so the event is known again by what it says, not by its address.
struct TSeenMouseEvent {
  QEvent::Type Type = QEvent::None;
  quint64 Timestamp = 0;
  QPointF Global;
  Qt::MouseButton Button = Qt::NoButton;
  Qt::MouseButtons Buttons;
  // All five fields must match; a forwarded copy carries the same values as the event it was
  // copied from, while a fresh event differs at least in timestamp or position.
  bool Same(const QMouseEvent* E) const {
    return E->type() == Type && E->timestamp() == Timestamp && E->globalPosition() == Global && E->button() == Button &&
           E->buttons() == Buttons;
  }
  // Called for every mouse event HandleMouse accepts, so only the latest event is remembered and a
  // copy is recognised only before the next fresh event arrives.
  void Remember(const QMouseEvent* E) {
    Type = E->type();
    Timestamp = E->timestamp();
    Global = E->globalPosition();
    Button = E->button();
    Buttons = E->buttons();
  }
} GSeenMouse;

}  // namespace

// Both lookups are linear over CursorMap; std::size keeps the count in step with the table.
bool CursorToIdent(int32_t Cursor, std::string& Ident) {
  return IntToIdent(Cursor, Ident, CursorMap, std::size(CursorMap));
}
bool IdentToCursor(std::string_view Ident, int32_t& Cursor) {
  return IdentToInt(Ident, Cursor, CursorMap, std::size(CursorMap));
}

// crNoDrop and crNo share the forbidden cursor, crSQLWait and crAppStart the busy one; crDefault,
// crArrow and any unlisted value fall to the arrow. ApplyCursor never asks for crDefault here, it
// unsets the cursor instead.
QCursor QtCursor(TCursor Cursor) {
  switch (Cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crMultiDrag: return Qt::DragCopyCursor;
    case crSQLWait:
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// ---------------------------------------------------------------------------
// Exceptions, message methods
// ---------------------------------------------------------------------------

void HandleEventException(TObject* Sender) { GHandleException(Sender, std::current_exception()); }

// A null proc restores the default reporter, so GHandleException, assignable only in this file, is
// never null.
void SetHandleExceptionProc(THandleExceptionProc Proc) { GHandleException = Proc ? Proc : DefaultHandleException; }

namespace {

// Entries keep registrations in order; ByClass is an index by class and message that Dispatch
// builds lazily, and Resolved counts how many entries that index covers.
struct TMessageTable {
  struct TEntry {
    TClass (*ClassRef)();
    UINT Msg;
    std::function<void(TObject*, TMessage&)> Handler;
  };
  std::vector<TEntry> Entries;
  size_t Resolved = 0;
  // Points into the handlers held by Entries, which move when Entries grows; Dispatch rebuilds the
  // whole map whenever the entry count differs from Resolved, before using any pointer.
  std::map<std::pair<TClass, UINT>, const std::function<void(TObject*, TMessage&)>*> ByClass;
};

TMessageTable& Messages() {
  // Never deleted, so registrations from static initialisers in any file find it constructed and
  // it survives static destruction.
  static auto* T = new TMessageTable;
  return *T;
}

}  // namespace

// Only appends; when two entries share class and message, the later one wins because the rebuild
// in Dispatch overwrites earlier keys.
void RegisterMessageHandler(TClass (*ClassRef)(), UINT Msg, std::function<void(TObject*, TMessage&)> Handler) {
  Messages().Entries.push_back({ClassRef, Msg, std::move(Handler)});
}

// ---------------------------------------------------------------------------
// The link between a widget and its control
// ---------------------------------------------------------------------------

bool TControlLink::eventFilter(QObject* Watched, QEvent* Event) {
  // Read once into a local; DetachWidget, the destructor and HandleKey set Control to null to stop
  // events reaching the control.
  TControl* C = Control;
  if (!C || C->ComponentState().Contains(csDestroying)) return false;
  try {
    // An exception from the control's handlers must not escape into Qt's event loop; it is
    // reported and the event goes on as if unhandled.
    return C->WidgetEvent(Watched, Event);
  } catch (...) {
    HandleEventException(C);
    return false;
  }
}

// Only TGraphicControl and TCustomControl have a canvas; widgets of other controls paint nothing
// here.
void TControlWidget::paintEvent(QPaintEvent* Event) {
  TControl* C = FControl;
  if (!C || C->ComponentState().Contains(csDestroying)) return;
  TCanvas* Canvas = nullptr;
  auto* G = dynamic_cast<TGraphicControl*>(C);
  auto* W = dynamic_cast<TCustomControl*>(C);
  if (G) Canvas = G->FCanvas;
  if (W) Canvas = W->FCanvas;
  if (!Canvas) return;
  // The QPainter lives only for this call, so the canvas gets it just around Paint and loses it on
  // both the normal and the exception path.
  QPainter P(this);
  P.setClipRegion(Event->region());
  Canvas->SetHandle(&P);
  try {
    if (G) G->Paint();
    if (W) W->Paint();
  } catch (...) {
    Canvas->SetHandle(nullptr);
    // Shown after painting: a message box inside a paint event paints again.
    std::exception_ptr E = std::current_exception();
    // The QPointer becomes null if the widget is deleted before the queued call runs, so the
    // reporter then gets a null sender rather than a stale control.
    QPointer<QWidget> Self(this);
    QMetaObject::invokeMethod(
        qApp, [E, Self] { GHandleException(Self ? TControl::FromWidget(Self) : nullptr, E); }, Qt::QueuedConnection);
    return;
  }
  Canvas->SetHandle(nullptr);
}

// ---------------------------------------------------------------------------
// TControl
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TControl) {
  C.Prop("Left", &TControl::Left, &TControl::SetLeft);
  C.Prop("Top", &TControl::Top, &TControl::SetTop);
  C.Prop("Width", &TControl::Width, &TControl::SetWidth);
  C.Prop("Height", &TControl::Height, &TControl::SetHeight);
  C.Declare("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
  C.Declare("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default(TAnchors{akLeft, akTop});
  C.Declare("Caption", &TControl::Caption, &TControl::SetCaption);
  C.Declare("Color", &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
  C.Declare("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
  C.Declare("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  C.Declare("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
  C.Declare("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  C.Declare("Hint", &TControl::Hint, &TControl::SetHint);
  C.Declare("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
  C.Declare("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
  C.Declare("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  C.Declare("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
  C.Declare("Text", &TControl::Text, &TControl::SetText);
  C.Declare("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  C.Declare("OnClick", &TControl::OnClick, &TControl::SetOnClick);
  C.Declare("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick);
  C.Declare("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown);
  C.Declare("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove);
  C.Declare("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp);
  C.Declare("OnResize", &TControl::OnResize, &TControl::SetOnResize);
}

TControl::TControl(TComponent* AOwner) : TControl(AOwner, nullptr) {}

// The font's OnChange clears FParentFont unless ParentFontChanged is copying the parent's font, so
// a font changed by user code stops following the parent.
TControl::TControl(TComponent* AOwner, QWidget* AWidget) : TComponent(AOwner) {
  FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FFont = new TFont;
  FFont->SetOnChange([this](TObject*) {
    if (!FApplyingParentFont) FParentFont = false;
    FontChanged();
  });
  // Without a given widget a TControlWidget is made, whose paintEvent paints through the control.
  Init(AWidget ? AWidget : new TControlWidget(this));
  // No font change has fired yet, so the initial font is applied by hand; being in the
  // constructor, this runs TControl's FontChanged and not an override.
  FontChanged();
}

// The widget starts hidden and is shown by InsertControl once parented. Mouse tracking gives
// MouseMove without a pressed button, and WA_DeleteOnClose is turned off because the control owns
// and deletes the widget.
void TControl::Init(QWidget* AWidget) {
  FLink = new TControlLink(this);
  FLink->Widget = AWidget;
  AWidget->installEventFilter(FLink);
  AWidget->setMouseTracking(true);
  AWidget->setAttribute(Qt::WA_DeleteOnClose, false);
  AWidget->hide();
  WidgetControls().insert(AWidget, this);
}

// Parts of compound widgets get the same filter and map entry, so their events reach this control
// and FromWidget finds it; a null part is ignored.
void TControl::AddWidgetPart(QWidget* W) {
  if (!W) return;
  FLink->Parts.emplace_back(W);
  W->installEventFilter(FLink);
  W->setMouseTracking(true);
  WidgetControls().insert(W, this);
}

// Stops events reaching the control while a derived destructor is still running; TWinControl and
// TCustomControl call it before freeing children or the canvas.
void TControl::DetachWidget() {
  FLink->Control = nullptr;
  if (auto* W = dynamic_cast<TControlWidget*>(Widget())) W->Detach();
}

// Order matters: the link is cleared first so no event reaches a half-destroyed control, then the
// parent drops it, the map entries go, the filter is removed and the widget deleted, and only then
// the link and font.
TControl::~TControl() {
  FLink->Control = nullptr;
  if (FParent) FParent->RemoveControl(this);
  QWidget* W = FLink->Widget;
  for (auto& P : FLink->Parts) WidgetControls().remove(P.data());
  WidgetControls().remove(W);
  if (W) {
    if (auto* CW = dynamic_cast<TControlWidget*>(W)) CW->Detach();
    W->removeEventFilter(FLink);
    delete W;
  }
  delete FLink;
  FFont->Free();
}

QWidget* TControl::Widget() const { return FLink->Widget; }

// Returns null for any widget that was never registered through Init or AddWidgetPart.
TControl* TControl::FromWidget(const QObject* W) { return WidgetControls().value(W, nullptr); }

// Walks up Qt parents, so a click inside an unregistered inner widget still finds the nearest
// control above it.
TControl* FindControl(QWidget* W) {
  for (; W; W = W->parentWidget())
    if (TControl* C = TControl::FromWidget(W)) return C;
  return nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

// Parents that are not TWinControl are ignored, leaving the parent unchanged.
void TControl::SetParentComponent(TComponent* Value) {
  if (auto* P = dynamic_cast<TWinControl*>(Value)) SetParent(P);
}

// After loading, the parent lays its children out again with the loaded Align and bounds.
void TControl::Loaded() {
  inherited::Loaded();
  if (FParent) FParent->Realign();
}

// Walking up from AParent and meeting this means the new parent lies inside this control, which
// would form a cycle, so it is rejected before anything changes.
void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  for (TWinControl* P = AParent; P; P = P->Parent())
    if (P == this) throw EInvalidOperation(Format("%s cannot be the parent of one of its parents", {Name()}));
  if (FParent) FParent->RemoveControl(this);
  if (AParent) {
    AParent->InsertControl(this);
  } else if (QWidget* W = Widget()) {
    W->hide();
    W->setParent(nullptr);
  }
  // Both return at once unless the Parent flag is set and a parent exists, so a control without a
  // parent keeps its color and font.
  ParentColorChanged();
  ParentFontChanged();
}

// Resize fires only for a change of size, while the parent realigns on any change: moving
// (0,0,50,20) to (10,0,50,20) moves the widget and realigns the parent without OnResize.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  bool Resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  UpdateWidgetGeometry();
  if (Resized) Resize();
  if (FParent) FParent->ChildResized();
}

// Negative sizes reach the widget as zero, while FWidth and FHeight keep the negative values.
void TControl::UpdateWidgetGeometry() {
  if (QWidget* W = Widget()) W->setGeometry(FLeft, FTop, std::max(0, FWidth), std::max(0, FHeight));
}

// For size changes that came from the widget itself: fields are updated and OnResize fires, but
// geometry is not pushed back and the parent is not told.
void TControl::WidgetResized(int AWidth, int AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  FWidth = AWidth;
  FHeight = AHeight;
  Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Grows the outer size by the wanted client size plus the frame: Width 100, ClientWidth 96 and
// Value 200 give SetWidth(204).
void TControl::SetClientWidth(int Value) { SetWidth(Value + FWidth - ClientWidth()); }
void TControl::SetClientHeight(int Value) { SetHeight(Value + FHeight - ClientHeight()); }

TPoint TControl::ClientOrigin() const {
  QWidget* W = Widget();
  // Without a widget, Left and Top are returned, which are relative to the parent rather than to
  // the screen.
  if (!W) return {FLeft, FTop};
  QPoint P = W->mapToGlobal(QPoint(0, 0));
  return {P.x(), P.y()};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
  TPoint O = ClientOrigin();
  return {P.X - O.X, P.Y - O.Y};
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
  TPoint O = ClientOrigin();
  return {P.X + O.X, P.Y + O.Y};
}

// The widget is only shown or hidden while parented; InsertControl applies FVisible later. The
// parent realigns because hidden aligned controls take no space in AlignControls.
void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  if (QWidget* W = Widget(); W && FParent) W->setVisible(Value);
  VisibleChanged();
  if (FParent) FParent->ChildResized();
}

// Unlike Visible, this follows Qt visibility, which is false while any ancestor widget is hidden.
bool TControl::Showing() const {
  QWidget* W = Widget();
  return W && W->isVisible();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (QWidget* W = Widget()) W->setEnabled(Value);
  EnabledChanged();
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  if (FParent) FParent->Realign();
}

// Setting a color, even the same one, turns ParentColor off; it returns early only when neither
// value would change.
void TControl::SetColor(TColor Value) {
  if (FColor == Value && !FParentColor) return;
  FColor = Value;
  FParentColor = false;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  ParentColorChanged();
}

// Called on a new parent and by the parent's ColorChanged; it copies the parent's color without
// clearing FParentColor, unlike SetColor.
void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent) return;
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  ParentFontChanged();
}

// The flag keeps the font's OnChange from clearing FParentFont during the copy; it is reset on the
// exception path too, otherwise later user changes would still count as inherited.
void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  FApplyingParentFont = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FApplyingParentFont = false;
    throw;
  }
  FApplyingParentFont = false;
}

// Window always takes the color; Base and Button only for widgets Qt draws. Painted controls fill
// their background only when the color is not fully transparent, so an alpha of zero shows the
// parent through.
void TControl::ColorChanged() {
  QWidget* W = Widget();
  if (!W) return;
  QPalette P = W->palette();
  QColor C = ColorToQColor(FColor);
  P.setColor(QPalette::Window, C);
  if (!OwnPainting()) {
    P.setColor(QPalette::Base, C);
    P.setColor(QPalette::Button, C);
  }
  W->setPalette(P);
  if (OwnPainting()) W->setAutoFillBackground(C.alpha() != 0);
  W->update();
}

// The font color goes to three text roles so that labels, edit text and button text all follow it.
void TControl::FontChanged() {
  QWidget* W = Widget();
  if (!W) return;
  W->setFont(FFont->QtFont());
  QPalette P = W->palette();
  QColor C = ColorToQColor(FFont->Color());
  P.setColor(QPalette::WindowText, C);
  P.setColor(QPalette::Text, C);
  P.setColor(QPalette::ButtonText, C);
  W->setPalette(P);
  W->update();
}

// Re-applies the tooltip so the new text shows when ShowHint is on.
void TControl::SetHint(const std::string& Value) {
  FHint = Value;
  SetShowHint(FShowHint);
}

// The tooltip holds the hint only while ShowHint is on; turning it off clears the tooltip but
// keeps FHint.
void TControl::SetShowHint(bool Value) {
  FShowHint = Value;
  if (QWidget* W = Widget()) W->setToolTip(FShowHint ? QString::fromStdString(FHint) : QString());
}

void TControl::SetParentShowHint(bool Value) {
  FParentShowHint = Value;
  // Copies the parent's ShowHint once; later changes on the parent are not passed on by this
  // setter.
  if (Value && FParent) SetShowHint(FParent->ShowHint());
}

void TControl::SetCursor(TCursor Value) {
  FCursor = Value;
  ApplyCursor();
}

void TControl::SetTransientCursor(TCursor Value) {
  if (FTransientCursor == Value) return;
  FTransientCursor = Value;
  ApplyCursor();
}

// crDefault unsets the widget cursor, so Qt shows the parent widget's cursor instead of a fixed
// shape.
void TControl::ApplyCursor() {
  QWidget* W = Widget();
  if (!W) return;
  if (TCursor C = ShownCursor(); C == crDefault)
    W->unsetCursor();
  else
    W->setCursor(QtCursor(C));
}

// Compares with GetText, not FText, so TextChanged fires only when the visible text would change.
void TControl::SetText(const std::string& Value) {
  if (GetText() == Value) return;
  FText = Value;
  TextChanged();
}

void TControl::Invalidate() {
  if (QWidget* W = Widget()) W->update();
}

void TControl::Repaint() {
  if (QWidget* W = Widget()) W->repaint();
}

// Paints at once like Repaint; Invalidate only schedules a paint.
void TControl::Update() { Repaint(); }

// FControls order is the z-order ControlAtPos uses, so the list is kept in step with the widget
// stacking.
void TControl::BringToFront() {
  if (QWidget* W = Widget()) W->raise();
  if (FParent) {
    auto& L = FParent->FControls;
    std::erase(L, this);
    L.push_back(this);
  }
}

void TControl::SendToBack() {
  if (QWidget* W = Widget()) W->lower();
  if (FParent) {
    auto& L = FParent->FControls;
    std::erase(L, this);
    L.insert(L.begin(), this);
  }
}

// Result starts at 0 and is whatever the handler left in it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage M{Msg, WParam, LParam, 0};
  WndProc(M);
  return M.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage& Message) {
  TMessageTable& T = Messages();
  // New registrations since the last dispatch force a full rebuild of the index.
  if (T.Resolved != T.Entries.size()) {
    T.ByClass.clear();
    for (const auto& E : T.Entries) T.ByClass[{E.ClassRef(), E.Msg}] = &E.Handler;
    T.Resolved = T.Entries.size();
  }
  // Dispatching the same message again from inside a handler starts one class above the running
  // handler's class, so a handler can pass on to its ancestor's: with handlers for M on
  // TWinControl and TControl, a nested Dispatch(M) from the first reaches the second, then
  // DefaultHandler. Other messages start at the real class.
  TClass Start = FDispatchClass && FDispatchMsg == Message.Msg ? FDispatchClass->ClassParent() : ClassType();
  for (TClass C = Start; C; C = C->ClassParent()) {
    auto It = T.ByClass.find({C, Message.Msg});
    if (It == T.ByClass.end()) continue;
    // Saved and restored on both paths so nested dispatches and exceptions leave the
    // inherited-call state as it was.
    TClass SavedClass = FDispatchClass;
    UINT SavedMsg = FDispatchMsg;
    FDispatchClass = C;
    FDispatchMsg = Message.Msg;
    try {
      (*It->second)(this, Message);
    } catch (...) {
      FDispatchClass = SavedClass;
      FDispatchMsg = SavedMsg;
      throw;
    }
    FDispatchClass = SavedClass;
    FDispatchMsg = SavedMsg;
    return;
  }
  // No class in the chain has a handler; here DefaultHandler does nothing.
  DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::Click() { FOnClick(this); }
void TControl::DblClick() { FOnDblClick(this); }
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FOnMouseDown(this, Button, Shift, X, Y);
}
void TControl::MouseMove(TShiftState Shift, int X, int Y) { FOnMouseMove(this, Shift, X, Y); }
void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) { FOnMouseUp(this, Button, Shift, X, Y); }
void TControl::Resize() { FOnResize(this); }

// Only Shift, Ctrl, Alt and three buttons are mapped; other modifiers and buttons are dropped.
TShiftState ShiftStateFromQt(int Modifiers, int Buttons) {
  TShiftState S;
  if (Modifiers & Qt::ShiftModifier) S.Include(ssShift);
  if (Modifiers & Qt::ControlModifier) S.Include(ssCtrl);
  if (Modifiers & Qt::AltModifier) S.Include(ssAlt);
  if (Buttons & Qt::LeftButton) S.Include(ssLeft);
  if (Buttons & Qt::RightButton) S.Include(ssRight);
  if (Buttons & Qt::MiddleButton) S.Include(ssMiddle);
  return S;
}

// Extra buttons return false, and HandleMouse then sends no press, release or double click for
// them.
static bool ToMouseButton(Qt::MouseButton B, TMouseButton& R) {
  switch (B) {
    case Qt::LeftButton: R = mbLeft; return true;
    case Qt::RightButton: R = mbRight; return true;
    case Qt::MiddleButton: R = mbMiddle; return true;
    default: return false;
  }
}

bool TControl::WidgetEvent(QObject* Target, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return HandleMouse(Target, Event);
    default: return false;
  }
}

// The position is tracked before the duplicate check, so Mouse->CursorPos stays current even for
// forwarded copies.
bool TControl::HandleMouse(QObject* Target, QEvent* Event) {
  auto* E = static_cast<QMouseEvent*>(Event);
  QPointF G = E->globalPosition();
  Mouse->Track(qRound(G.x()), qRound(G.y()));
  if (GSeenMouse.Same(E)) return false;
  GSeenMouse.Remember(E);
  QPoint Pos = E->position().toPoint();
  auto* TW = qobject_cast<QWidget*>(Target);
  // Events on a part arrive in the part's coordinates and are mapped into the control's main
  // widget.
  if (TW && TW != Widget()) Pos = TW->mapTo(Widget(), Pos);
  TShiftState Shift = ShiftStateFromQt(E->modifiers(), E->buttons());
  int X = Pos.x(), Y = Pos.y();
  TMouseButton Button;
  switch (E->type()) {
    case QEvent::MouseMove: MouseMove(Shift, X, Y); break;
    case QEvent::MouseButtonPress:
      if (!ToMouseButton(E->button(), Button)) break;
      // A click starts on a left press and completes in the release branch only if the pointer is
      // still inside the client rect.
      if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) FClicking = true;
      MouseDown(Button, Shift, X, Y);
      break;
    case QEvent::MouseButtonDblClick:
      if (!ToMouseButton(E->button(), Button)) break;
      // With csDoubleClicks the second press fires DblClick and MouseDown sees ssDouble; without
      // it, the second press may start a click like a normal press.
      if (Button == mbLeft && FControlStyle.Contains(csDoubleClicks)) {
        DblClick();
        Shift.Include(ssDouble);
      } else if (Button == mbLeft && FControlStyle.Contains(csClickEvents)) {
        FClicking = true;
      }
      MouseDown(Button, Shift, X, Y);
      break;
    case QEvent::MouseButtonRelease: {
      if (!ToMouseButton(E->button(), Button)) break;
      // A click is a press and a release of the left button over the control.
      if (Button == mbLeft && FClicking) {
        FClicking = false;
        if (PtInRect(ClientRect(), {X, Y})) Click();
      }
      // A Click handler may start destroying the control; MouseUp is not sent then.
      if (!ComponentState().Contains(csDestroying)) MouseUp(Button, Shift, X, Y);
      break;
    }
    default: break;
  }
  // Always false, so the Qt widget still gets every mouse event.
  return false;
}

// ---------------------------------------------------------------------------
// TWinControl
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TWinControl) {
  C.Declare("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
  C.Declare("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
  C.Declare("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter);
  C.Declare("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit);
  C.Declare("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown);
  C.Declare("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress);
  C.Declare("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
}

TWinControl::TWinControl(TComponent* AOwner) : TWinControl(AOwner, nullptr) {}

// The handle is allocated here and released first in the destructor; the focus policy starts from
// TabStop.
TWinControl::TWinControl(TComponent* AOwner, QWidget* AWidget) : TControl(AOwner, AWidget) {
  FHandle = AllocateHWnd(this);
  UpdateFocusPolicy();
}

TWinControl::~TWinControl() {
  DeallocateHWnd(FHandle);
  FHandle = 0;
  DetachWidget();
  // Children go first, last one first, as on the platform.
  ++FAlignLevel;
  while (!FControls.empty()) {
    TControl* Child = FControls.back();
    Child->Free();
    // Free normally removes the child from the list; it is popped here only if it is still last,
    // so the loop always shrinks the list.
    if (!FControls.empty() && FControls.back() == Child) FControls.pop_back();
  }
}

// Exceptions from message handlers are reported here and do not reach the caller.
void TWinControl::WindowProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    HandleEventException(this);
  }
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FControls[Index];
}

// Also true for this control itself.
bool TWinControl::ContainsControl(TControl* Control) const {
  for (TControl* C = Control; C; C = C->Parent())
    if (C == this) return true;
  return false;
}

// Searches from the last child, the topmost, to the first; hidden children never match and
// disabled ones only with AllowDisabled. Pos is in this control's client coordinates.
TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const {
  for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
    TControl* C = *It;
    if (C->Visible() && (AllowDisabled || C->Enabled()) && PtInRect(C->BoundsRect(), Pos)) return C;
  }
  return nullptr;
}

// Children's widgets are placed into this widget; here it is the control's own widget.
QWidget* TWinControl::ClientWidget() const { return Widget(); }

// The parent link is set first; geometry and visibility are applied after reparenting because
// QWidget::setParent leaves the widget hidden.
void TWinControl::InsertControl(TControl* Control) {
  Control->FParent = this;
  FControls.push_back(Control);
  if (auto* W = dynamic_cast<TWinControl*>(Control)) FTabList.push_back(W);
  if (QWidget* CW = Control->Widget()) {
    CW->setParent(ClientWidget());
    Control->UpdateWidgetGeometry();
    CW->setVisible(Control->FVisible);
  }
  if (Control->FParentShowHint) Control->SetShowHint(ShowHint());
  ApplyTabOrder();
  Realign();
}

// Matching is by address, and no realign happens while this control itself is being destroyed.
void TWinControl::RemoveControl(TControl* Control) {
  std::erase(FControls, Control);
  // By address: a control on its way out is no longer a TWinControl to dynamic_cast.
  std::erase_if(FTabList, [Control](TWinControl* W) { return static_cast<TControl*>(W) == Control; });
  Control->FParent = nullptr;
  if (!ComponentState().Contains(csDestroying)) Realign();
}

// Only children owned by Root are reported, so children owned elsewhere are not written under this
// root.
void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TControl* C : FControls)
    if (C->Owner() == Root) Proc(C);
}

// The form must be visible and enabled, and so must every control from this one up to, but not
// including, the form.
bool TWinControl::CanFocus() const {
  TCustomForm* Form = GetParentForm(const_cast<TWinControl*>(this));
  if (Form && (!Form->Visible() || !Form->Enabled())) return false;
  const TWinControl* Top = this;
  for (const TWinControl* C = this; C && C != Form; C = C->Parent()) {
    if (!C->Visible() || !C->Enabled()) return false;
    Top = C;
  }
  // Without a form the outermost control must be on screen itself.
  QWidget* W = (Form ? static_cast<const TWinControl*>(Form) : Top)->Widget();
  return W && W->isVisible();
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  QWidget* W = Widget();
  // The window is activated first, so the focus lands in a window that can take keys.
  if (QWidget* Win = W->window(); Win && !Win->isActiveWindow()) Win->activateWindow();
  W->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  QWidget* W = Widget();
  return W && W->hasFocus();
}

// The position in the parent's tab list, or -1 without a parent or when not listed.
int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& L = Parent()->FTabList;
  auto It = std::find(L.begin(), L.end(), this);
  return It == L.end() ? -1 : static_cast<int>(It - L.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& L = Parent()->FTabList;
  std::erase(L, this);
  // The control is removed first, so the range is 0 to the count of the others: Value 10 with
  // three others puts it last at index 3, and a negative value puts it first.
  Value = std::clamp(Value, 0, static_cast<int>(L.size()));
  L.insert(L.begin() + Value, this);
  Parent()->ApplyTabOrder();
}

// Chains neighbours in list order; pairs in different windows are skipped, since a Qt tab chain
// runs within one window.
void TWinControl::ApplyTabOrder() {
  for (size_t I = 1; I < FTabList.size(); ++I) {
    QWidget* A = FTabList[I - 1]->Widget();
    QWidget* B = FTabList[I]->Widget();
    if (A && B && A->window() == B->window()) QWidget::setTabOrder(A, B);
  }
}

void TWinControl::SetTabStop(bool Value) {
  FTabStop = Value;
  UpdateFocusPolicy();
}

void TWinControl::UpdateFocusPolicy() {
  QWidget* W = Widget();
  if (!W) return;
  // Click-focus controls get StrongFocus with TabStop and ClickFocus without; the others get
  // TabFocus or NoFocus.
  if (TakesFocusOnClick())
    W->setFocusPolicy(FTabStop ? Qt::StrongFocus : Qt::ClickFocus);
  else
    W->setFocusPolicy(FTabStop ? Qt::TabFocus : Qt::NoFocus);
}

// Calls nest: only the call that brings the level back to zero realigns, and calls at zero are
// ignored.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::ChildResized() { Realign(); }

void TWinControl::Realign() {
  // FAligning stops re-entry: SetBounds in AlignControls calls the parent's ChildResized, which
  // lands here and returns.
  if (FAlignLevel > 0 || FAligning || ComponentState().Contains(csDestroying)) return;
  FAligning = true;
  try {
    TRect R = AlignRect();
    AlignControls(R);
  } catch (...) {
    FAligning = false;
    throw;
  }
  FAligning = false;
}

void TWinControl::AlignControls(TRect& R) {
  int CW = ClientWidth(), CH = ClientHeight();
  // Anchored children follow the parent's change of size.
  if (FLastClientWidth >= 0 && (CW != FLastClientWidth || CH != FLastClientHeight)) {
    // If the client grows from 200 to 260 wide, DW is 60: a child anchored left and right widens
    // by 60, one anchored only right moves 60, one with neither moves 30.
    int DW = CW - FLastClientWidth, DH = CH - FLastClientHeight;
    for (TControl* C : FControls) {
      if (C->Align() != alNone) continue;
      TAnchors A = C->Anchors();
      int L = C->Left(), T = C->Top(), W = C->Width(), H = C->Height();
      if (A.Contains(akRight)) {
        if (A.Contains(akLeft))
          W += DW;
        else
          L += DW;
      } else if (!A.Contains(akLeft)) {
        L += DW / 2;
      }
      if (A.Contains(akBottom)) {
        if (A.Contains(akTop))
          H += DH;
        else
          T += DH;
      } else if (!A.Contains(akTop)) {
        T += DH / 2;
      }
      C->SetBounds(L, T, W, H);
    }
  }
  FLastClientWidth = CW;
  FLastClientHeight = CH;

  // Sorted by current position, so among controls with the same Align the order follows where they
  // sit: bottom and right sort by far edge descending, placing the outermost first.
  auto Aligned = [&](TAlign A) {
    std::vector<TControl*> L;
    for (TControl* C : FControls)
      if (C->Align() == A && C->Visible()) L.push_back(C);
    std::stable_sort(L.begin(), L.end(), [A](TControl* X, TControl* Y) {
      switch (A) {
        case alTop: return X->Top() < Y->Top();
        case alBottom: return X->Top() + X->Height() > Y->Top() + Y->Height();
        case alLeft: return X->Left() < Y->Left();
        case alRight: return X->Left() + X->Width() > Y->Left() + Y->Width();
        default: return false;
      }
    });
    return L;
  };
  // Top and bottom controls take the full width, left and right the height left between them,
  // client the rest: in 300 by 200 with a 30 high top and 20 high bottom, a left control goes at y
  // 30 and is 150 high.
  for (TControl* C : Aligned(alTop)) {
    C->SetBounds(R.Left, R.Top, R.Width(), C->Height());
    R.Top += C->Height();
  }
  for (TControl* C : Aligned(alBottom)) {
    C->SetBounds(R.Left, R.Bottom - C->Height(), R.Width(), C->Height());
    R.Bottom -= C->Height();
  }
  for (TControl* C : Aligned(alLeft)) {
    C->SetBounds(R.Left, R.Top, C->Width(), R.Height());
    R.Left += C->Width();
  }
  for (TControl* C : Aligned(alRight)) {
    C->SetBounds(R.Right - C->Width(), R.Top, C->Width(), R.Height());
    R.Right -= C->Width();
  }
  for (TControl* C : Aligned(alClient)) C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

// Children following the parent's color pick up the new value.
void TWinControl::ColorChanged() {
  TControl::ColorChanged();
  for (TControl* C : FControls) C->ParentColorChanged();
}

// Children following the parent's font pick up the new value.
void TWinControl::FontChanged() {
  TControl::FontChanged();
  for (TControl* C : FControls) C->ParentFontChanged();
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) { FOnKeyDown(this, Key, Shift); }
void TWinControl::KeyUp(WORD& Key, TShiftState Shift) { FOnKeyUp(this, Key, Shift); }
void TWinControl::KeyPress(char& Key) { FOnKeyPress(this, Key); }
void TWinControl::DoEnter() { FOnEnter(this); }
void TWinControl::DoExit() { FOnExit(this); }

bool TWinControl::WidgetEvent(QObject* Target, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return HandleKey(Target, Event);
    case QEvent::FocusIn:
      // Events on parts are ignored, and gaining focus through window activation is not an enter.
      if (Target == Widget() && static_cast<QFocusEvent*>(Event)->reason() != Qt::ActiveWindowFocusReason) DoEnter();
      return false;
    case QEvent::FocusOut: {
      auto R = static_cast<QFocusEvent*>(Event)->reason();
      // Losing focus to another window or to a popup is not an exit.
      if (Target == Widget() && R != Qt::ActiveWindowFocusReason && R != Qt::PopupFocusReason) DoExit();
      return false;
    }
    case QEvent::Resize:
      if (Target == Widget()) {
        // The first resize only records the client size as the base for anchors; later ones
        // realign.
        if (FLastClientWidth >= 0)
          Realign();
        else {
          FLastClientWidth = ClientWidth();
          FLastClientHeight = ClientHeight();
        }
      }
      return false;
    default: return TControl::WidgetEvent(Target, Event);
  }
}

// Keypad digits and operators map to numpad codes, letters and digits to their uppercase character
// codes, and a shifted punctuation key to the same code as its unshifted key; unknown keys give 0.
WORD VirtualKeyFromQt(int K, bool Keypad) {
  if (Keypad) {
    if (K >= Qt::Key_0 && K <= Qt::Key_9) return VK_NUMPAD0 + (K - Qt::Key_0);
    switch (K) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if (K >= Qt::Key_A && K <= Qt::Key_Z) return static_cast<WORD>('A' + (K - Qt::Key_A));
  if (K >= Qt::Key_0 && K <= Qt::Key_9) return static_cast<WORD>('0' + (K - Qt::Key_0));
  if (K >= Qt::Key_F1 && K <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (K - Qt::Key_F1));
  switch (K) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Execute: return VK_EXECUTE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal:
    // Reached for plus only when off the keypad, since keypad plus returned earlier.
    case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma:
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period:
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash:
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    default: return 0;
  }
}

bool TWinControl::HandleKey(QObject*, QEvent* Event) {
  auto* E = static_cast<QKeyEvent*>(Event);
  // Qt hands keys a control ignored on to its parents; on the platform
  // they belong to the focused control alone.
  if (FindControl(QApplication::focusWidget()) != this) return false;
  WORD Key = VirtualKeyFromQt(E->key(), E->modifiers() & Qt::KeypadModifier);
  TShiftState Shift = ShiftStateFromQt(E->modifiers(), QApplication::mouseButtons());
  TCustomForm* Form = GetParentForm(this);
  // With KeyPreview the form sees each key first and can consume it by setting Key to 0.
  bool Preview = Form && Form != this && Form->KeyPreview();
  if (E->type() == QEvent::KeyRelease) {
    // Keys without a code reach the widget unchanged.
    if (Key == 0) return false;
    if (Preview) {
      static_cast<TWinControl*>(Form)->KeyUp(Key, Shift);
      if (Key == 0) return true;
    }
    KeyUp(Key, Shift);
    return Key == 0;
  }
  if (Key != 0) {
    if (Preview) {
      static_cast<TWinControl*>(Form)->KeyDown(Key, Shift);
      if (Key == 0) return true;
    }
    KeyDown(Key, Shift);
    // A handler that consumed the key or began destroying the control ends the event here.
    if (Key == 0 || ComponentState().Contains(csDestroying)) return true;
  }
  QString T = E->text();
  // Only a single ASCII character reaches KeyPress; other text goes to the widget untouched.
  if (T.size() != 1 || T[0].unicode() >= 128) return false;
  char Ch = static_cast<char>(T[0].unicode());
  char Orig = Ch;
  if (Preview) static_cast<TWinControl*>(Form)->KeyPress(Ch);
  if (Ch != 0) KeyPress(Ch);
  // A handler set the character to 0, so the key is swallowed.
  if (Ch == 0) return true;
  if (Ch == Orig) return false;
  // A handler replaced the character: the widget gets the new one.
  QKeyEvent Replaced(QEvent::KeyPress, 0, E->modifiers(), QString(QChar(Ch)), E->isAutoRepeat());
  QWidget* W = QApplication::focusWidget();
  // With Control cleared the filter returns false at once, so the replaced event goes straight to
  // the widget instead of through the handlers again.
  FLink->Control = nullptr;
  QCoreApplication::sendEvent(W, &Replaced);
  FLink->Control = this;
  return true;
}

// ---------------------------------------------------------------------------
// Painted controls
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TGraphicControl) {}

// Painted controls never take focus; ColorChanged runs so the background fill rule applies to the
// new widget.
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(new TCanvas) {
  Widget()->setFocusPolicy(Qt::NoFocus);
  ColorChanged();
}

TGraphicControl::~TGraphicControl() { FCanvas->Free(); }

OMB_IMPLEMENT_CLASS(TCustomControl) {}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(new TCanvas) { ColorChanged(); }

// Events are cut off before the canvas is freed.
TCustomControl::~TCustomControl() {
  DetachWidget();
  FCanvas->Free();
}

// ---------------------------------------------------------------------------
// The mouse
// ---------------------------------------------------------------------------

static TMouse GMouse;
TMouse* Mouse = &GMouse;

// Once any position was tracked, the last tracked one is returned and Qt is no longer asked.
TPoint TMouse::CursorPos() const {
  if (FSeen) return FLast;
  QPoint P = QCursor::pos();
  return {P.x(), P.y()};
}

void TMouse::SetCursorPos(const TPoint& Value) {
  QCursor::setPos(Value.X, Value.Y);
  // Recorded at once, so CursorPos returns the new position before any mouse event arrives.
  Track(Value.X, Value.Y);
}

void TMouse::Track(int GlobalX, int GlobalY) {
  FSeen = true;
  FLast = {GlobalX, GlobalY};
}

// Pos is in screen coordinates; non-window controls under the point are passed over for the
// nearest TWinControl above them.
TWinControl* FindVCLWindow(const TPoint& Pos) {
  QWidget* W = QApplication::widgetAt(Pos.X, Pos.Y);
  for (; W; W = W->parentWidget())
    if (auto* C = dynamic_cast<TWinControl*>(TControl::FromWidget(W))) return C;
  return nullptr;
}
