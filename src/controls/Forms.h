// Forms: top-level windows with their modal loop, the scroll box, data
// modules, and the application and screen objects.
//
// A form's Width and Height are those of its whole window; the client area
// is smaller by a fixed frame (4 pixels each side) and caption (19 pixels)
// unless the form has no border. Forms and data modules made through
// Application->CreateForm get their reference set before OnCreate runs;
// those made by class reference run OnCreate too; code that makes one with
// new calls AfterConstruction() itself.
#pragma once

#include "controls/Controls.h"

#include <functional>
#include <memory>
#include <new>

class QEventLoop;
class TStrings;
class TDataModule;

OMB_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
OMB_SET(TBorderIcons, TBorderIcon)
OMB_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
OMB_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
OMB_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
         poMainFormCenter, poOwnerFormCenter)
OMB_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

OMB_EVENT(TCloseEvent, TObject*, TCloseAction&)
OMB_EVENT(TCloseQueryEvent, TObject*, bool&)
OMB_EVENT(TCanResizeEvent, TObject*, int&, int&, bool&)
OMB_EVENT(TMessageEvent, TMsg&, bool&)
OMB_EVENT(TExceptionEvent, TObject*, Exception&)

// ---------------------------------------------------------------------------
// TScrollBox
// ---------------------------------------------------------------------------

// Scrolls its children. Its client area is the visible part; the scrolled
// area grows to hold every child.
class TScrollBox : public TWinControl {
  OMB_CLASS(TScrollBox, TWinControl)
public:
  explicit TScrollBox(TComponent* AOwner);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TRect ClientRect() const override;
  QWidget* ClientWidget() const override;
  // Scrolls so that the child is in view.
  void ScrollInView(TControl* AControl);

protected:
  void AlignControls(TRect& R) override;
  bool WidgetEvent(QObject* Target, QEvent* Event) override;
  void ColorChanged() override;

private:
  TBorderStyle FBorderStyle = TBorderStyle(bsSingle);
  QWidget* FInner;
};

// ---------------------------------------------------------------------------
// Forms
// ---------------------------------------------------------------------------

class TCustomForm : public TWinControl {
  OMB_CLASS(TCustomForm, TWinControl)
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  // Runs OnCreate once the object is complete.
  void AfterConstruction() override;
  // Runs OnDestroy while the whole form is still alive.
  void BeforeDestruction() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // The form's OnKeyDown, OnKeyPress and OnKeyUp see keys before the
  // focused control and may swallow them by zeroing the key.
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  int PixelsPerInch() const { return 96; }
  void SetPixelsPerInch(int) {}
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }

  // The application's active window is this form's.
  bool Active() const;
  TWinControl* ActiveControl() const;
  void SetActiveControl(TWinControl* Value);
  // Focuses the form's window.
  void SetFocus() override;
  bool CanFocus() const override;
  TRect ClientRect() const override;

  // Shows the window (OnShow first) / hides it (OnHide).
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Asks OnCloseQuery and OnClose, then hides or frees the form; a modal
  // form gets ModalResult mrCancel instead.
  void Close();
  bool CloseQuery();
  // Frees the form once the events being handled are done.
  void Release();
  // Shows the form and runs a loop until ModalResult is non-zero, with the
  // application's other windows disabled meanwhile. Raises
  // EInvalidOperation for a form already visible.
  int ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value);
  bool Modal() const { return FModalLoop != nullptr; }

  TNotifyEvent OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  TNotifyEvent OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }
  TNotifyEvent OnShow() const { return FOnShow; }
  void SetOnShow(TNotifyEvent Value) { FOnShow = std::move(Value); }
  TNotifyEvent OnHide() const { return FOnHide; }
  void SetOnHide(TNotifyEvent Value) { FOnHide = std::move(Value); }
  TNotifyEvent OnActivate() const { return FOnActivate; }
  void SetOnActivate(TNotifyEvent Value) { FOnActivate = std::move(Value); }
  TNotifyEvent OnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(TNotifyEvent Value) { FOnDeactivate = std::move(Value); }
  TCloseEvent OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent Value) { FOnClose = std::move(Value); }
  TCloseQueryEvent OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent Value) { FOnCloseQuery = std::move(Value); }
  // A handler that clears Resize keeps the window at its size; it is asked
  // for every change of size: SetBounds, the user, maximising, restoring.
  TCanResizeEvent OnCanResize() const { return FOnCanResize; }
  void SetOnCanResize(TCanResizeEvent Value) { FOnCanResize = std::move(Value); }

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Frame and caption around the client area.
  int NonClientWidth() const;
  int NonClientHeight() const;

protected:
  TCustomForm(TComponent* AOwner, QWidget* AWidget);
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  void TextChanged() override;
  void VisibleChanged() override;
  void UpdateWidgetGeometry() override;
  bool WidgetEvent(QObject* Target, QEvent* Event) override;
  bool OwnPainting() const override { return true; }

private:
  friend class TApplication;
  void Construct();
  void UpdateWindowFlags();
  void PlaceOnFirstShow();
  bool CloseModal();
  void WindowResized();
  bool DialogKey(WORD Key);

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = {biSystemMenu, biMinimize, biMaximize};
  TWindowState FWindowState = wsNormal;
  TFormStyle FFormStyle = fsNormal;
  TPosition FPosition = poDesigned;
  bool FKeyPreview = false;
  bool FScaled = true;
  bool FOldCreateOrder = false;
  bool FShownOnce = false;
  bool FCreated = false;
  bool FReverting = false;
  bool FReleasing = false;
  bool FModalOnTop = false;
  TModalResult FModalResult = mrNone;
  QEventLoop* FModalLoop = nullptr;
  TNotifyEvent FOnCreate, FOnDestroy, FOnShow, FOnHide, FOnActivate, FOnDeactivate;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
  TCanResizeEvent FOnCanResize;
};

