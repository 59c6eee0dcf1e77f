// Forms, second half: data modules, the application and the screen.
#include "controls/Forms.h"

#include "classes/StringLists.h"
#include "controls/Controls_p.h"
#include "controls/Dialogs.h"
#include "controls/ShellApi.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

// ---------------------------------------------------------------------------
// TDataModule
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TDataModule) {
  C.Prop("OldCreateOrder", &TDataModule::OldCreateOrder, &TDataModule::SetOldCreateOrder);
  C.Prop("OnCreate", &TDataModule::OnCreate, &TDataModule::SetOnCreate);
  C.Prop("OnDestroy", &TDataModule::OnDestroy, &TDataModule::SetOnDestroy);
}

// RequireControlsLayer throws before Screen is dereferenced. Registering the module lets
// FindScreenComponent find it by name and lets ResetControlsLayer free it.
TDataModule::TDataModule(TComponent* AOwner) : TComponent(AOwner) {
  RequireControlsLayer();
  Screen->FDataModules.push_back(this);
}

// Taking the module off Screen's list keeps the list free of dangling pointers. Screen must still
// exist at this point.
TDataModule::~TDataModule() { std::erase(Screen->FDataModules, this); }

void TDataModule::AfterConstruction() {
  // FCreated makes the fixup pass and OnCreate run once, however often this is called.
  // GlobalFixupReferences runs before the handler. An exception from OnCreate is reported through
  // Application, not thrown out of construction.
  if (FCreated) return;
  FCreated = true;
  GlobalFixupReferences();
  try {
    FOnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TDataModule::BeforeDestruction() {
  // OnDestroy is skipped if csDestroying is already set. Its exceptions are reported, and the
  // inherited step runs in every case.
  if (!ComponentState().Contains(csDestroying)) {
    try {
      FOnDestroy(this);
    } catch (...) {
      Application->HandleException(this);
    }
  }
  inherited::BeforeDestruction();
}

void TDataModule::GetChildren(const TGetChildProc& Proc, TComponent*) {
  // Only owned components without a parent are handed on. The second argument is ignored.
  for (int I = 0; I < ComponentCount(); ++I)
    if (!Components(I)->HasParent()) Proc(Components(I));
}

void TDataModule::ChangeName(const std::string& NewName) {
  inherited::ChangeName(NewName);
  // An empty new name skips the fixup pass.
  if (!NewName.empty()) GlobalFixupReferences();
}

// ---------------------------------------------------------------------------
// TApplication
// ---------------------------------------------------------------------------
namespace {

// Routes every event sent through qApp to Application->FilterEvent. A true result stops the event,
// and with no Application every event passes.
class TApplicationFilter final : public QObject {
public:
  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    return Application && Application->FilterEvent(Receiver, Event);
  }
};

// A key event Qt hands on to parent widgets is the same event; the hook
// sees it once.
struct TKeySeen {
  const QEvent* Event = nullptr;
  QEvent::Type Type = QEvent::None;
  int Key = 0;
  quint64 Timestamp = 0;
  bool Handled = false;
  bool Same(const QKeyEvent* E) const {
    // The pointer alone is not trusted, because a later event created at the same address would
    // match. Type, key and timestamp must agree as well.
    return E == Event && E->type() == Type && E->key() == Key && E->timestamp() == Timestamp;
  }
};

// A ShortcutOverride already reported the key press that follows it.
struct TOverrideSeen {
  // Cleared by the next key event the filter handles, so it pairs only with the event that
  // directly follows it.
  bool Valid = false;
  int Key = 0;
  Qt::KeyboardModifiers Modifiers;
  bool AutoRepeat = false;
  bool Handled = false;
};

// State shared by every FilterEvent call. Only the most recent event is remembered.
TKeySeen GKeySeen;
TOverrideSeen GOverride;

void HandleExceptionThroughApplication(TObject* Sender, std::exception_ptr Error) {
  // Installed by TApplication's constructor and removed by its destructor, so Application is set
  // while it can be called.
  Application->HandleException(Sender, Error);
}

}  // namespace

OMB_IMPLEMENT_CLASS(TApplication) {}

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  SetHandleExceptionProc(HandleExceptionThroughApplication);
}

