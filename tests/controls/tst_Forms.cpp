// Forms, the application's message hook, message boxes, modal loops, the
// screen and data modules.
#include "support/GuiTest.h"

#include "classes/StringLists.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// Records the key code of each OnKeyDown it receives, so tests can see which keys got past hooks
// and previews.
class TKeyProbe : public TCustomControl {
  OMB_CLASS(TKeyProbe, TCustomControl)
public:
  explicit TKeyProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetOnKeyDown([this](TObject*, WORD& K, TShiftState) { Keys.push_back(K); });
  }
  std::vector<WORD> Keys;
};
OMB_IMPLEMENT_CLASS(TKeyProbe) {}

using Forms = GuiTest;

TEST_F(Forms, TheMessageHookSeesArrowKeysAndSwallowsThemWhileOtherKeysPass) {
  auto F = ShownForm();
  auto* P = new TKeyProbe(F.get());
  P->SetParent(F.get());
  P->SetBounds(0, 0, 50, 50);
  P->SetFocus();
  std::vector<std::pair<UINT, WPARAM>> Seen;
  HWND Target = 0;
  Application->SetOnMessage([&](TMsg& Msg, bool& Handled) {
    Seen.emplace_back(Msg.message, Msg.wParam);
    Target = Msg.hwnd;
    // Handled is true only for key downs from VK_LEFT to VK_DOWN, the four arrows. Those key downs
    // stop at the hook, while their key ups and every other key reach the control.
    Handled = Msg.message == WM_KEYDOWN && Msg.wParam >= VK_LEFT && Msg.wParam <= VK_DOWN;
  });
  QTest::keyClick(P->Widget(), Qt::Key_Left);
  QTest::keyClick(P->Widget(), Qt::Key_Down, Qt::ControlModifier);
  QTest::keyClick(P->Widget(), Qt::Key_Delete);
  // Ctrl+Down still delivers VK_CONTROL to the control, but the Down itself is swallowed.
  EXPECT_EQ(P->Keys, (std::vector<WORD>{VK_CONTROL, VK_DELETE})) << "the arrows never reach the control";
  std::vector<std::pair<UINT, WPARAM>> Expected{{WM_KEYDOWN, VK_LEFT},   {WM_KEYUP, VK_LEFT},  {WM_KEYDOWN, VK_CONTROL},
                                                {WM_KEYDOWN, VK_DOWN},   {WM_KEYUP, VK_DOWN},  {WM_KEYUP, VK_CONTROL},
                                                {WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}};
  // Presses and releases arrive in order, one message each. Ctrl is pressed before Down and
  // released after it.
  EXPECT_EQ(Seen, Expected) << "each key once, though Qt announces presses twice";
  // The message carries the handle of the focused control that received the key.
  EXPECT_EQ(Target, P->Handle());

  // With OnMessage cleared, arrow keys reach the control again.
  Application->SetOnMessage(nullptr);
  QTest::keyClick(P->Widget(), Qt::Key_Right);
  EXPECT_EQ(P->Keys.back(), VK_RIGHT);
}

TEST_F(Forms, AutoRepeatedKeysReachTheHookAsRepeatedKeyDowns) {
  auto F = ShownForm();
  auto* P = new TKeyProbe(F.get());
  P->SetParent(F.get());
  P->SetFocus();
  int Downs = 0;
  Application->SetOnMessage([&](TMsg& Msg, bool&) { Downs += Msg.message == WM_KEYDOWN && Msg.wParam == VK_UP; });
  // Three presses with no release between them, plus one press marked as auto-repeat, each produce
  // a key down. That gives 3 + 1 = 4, so repeats are not dropped as duplicates.
  for (int I = 0; I < 3; ++I) QTest::sendKeyEvent(QTest::Press, P->Widget(), Qt::Key_Up, QString(), {});
  QKeyEvent Repeat(QEvent::KeyPress, Qt::Key_Up, {}, QString(), true);
  QApplication::sendEvent(P->Widget(), &Repeat);
  QTest::sendKeyEvent(QTest::Release, P->Widget(), Qt::Key_Up, QString(), {});
  EXPECT_EQ(Downs, 4);
}