using TFormClass = TClass;

// A form with the platform's published properties.
class TForm : public TCustomForm {
  OMB_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner);
};

// The form a control is on, or nil.
TCustomForm* GetParentForm(TControl* Control);

// ---------------------------------------------------------------------------
// Data modules
// ---------------------------------------------------------------------------

// A component that holds non-visual components (data sets) for the whole
// application. Listed in Screen->DataModules while it lives; found by name
// from streams of other roots.
class TDataModule : public TComponent {
  OMB_CLASS(TDataModule, TComponent)
public:
  explicit TDataModule(TComponent* AOwner);
  ~TDataModule() override;
  // Runs OnCreate once the object is complete.
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  TNotifyEvent OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent Value) { FOnCreate = std::move(Value); }
  TNotifyEvent OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent Value) { FOnDestroy = std::move(Value); }

protected:
  // References that streams left pending on this module's name resolve now.
  void ChangeName(const std::string& NewName) override;

private:
  bool FOldCreateOrder = false;
  bool FCreated = false;
  TNotifyEvent FOnCreate, FOnDestroy;
};

// ---------------------------------------------------------------------------
// The application
// ---------------------------------------------------------------------------

class TApplication : public TComponent {
  OMB_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  // Makes a form or data module of class T owned by the application.
  // Reference points at the object from the start of its construction, as
  // on the platform, and OnCreate runs last. The first form made becomes
  // the main form.
  template <class T, class R>
  void CreateForm(R*& Reference) {
    static_assert(std::is_base_of_v<TComponent, T> && std::is_base_of_v<R, T>);
    void* Memory = ::operator new(sizeof(T));
    Reference = static_cast<R*>(static_cast<T*>(Memory));
    T* Instance;
    try {
      Instance = new (Memory) T(this);
    } catch (...) {
      Reference = nullptr;
      ::operator delete(Memory);
      throw;
    }
    Reference = Instance;
    if (auto* F = dynamic_cast<TCustomForm*>(static_cast<TComponent*>(Instance)); F && !FMainForm) FMainForm = F;
    Instance->AfterConstruction();
  }

  TCustomForm* MainForm() const { return FMainForm; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  std::string ExeName() const;

  // A message box with the platform's flags (MB_YESNO | MB_ICONQUESTION ...)
  // shown as a QMessageBox; returns IDOK, IDYES, IDNO ...
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags = MB_OK);
  // Answers message boxes instead of the user while set (tests): gets what
  // would be shown and returns the button's ID.
  using TMessageBoxHook = std::function<int(const std::string& Text, const std::string& Caption, int Flags)>;
  void SetMessageBoxHook(TMessageBoxHook Hook) { FMessageBoxHook = std::move(Hook); }

  // Shows the exception being handled (call inside a catch block) through
  // OnException, or ShowException when none is assigned; EAbort is silent.
  void HandleException(TObject* Sender);
  void HandleException(TObject* Sender, std::exception_ptr Error);
  // The platform's error box: the message, with a full stop added.
  void ShowException(const std::exception& E);
  TExceptionEvent OnException() const { return FOnException; }
  void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }

  // Sees every key press and release of the application before any window
  // does, as WM_KEYDOWN / WM_KEYUP with the virtual key in wParam; setting
  // Handled keeps the key from the window.
  TMessageEvent OnMessage() const { return FOnMessage; }
  void SetOnMessage(TMessageEvent Value);

  void ProcessMessages();
  // Waits for and handles events until the main form closes.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  // Called by the layer's event filter.
  bool FilterEvent(QObject* Receiver, QEvent* Event);

private:
  void InstallFilter();
  TCustomForm* FMainForm = nullptr;
  std::string FTitle;
  bool FTerminated = false;
  TMessageBoxHook FMessageBoxHook;
  TExceptionEvent FOnException;
  TMessageEvent FOnMessage;
  QObject* FFilter = nullptr;
  friend class TCustomForm;
};

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

class TScreen : public TComponent {
  OMB_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  // Installed font families, sorted.
  TStrings* Fonts();
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  int DataModuleCount() const { return static_cast<int>(FDataModules.size()); }
  // In the order the modules were made.
  TDataModule* DataModules(int Index) const;
  // The form whose window is active, or nil.
  TCustomForm* ActiveForm() const;
  TWinControl* ActiveControl() const;
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }
  // An application-wide cursor (crHourGlass while busy); crDefault restores.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

private:
  friend class TCustomForm;
  friend class TDataModule;
  std::vector<TCustomForm*> FForms;
  std::vector<TDataModule*> FDataModules;
  TStrings* FFonts = nullptr;
  TCursor FCursor = crDefault;
};

// Made by InitControlsLayer.
extern TApplication* Application;
extern TScreen* Screen;

// Starts the GUI half of the class library and the core below it (see
// InitClassesLayer): the named colours, character sets and cursors that
// streams and the inspector use, and the application, the screen and the
// mouse. Call it once a QApplication exists, before any form or data
// module is made.
void InitControlsLayer();
// Between tests: frees the forms and data modules left alive, clears the
// hooks of the application, the dialogs and ShellExecute and the
// application's events, and resets the cursor and the mouse; then the
// core's reset.
void ResetControlsLayer();