TApplication::~TApplication() {
  // FFilter is null here if qApp already deleted it, because the destroyed connection clears the
  // pointer.
  SetHandleExceptionProc(nullptr);
  delete FFilter;
}

std::string TApplication::ExeName() const { return ParamStr(0); }

void TApplication::InstallFilter() {
  // Does nothing without a QApplication, so a later SetOnMessage can still install the filter once
  // one exists.
  if (FFilter || !qApp) return;
  // A child of the application object, which deletes it at its end.
  FFilter = new TApplicationFilter;
  FFilter->setParent(qApp);
  QObject::connect(FFilter, &QObject::destroyed, [this] { FFilter = nullptr; });
  qApp->installEventFilter(FFilter);
}

void TApplication::SetOnMessage(TMessageEvent Value) {
  FOnMessage = std::move(Value);
  InstallFilter();
}

bool TApplication::FilterEvent(QObject* Receiver, QEvent* Event) {
  QEvent::Type T = Event->type();
  // Mouse events on widgets only update Mouse's tracked position and always pass through.
  if (T == QEvent::MouseMove || T == QEvent::MouseButtonPress || T == QEvent::MouseButtonRelease ||
      T == QEvent::MouseButtonDblClick) {
    if (Receiver->isWidgetType()) {
      QPointF G = static_cast<QMouseEvent*>(Event)->globalPosition();
      if (Mouse) Mouse->Track(qRound(G.x()), qRound(G.y()));
    }
    return false;
  }
  if (T != QEvent::KeyPress && T != QEvent::KeyRelease && T != QEvent::ShortcutOverride) return false;
  // Windows get key events twice in Qt (window, then widget): the widget's
  // is the one the platform would queue.
  if (!FOnMessage || !Receiver->isWidgetType()) return false;
  auto* E = static_cast<QKeyEvent*>(Event);
  // Qt delivers the same event to parent widgets. They get the first answer, and OnMessage is not
  // called again.
  if (GKeySeen.Same(E)) return GKeySeen.Handled;

  WORD Key = VirtualKeyFromQt(E->key(), E->modifiers() & Qt::KeypadModifier);
  bool Handled = false;
  bool Dispatch = true;
  // A ShortcutOverride for the same key, modifiers and auto-repeat has just been sent as
  // WM_KEYDOWN. The KeyPress that follows reuses its Handled result instead of sending a second
  // message.
  if (T == QEvent::KeyPress && GOverride.Valid && GOverride.Key == E->key() && GOverride.Modifiers == E->modifiers() &&
      GOverride.AutoRepeat == E->isAutoRepeat()) {
    Handled = GOverride.Handled;
    Dispatch = false;
  }
  // Any key event clears the record, so a stale override cannot match a later press.
  GOverride.Valid = false;
  if (Dispatch) {
    TMsg Msg;
    // hwnd is the handle of the nearest TWinControl at or above the receiver's control. If none is
    // found, it keeps TMsg's default.
    for (TControl* C = FindControl(static_cast<QWidget*>(Receiver)); C; C = C->Parent())
      if (auto* W = dynamic_cast<TWinControl*>(C)) {
        Msg.hwnd = W->Handle();
        break;
      }
    Msg.message = T == QEvent::KeyRelease ? WM_KEYUP : WM_KEYDOWN;
    Msg.wParam = Key;
    // This uses the Win32 keystroke flags: a repeat count of 1, bit 30 for a key that was already
    // down, and bit 31 for release. A first press gives 0x00000001, an auto-repeat 0x40000001 and
    // a release 0xC0000001.
    Msg.lParam = 1 | (E->isAutoRepeat() || T == QEvent::KeyRelease ? 1 << 30 : 0) |
                 (T == QEvent::KeyRelease ? int(0x80000000u) : 0);
    Msg.time = static_cast<uint32_t>(E->timestamp());
    Msg.pt = Mouse->CursorPos();
    try {
      // If the handler throws, Handled keeps whatever value it had by then, and the exception is
      // reported.
      FOnMessage(Msg, Handled);
    } catch (...) {
      HandleException(this);
    }
  }
  if (T == QEvent::ShortcutOverride) {
    // The result is recorded for the KeyPress that follows, which the block above pairs with it.
    GOverride = {true, E->key(), E->modifiers(), E->isAutoRepeat(), Handled};
    // Accepting keeps shortcuts from taking a swallowed key.
    if (Handled) E->accept();
  }
  GKeySeen = {E, T, E->key(), E->timestamp(), Handled};
  // Returning true keeps Qt from delivering the key any further.
  return Handled;
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  // A set hook replaces the dialog entirely, so no window is shown.
  if (FMessageBoxHook) return FMessageBoxHook(Text, Caption, Flags);
  QMessageBox Box(QApplication::activeWindow());
  Box.setObjectName("MessageBox");
  // The box is kept on top when StayOnTopWindowShown reports such a window, so it is not hidden
  // behind it.
  if (StayOnTopWindowShown(nullptr)) Box.setWindowFlag(Qt::WindowStaysOnTopHint);
  Box.setWindowTitle(QString::fromStdString(Caption));
  Box.setText(QString::fromStdString(Text));
  switch (Flags & MB_ICONMASK) {
    case MB_ICONHAND: Box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: Box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: Box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: Box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct TButton {
    QMessageBox::StandardButton Qt;
    int Id;
  };
  std::vector<TButton> Buttons;
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: Buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      Buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      Buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: Buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: Buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: Buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons All;
  for (const TButton& B : Buttons) All |= B.Qt;
  Box.setStandardButtons(All);
  // The MB_DEFBUTTON bits give a 0-based index. For example, MB_YESNO | MB_DEFBUTTON2 gives 1,
  // which is No. An index past the last button leaves Qt's own default.
  size_t Default = static_cast<size_t>((Flags & MB_DEFMASK) >> 8);
  if (Default < Buttons.size()) Box.setDefaultButton(Buttons[Default].Qt);
  int R = Box.exec();
  // exec returns the StandardButton that was clicked, which maps back to its ID code.
  for (const TButton& B : Buttons)
    if (B.Qt == R) return B.Id;
  // Closed by its close box: the answer a cancel (or the only) button gives.
  return Buttons.size() == 1 ? Buttons[0].Id : (Flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

// Outside a catch block current_exception is null, so nothing is shown.
void TApplication::HandleException(TObject* Sender) { HandleException(Sender, std::current_exception()); }

void TApplication::HandleException(TObject* Sender, std::exception_ptr Error) {
  if (!Error) return;
  // An OnException handler replaces the default message box.
  auto Show = [&](Exception& E) {
    if (FOnException)
      FOnException(Sender, E);
    else
      ShowException(E);
  };
  try {
    std::rethrow_exception(Error);
  } catch (const EAbort&) {
  } catch (Exception& E) {
    Show(E);
  } catch (const std::exception& E) {
    Exception X(E.what());
    Show(X);
  } catch (...) {
    Exception X("Unknown exception");
    Show(X);
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::string Msg = E.what();
  // A period is added only when the last byte sorts above '.'. "Disk full" becomes "Disk full.",
  // but "Disk full!" and "(see log)" stay as they are.
  if (!Msg.empty() && Msg.back() != '.' && static_cast<unsigned char>(Msg.back()) > '.') Msg += '.';
  // The caption is the title, or failing that the executable's base name.
  std::string Caption = FTitle.empty() ? QFileInfo(QString::fromStdString(ExeName())).baseName().toStdString() : FTitle;
  MessageBox(Msg, Caption, MB_OK | MB_ICONSTOP);
}

// Handles pending events and returns without waiting.
void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Run() {
  if (!qApp) return;
  FTerminated = false;
  if (FMainForm) FMainForm->Show();
  // WaitForMoreEvents blocks until something arrives. The loop ends after Terminate, or when the
  // main form is hidden or unset. Without a QApplication, Run returns at once.
  while (!FTerminated && FMainForm && FMainForm->Visible())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TApplication::Terminate() { FTerminated = true; }

// ---------------------------------------------------------------------------
// TScreen
// ---------------------------------------------------------------------------
namespace {

TComponent* FindScreenComponent(std::string_view Name) {
  // Names compare case-insensitively. Forms are searched before data modules, and the first match
  // wins. An empty name finds nothing.
  if (!Screen || Name.empty()) return nullptr;
  for (int I = 0; I < Screen->FormCount(); ++I)
    if (SameText(Screen->Forms(I)->Name(), Name)) return Screen->Forms(I);
  for (int I = 0; I < Screen->DataModuleCount(); ++I)
    if (SameText(Screen->DataModules(I)->Name(), Name)) return Screen->DataModules(I);
  return nullptr;
}

}  // namespace

OMB_IMPLEMENT_CLASS(TScreen) {}

// The lookup registered here is unregistered in the destructor.
TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) { RegisterFindGlobalComponentProc(FindScreenComponent); }

TScreen::~TScreen() {
  UnregisterFindGlobalComponentProc(FindScreenComponent);
  if (FFonts) FFonts->Free();
}

TStrings* TScreen::Fonts() {
  // The sorted font list is built once on first use and cached until the screen is destroyed.
  // Families installed later do not appear.
  if (!FFonts) {
    auto* L = new TStringList;
    L->SetDuplicates(dupIgnore);
    L->SetSorted(true);
    for (const QString& F : QFontDatabase::families()) L->Add(F.toStdString());
    FFonts = L;
  }
  return FFonts;
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FForms[Index];
}

TDataModule* TScreen::DataModules(int Index) const {
  if (Index < 0 || Index >= DataModuleCount()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FDataModules[Index];
}

TCustomForm* TScreen::ActiveForm() const {
  // Returns the first active form in registration order, or null.
  for (TCustomForm* F : FForms)
    if (F->Active()) return F;
  return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
  TCustomForm* F = ActiveForm();
  return F ? F->ActiveControl() : nullptr;
}

int TScreen::Width() const {
  QScreen* S = QGuiApplication::primaryScreen();
  // Returns 0 when there is no primary screen.
  return S ? S->geometry().width() : 0;
}

int TScreen::Height() const {
  QScreen* S = QGuiApplication::primaryScreen();
  return S ? S->geometry().height() : 0;
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  // At most one override cursor pushed by the screen is on Qt's stack. It is popped before the
  // next is pushed, and crDefault means none. For example, crHourGlass then crDefault gives one
  // push, then one restore.
  if (FCursor != crDefault) QApplication::restoreOverrideCursor();
  FCursor = Value;
  if (Value != crDefault) QApplication::setOverrideCursor(QtCursor(Value));
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

// The platform's global objects, made by InitControlsLayer. They live as
// long as the program.
TScreen* Screen = nullptr;
TApplication* Application = nullptr;

void InitControlsLayer() {
  // Runs once per process, and ResetControlsLayer does not clear the flag. Screen is made before
  // Application and before any data module, because the TDataModule constructor uses it.
  static bool Started = false;
  if (Started) return;
  Started = true;
  InitClassesLayer();
  // Streams and the inspector name colours, character sets and cursors.
  RegisterIntegerConsts(TypeInfo<TColor>(), IdentToColor, ColorToIdent);
  RegisterIntegerConsts(TypeInfo<TFontCharset>(), IdentToCharset, CharsetToIdent);
  RegisterIntegerConsts(TypeInfo<TCursor>(), IdentToCursor, CursorToIdent);
  Screen = new TScreen(nullptr);
  Application = new TApplication(nullptr);
  Mouse = new TMouse;
}

void RequireControlsLayer() {
  if (!Screen) throw EInvalidOperation("The controls layer is not started: call InitControlsLayer first");
}

void ResetControlsLayer() {
  if (!Application) return;
  // Windows and modules a test left alive go; they would be found by name,
  // and would answer the next test's messages.
  while (Screen->FormCount() > 0) Screen->Forms(Screen->FormCount() - 1)->Free();
  while (Screen->DataModuleCount() > 0) Screen->DataModules(Screen->DataModuleCount() - 1)->Free();
  Application->SetMessageBoxHook(nullptr);
  // The event filter stays installed, but FilterEvent ignores keys once OnMessage is empty.
  Application->SetOnMessage(nullptr);
  Application->SetOnException(nullptr);
  TOpenDialog::SetExecuteHook(nullptr);
  TColorDialog::SetExecuteHook(nullptr);
  SetShellExecuteHook(nullptr);
  Screen->SetCursor(crDefault);
  *Mouse = TMouse();
  ResetClassesLayer();
}