TEST_F(Forms, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
  auto F = ShownForm();
  // With KeyPreview on, the form's OnKeyDown runs before the focused control's.
  F->SetKeyPreview(true);
  auto* P = new TKeyProbe(F.get());
  P->SetParent(F.get());
  P->SetFocus();
  std::vector<WORD> FormKeys;
  F->SetOnKeyDown([&](TObject*, WORD& Key, TShiftState) {
    FormKeys.push_back(Key);
    // Setting Key to 0 swallows the key. Delete reaches only the form, while B reaches both.
    if (Key == VK_DELETE) Key = 0;
  });
  QTest::keyClick(P->Widget(), Qt::Key_Delete);
  QTest::keyClick(P->Widget(), Qt::Key_B);
  EXPECT_EQ(FormKeys, (std::vector<WORD>{VK_DELETE, 'B'}));
  EXPECT_EQ(P->Keys, std::vector<WORD>{'B'});
}

TEST_F(Forms, AHandlerThatClearsResizeKeepsTheFormFromShrinkingAndLetsItGrow) {
  auto F = ShownForm(300, 200);
  // The handler compares the requested size with the current one and refuses a shrink in either
  // dimension, so growing is never refused.
  F->SetOnCanResize([&](TObject*, int& W, int& H, bool& Resize) {
    if (W < F->Width() || H < F->Height()) Resize = false;
  });
  int W0 = F->Width(), H0 = F->Height();
  F->SetWidth(W0 - 50);
  // A width of 250 requested from 300 is refused, and the width stays 300.
  EXPECT_EQ(F->Width(), W0);
  F->SetBounds(F->Left(), F->Top(), W0 + 40, H0 + 10);
  EXPECT_EQ(F->Width(), W0 + 40);
  // Growing by 40 and 10 passes. A client width of 340 shows the client started at 300.
  EXPECT_EQ(F->ClientWidth(), 340);

  // The user makes the window smaller: it springs back.
  F->Widget()->resize(200, 100);
  // QTRY waits until the refused user resize has been undone. The height returns to 200 + 10.
  QTRY_COMPARE(F->Widget()->width(), 340);
  EXPECT_EQ(F->ClientHeight(), 210);

  // Maximising grows it; restoring would shrink it and is refused.
  F->SetWindowState(wsMaximized);
  QTRY_VERIFY(F->Widget()->isMaximized());
  QTRY_VERIFY(F->ClientWidth() > 340);
  EXPECT_EQ(F->WindowState(), wsMaximized);
  // Restoring from maximised would shrink the window, so CanResize refuses it. The short wait lets
  // any late state change appear before the checks.
  F->SetWindowState(wsNormal);
  QTest::qWait(20);
  QTRY_VERIFY(F->Widget()->isMaximized());
  EXPECT_EQ(F->WindowState(), wsMaximized);
}

// A form whose probe sets mrOk when clicked, acting as an OK button that ends a modal loop.
class TDialog : public TForm {
  OMB_CLASS(TDialog, TForm)
public:
  explicit TDialog(TComponent* AOwner) : TForm(AOwner) {
    Ok = new TKeyProbe(this);
    Ok->SetParent(this);
    Ok->SetBounds(10, 10, 60, 20);
    // Setting ModalResult is what ends ShowModal's loop and becomes its return value.
    Ok->SetOnClick([this](TObject*) { SetModalResult(mrOk); });
  }
  TKeyProbe* Ok;
};
OMB_IMPLEMENT_CLASS(TDialog) {}

TEST_F(Forms, ShowModalReturnsTheResultABUttonSetsAndDisablesOtherWindows) {
  auto Main = ShownForm();
  TObjectPtr<TDialog> D(new TDialog(nullptr));
  bool MainEnabledInside = true;
  // The zero-delay timer runs inside ShowModal's loop, where every other window must be disabled.
  QTimer::singleShot(0, [&] {
    MainEnabledInside = Main->Widget()->isEnabled();
    EXPECT_TRUE(D->Modal());
    QTest::mouseClick(D->Ok->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
  });
  EXPECT_EQ(D->ShowModal(), mrOk);
  EXPECT_FALSE(MainEnabledInside);
  // After the loop the main form is enabled again and the dialog is hidden.
  EXPECT_TRUE(Main->Widget()->isEnabled());
  EXPECT_FALSE(D->Visible());
  // ShowModal on a form that is already visible raises EInvalidOperation.
  EXPECT_THROW(Main->ShowModal(), EInvalidOperation) << "a visible window cannot be made modal";
}

TEST_F(Forms, AModalWindowOpenedBesideAStayOnTopWindowStaysAboveItAndTakesTheInput) {
  auto Main = ShownForm();
  TObjectPtr<TForm> Tool(new TForm(nullptr));
  Tool->SetFormStyle(fsStayOnTop);
  Tool->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Tool->Widget()));
  TObjectPtr<TDialog> D(new TDialog(nullptr));
  bool OnTopInside = false, ActiveInside = false;
  QTimer::singleShot(0, [&] {
    // While a visible stay-on-top window exists, the dialog carries the stay-on-top flag during
    // the loop. It is also active, and the 'A' keystroke reaching its probe shows it takes input.
    OnTopInside = D->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    ActiveInside = QTest::qWaitForWindowActive(D->Widget());
    D->Ok->SetFocus();
    QTest::keyClick(D->Ok->Widget(), Qt::Key_A);
    D->SetModalResult(mrOk);
  });
  EXPECT_EQ(D->ShowModal(), mrOk);
  EXPECT_TRUE(OnTopInside) << "else it opens behind the stay-on-top window";
  EXPECT_TRUE(ActiveInside);
  EXPECT_EQ(D->Ok->Keys, std::vector<WORD>{'A'});
  // The flag is removed again once ShowModal returns.
  EXPECT_FALSE(D->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "only for the loop";

  // Message boxes too.
  bool BoxOnTop = false;
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    // A message box opened while the stay-on-top window is visible is lifted the same way.
    BoxOnTop = Box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    QTest::keyClick(Box, Qt::Key_Return);
  });
  EXPECT_EQ(Application->MessageBox("Report grabado", "Información", MB_ICONINFORMATION), IDOK);
  EXPECT_TRUE(BoxOnTop);

  // Without a stay-on-top window nothing is lifted.
  Tool->Hide();
  bool Lifted = true;
  QTimer::singleShot(0, [&] {
    // With the tool window hidden, the flag stays clear during the loop.
    Lifted = D->Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    D->SetModalResult(mrOk);
  });
  D->ShowModal();
  EXPECT_FALSE(Lifted);
}

TEST_F(Forms, TheCloseBoxOfAModalFormGivesCancelAndOnCloseCanRefuse) {
  TObjectPtr<TDialog> D(new TDialog(nullptr));
  // Refusals starts at 1. The first close is refused (1 > 0, then 0), and the second is allowed (0
  // > 0 is false, then -1).
  int Refusals = 1;
  D->SetOnClose([&](TObject*, TCloseAction& A) {
    if (Refusals-- > 0) A = caNone;
  });
  QTimer::singleShot(0, [&] {
    D->Widget()->close();  // refused: the loop goes on
    // The second close is queued from inside the first, so it runs on a later pass of the same
    // modal loop.
    QTimer::singleShot(0, [&] { D->Widget()->close(); });
  });
  // Closing through the window, rather than through a button that sets a result, gives mrCancel.
  EXPECT_EQ(D->ShowModal(), mrCancel);
  EXPECT_EQ(Refusals, -1);
}

TEST_F(Forms, NestedModalFormsEndInTurn) {
  TObjectPtr<TDialog> Outer(new TDialog(nullptr));
  TObjectPtr<TDialog> Inner(new TDialog(nullptr));
  int InnerResult = 0;
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] { Inner->SetModalResult(mrYes); });
    // The inner ShowModal runs nested inside the outer loop's timer, and its own timer ends it
    // with mrYes. Only after it returns is the outer loop ended with mrNo.
    InnerResult = Inner->ShowModal();
    Outer->SetModalResult(mrNo);
  });
  EXPECT_EQ(Outer->ShowModal(), mrNo);
  EXPECT_EQ(InnerResult, mrYes);
}

// A global form reference that CreateForm fills in.
TDialog* GDialogRef = nullptr;

TEST_F(Forms, CreateFormSetsTheReferenceBeforeOnCreateRuns) {
  struct TCreated : TDialog {
    explicit TCreated(TComponent* O) : TDialog(O) {
      // This is checked in the constructor body, so CreateForm must write the reference before
      // construction finishes.
      ConstructedAtRef = GDialogRef == this;
      // OnCreate runs after the whole constructor, when Ok is set and the reference is already in
      // place.
      SetOnCreate([this](TObject*) { CreatedAtRef = GDialogRef == this && Ok != nullptr; });
    }
    bool ConstructedAtRef = false;
    bool CreatedAtRef = false;
  };
  Application->CreateForm<TCreated>(GDialogRef);
  ASSERT_NE(GDialogRef, nullptr);
  auto* C = static_cast<TCreated*>(GDialogRef);
  EXPECT_TRUE(C->ConstructedAtRef) << "the reference is set from the start of construction";
  EXPECT_TRUE(C->CreatedAtRef);
  EXPECT_EQ(GDialogRef->Owner(), Application);
  EXPECT_EQ(Application->MainForm(), GDialogRef);
  // FreeAndNil also sets GDialogRef back to null.
  FreeAndNil(GDialogRef);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(Forms, AFailingOnCreateIsShownAndTheFormStillExists) {
  std::vector<std::string> Shown;
  Application->SetMessageBoxHook([&](const std::string& T, const std::string&, int) {
    Shown.push_back(T);
    return IDOK;
  });
  struct TFailing : TForm {
    explicit TFailing(TComponent* O) : TForm(O) {
      // CreateForm catches an exception thrown from OnCreate and shows it with a full stop added.
      // The reference is still set, and the form must be freed by the test.
      SetOnCreate([](TObject*) { throw Exception("EditComponent nulo en ombfrmFontPropEditU"); });
    }
  };
  TFailing* F = nullptr;
  Application->CreateForm<TFailing>(F);
  ASSERT_NE(F, nullptr);
  EXPECT_EQ(Shown, std::vector<std::string>{"EditComponent nulo en ombfrmFontPropEditU."});
  F->Free();
}

TEST_F(Forms, MessageBoxIsAnsweredThroughTheHookWhichSeesWhatWasAsked) {
  std::string Text, Caption;
  int Flags = -1;
  Application->SetMessageBoxHook([&](const std::string& T, const std::string& C, int Fl) {
    Text = T;
    Caption = C;
    Flags = Fl;
    // Answers yes only for the exact flags of the first call, so the second call with plain
    // MB_YESNO gets IDNO.
    return Fl == (MB_YESNO | MB_ICONQUESTION) ? IDYES : IDNO;
  });
  EXPECT_EQ(Application->MessageBox("¿Borrar?", "Atención", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(Text, "¿Borrar?");
  EXPECT_EQ(Caption, "Atención");
  // 36 is MB_YESNO (4) combined with MB_ICONQUESTION (32).
  EXPECT_EQ(Flags, 36);
  EXPECT_EQ(Application->MessageBox("x", "y", MB_YESNO), IDNO);
}

TEST_F(Forms, WithoutAHookMessageBoxIsARealQtBoxWithThePlatformsButtons) {
  struct TCase {
    int Flags;
    QMessageBox::StandardButton Press;
    int Expected;
    QMessageBox::Icon Icon;
  };
  // Each case pairs flags with the Qt button to press, the result that press must give and the
  // icon the flags select. MB_ICONEXCLAMATION shows as QMessageBox::Warning.
  for (TCase C : {TCase{MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES, QMessageBox::Question},
                  {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO, QMessageBox::Question},
                  {MB_OK | MB_ICONINFORMATION, QMessageBox::Ok, IDOK, QMessageBox::Information},
                  {MB_OKCANCEL | MB_ICONEXCLAMATION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Warning}}) {
    QMessageBox::Icon Seen = QMessageBox::NoIcon;
    QString SeenText;
    QTimer::singleShot(0, [&] {
      auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(Box, nullptr);
      Seen = Box->icon();
      SeenText = Box->text();
      // Clicking the standard button is what closes the box and decides MessageBox's return value.
      QTest::mouseClick(Box->button(C.Press), Qt::LeftButton);
    });
    EXPECT_EQ(Application->MessageBox("Texto", "Titulo", C.Flags), C.Expected);
    EXPECT_EQ(Seen, C.Icon);
    EXPECT_EQ(SeenText, "Texto");
  }
}

TEST_F(Forms, ShowAndCloseRunTheirEventsInOrder) {
  TObjectPtr<TForm> F(new TForm(nullptr));
  std::vector<std::string> Log;
  F->SetOnShow([&](TObject*) { Log.push_back("show"); });
  F->SetOnHide([&](TObject*) { Log.push_back("hide"); });
  int Queries = 0;
  F->SetOnCloseQuery([&](TObject*, bool& Can) {
    Log.push_back("query");
    // The first query refuses (Queries is 1) and the second allows (Queries is 2), so the first
    // Close leaves the form open.
    Can = ++Queries > 1;
  });
  // A refused query never reaches OnClose. An allowed one offers caHide, logged as "close hide",
  // and OnHide follows.
  F->SetOnClose([&](TObject*, TCloseAction& A) { Log.push_back(A == caHide ? "close hide" : "close ?"); });
  F->Show();
  EXPECT_TRUE(F->Widget()->isVisible());
  F->Close();  // refused by OnCloseQuery
  EXPECT_TRUE(F->Visible());
  F->Close();
  EXPECT_FALSE(F->Visible());
  EXPECT_EQ(Log, (std::vector<std::string>{"show", "query", "query", "close hide", "hide"}));
}

TEST_F(Forms, CloseWithCaFreeReleasesTheFormLater) {
  auto* F = new TForm(nullptr);
  // Choosing caFree in OnClose schedules the form's release. The QPointer tracks whether its
  // widget still exists.
  F->SetOnClose([](TObject*, TCloseAction& A) { A = caFree; });
  F->Show();
  QPointer<QWidget> W = F->Widget();
  F->Close();
  EXPECT_FALSE(W.isNull()) << "not inside its own handler";
  // QTRY lets the event loop run until the deferred release has destroyed the widget.
  QTRY_VERIFY(W.isNull());
}

TEST_F(Forms, FormPropertiesReachTheWindow) {
  TObjectPtr<TForm> F(new TForm(nullptr));
  F->SetCaption("Ombrel v1.02");
  F->SetFormStyle(fsStayOnTop);
  // Leaving out biMinimize removes Qt's minimise button hint.
  F->SetBorderIcons({biSystemMenu, biMaximize});
  F->SetPosition(poDesktopCenter);
  F->SetClientWidth(639);
  F->SetClientHeight(429);
  EXPECT_EQ(F->Widget()->windowTitle(), "Ombrel v1.02");
  EXPECT_TRUE(F->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(F->Widget()->windowFlags() & Qt::WindowMinimizeButtonHint);
  // Before the form is shown, Width is the client width plus NonClientWidth. Once shown, the Qt
  // widget's size equals the client size of 639 by 429.
  EXPECT_EQ(F->Width(), 639 + F->NonClientWidth());
  F->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F->Widget()));
  EXPECT_EQ(F->Widget()->size(), QSize(639, 429));
  EXPECT_TRUE(F->Active());
  EXPECT_EQ(Screen->ActiveForm(), F.get());
  F->Hide();
}

TEST_F(Forms, TheScreenListsFontsFormsAndDataModules) {
  TStrings* Fonts = Screen->Fonts();
  // Either family is enough, since which one is installed depends on the system.
  bool Known = Fonts->IndexOf("DejaVu Sans") >= 0 || Fonts->IndexOf("Liberation Sans") >= 0;
  EXPECT_TRUE(Known) << "the font packages are installed";

  int Forms0 = Screen->FormCount();
  TObjectPtr<TForm> F(new TForm(nullptr));
  // A form registers with Screen when it is constructed and is appended at the end of the list.
  EXPECT_EQ(Screen->FormCount(), Forms0 + 1);
  EXPECT_EQ(Screen->Forms(Forms0), F.get());
  F->SetName("frmListed");
  // Lookup ignores case, so "FRMLISTED" finds "frmListed".
  EXPECT_EQ(FindGlobalComponent("FRMLISTED"), F.get());

  int Modules0 = Screen->DataModuleCount();
  {
    TObjectPtr<TDataModule> A(new TDataModule(nullptr));
    TObjectPtr<TDataModule> B(new TDataModule(nullptr));
    A->SetName("dmFirst");
    EXPECT_EQ(Screen->DataModuleCount(), Modules0 + 2);
    EXPECT_EQ(Screen->DataModules(Modules0), A.get());
    EXPECT_EQ(Screen->DataModules(Modules0 + 1), B.get());
    EXPECT_EQ(FindGlobalComponent("dmfirst"), A.get());
  }
  EXPECT_EQ(Screen->DataModuleCount(), Modules0);
  EXPECT_EQ(FindGlobalComponent("dmFirst"), nullptr);
  // Indexing past the end of the list raises EListError.
  EXPECT_THROW(Screen->DataModules(Modules0), EListError);
}

// A component with one published component reference, used to test references resolved later by
// name.
class TLinker : public TComponent {
  OMB_CLASS(TLinker, TComponent)
public:
  using TComponent::TComponent;
  TComponent* Link() const { return FLink; }
  void SetLink(TComponent* Value) { FLink.Set(Value); }

private:
  // The reference is given its owner and the property name "Link". These tie it to the pending
  // reference recorded for (L, "Link") and to the clearing seen when the target is freed.
  TComponentRef<TComponent> FLink{this, "Link"};
};
OMB_IMPLEMENT_CLASS(TLinker) { C.Prop("Link", &TLinker::Link, &TLinker::SetLink); }

TEST_F(Forms, NamingADataModuleResolvesReferencesLeftPendingOnIt) {
  TObjectPtr<TLinker> L(new TLinker(nullptr));
  // The text names a module and a component that do not exist yet, so the reference is only
  // recorded as pending.
  AddPendingReference(L.get(), "Link", "dmLate.tblCustomers");
  TDataModule* D = nullptr;
  struct TModule : TDataModule {
    explicit TModule(TComponent* O) : TDataModule(O) { (new TComponent(this))->SetName("tblCustomers"); }
  };
  Application->CreateForm<TModule>(D);
  EXPECT_EQ(L->Link(), nullptr);
  // Naming the module resolves "dmLate.tblCustomers" to the component it owns with that name.
  D->SetName("dmLate");
  ASSERT_NE(L->Link(), nullptr);
  EXPECT_EQ(L->Link()->Name(), "tblCustomers");
  D->Free();
  // Freeing the module clears the link instead of leaving it dangling.
  EXPECT_EQ(L->Link(), nullptr);
}

TEST_F(Forms, TheResetBetweenTestsFreesWhatATestLeftAndClearsItsHooks) {
  TApplication* Started = Application;
  // Calling InitControlsLayer again keeps the same Application object.
  InitControlsLayer();
  EXPECT_EQ(Application, Started) << "starting again changes nothing";

  // The form is deliberately left unowned and unfreed, so ResetControlsLayer must be the one to
  // free it.
  new TForm(nullptr);
  (new TDataModule(nullptr))->SetName("dmLeft");
  Application->SetOnMessage([](TMsg&, bool&) {});
  Application->SetOnException([](TObject*, Exception&) {});
  Screen->SetCursor(crHourGlass);
  TObjectPtr<TLinker> L(new TLinker(nullptr));
  AddPendingReference(L.get(), "Link", "dmGone.tblCustomers");
  ResetControlsLayer();
  EXPECT_EQ(Screen->FormCount(), 0);
  EXPECT_EQ(Screen->DataModuleCount(), 0);
  EXPECT_EQ(FindGlobalComponent("dmLeft"), nullptr);
  EXPECT_FALSE(Application->OnMessage());
  EXPECT_FALSE(Application->OnException());
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Once the pending reference has been dropped, PendingReference returns empty text.
  EXPECT_EQ(PendingReference(L.get(), "Link"), "");
}

TEST_F(Forms, DataModulesRunOnCreateAndOnDestroy) {
  std::vector<std::string> Log;
  struct TModule : TDataModule {
    using TDataModule::TDataModule;
  };
  TModule* D = nullptr;
  Application->CreateForm<TModule>(D);
  // An OnDestroy set after creation still runs when Free destroys the module.
  D->SetOnDestroy([&](TObject*) { Log.push_back("destroy"); });
  D->Free();
  EXPECT_EQ(Log, std::vector<std::string>{"destroy"});
}

}  // namespace
