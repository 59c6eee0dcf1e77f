// Labels, edits, memos, combo boxes, check boxes and group boxes driven
// as a user drives them.
#include "support/GuiTest.h"

#include "controls/StdCtrls.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

using StdCtrls = GuiTest;

TEST_F(StdCtrls, TypingIntoAnEditChangesItsTextAndFiresOnChange) {
  auto F = ShownForm();
  auto* E = Put<TEdit>(F.get(), 10, 10, 120, 21);
  int Changes = 0;
  E->SetOnChange([&](TObject*) { ++Changes; });
  E->SetFocus();
  // Each keystroke changes the text once, so typing two characters fires OnChange twice.
  QTest::keyClicks(E->Widget(), "12");
  EXPECT_EQ(E->Text(), "12");
  EXPECT_EQ(Changes, 2);
  E->SetText("abc");
  EXPECT_EQ(E->LineEdit()->text(), "abc");
  // Setting the text from code writes through to the line edit and fires OnChange a third time.
  EXPECT_EQ(Changes, 3) << "set by code fires too, as on the platform";
}

TEST_F(StdCtrls, OnKeyPressSeesEnterAndConsumesItByZeroingTheKey) {
  auto F = ShownForm();
  auto* E = Put<TEdit>(F.get(), 10, 10, 120, 21);
  int Accepted = 0;
  // Enter arrives as character 13, and setting Key to 0 swallows it; any other character the
  // handler puts into Key is typed in place of the one pressed.
  E->SetOnKeyPress([&](TObject*, char& Key) {
    if (Key == 13) {
      Key = 0;
      ++Accepted;
    }
    if (Key == 'x') Key = 'y';
  });
  E->SetFocus();
  QTest::keyClick(E->Widget(), Qt::Key_Return);
  // The handler turns the typed "axb" into "ayb" and lets Enter through nowhere, so nothing but
  // those three characters reaches the text.
  QTest::keyClicks(E->Widget(), "axb");
  EXPECT_EQ(Accepted, 1);
  EXPECT_EQ(E->Text(), "ayb") << "a replaced character is typed instead";
}

TEST_F(StdCtrls, AReadOnlyEditWithoutTabStopTakesNoTypingAndIsSkippedByTab) {
  auto F = ShownForm();
  auto* First = Put<TEdit>(F.get(), 10, 10, 120, 21);
  auto* Old = Put<TEdit>(F.get(), 10, 40, 120, 21);
  auto* Next = Put<TEdit>(F.get(), 10, 70, 120, 21);
  Old->SetReadOnly(true);
  // With TabStop off, Tab from First passes over Old and lands on Next.
  Old->SetTabStop(false);
  Old->SetText("5");
  First->SetFocus();
  QTest::keyClick(First->Widget(), Qt::Key_Tab);
  EXPECT_TRUE(Next->Focused());
  // Code can still give Old the focus, but ReadOnly keeps the typed "9" out, so its text stays
  // "5".
  Old->SetFocus();
  QTest::keyClicks(Old->Widget(), "9");
  EXPECT_EQ(Old->Text(), "5");
  // ReadOnly must be published so that a form stream can set it.
  EXPECT_TRUE(IsPublishedProp(Old, "ReadOnly"));
}

TEST_F(StdCtrls, MemoLinesEditTheControlsOwnText) {
  auto F = ShownForm();
  auto* M = Put<TMemo>(F.get(), 0, 0, 150, 80);
  EXPECT_EQ(M->Lines()->Count(), 0);
  M->Lines()->Add("uno");
  M->Lines()->Add("dos");
  // The widget joins lines with a bare line feed, while Text below joins them with CR LF.
  EXPECT_EQ(M->TextEdit()->toPlainText(), "uno\ndos");
  M->Lines()->Insert(1, "medio");
  // Insert at 1 gives uno, medio, dos, and deleting index 0 leaves medio, dos.
  M->Lines()->Delete(0);
  EXPECT_EQ(M->Text(), "medio\r\ndos");
  M->SetFocus();
  M->TextEdit()->moveCursor(QTextCursor::End);
  // Return at the very end opens a third line, and the typed word fills it.
  QTest::keyClick(M->Widget(), Qt::Key_Return);
  QTest::keyClicks(M->Widget(), "tres");
  ASSERT_EQ(M->Lines()->Count(), 3);
  EXPECT_EQ(M->Lines()->Strings(2), "tres");
  M->Lines()->SetText("a\r\nb\r\n");
  EXPECT_EQ(M->Lines()->Count(), 2) << "a final line break adds no line";
  // Only two lines exist, so index 5 raises rather than returning an empty string.
  EXPECT_THROW(M->Lines()->Strings(5), EStringListError);
  M->SetScrollBars(ssVertical);
  // ssVertical maps to an always-on vertical bar, not to one that shows on demand.
  EXPECT_EQ(M->TextEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  M->SetWordWrap(false);
  EXPECT_EQ(M->TextEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(StdCtrls, AComboBoxFiresOnChangeForTheUsersChoiceOnly) {
  auto F = ShownForm();
  auto* C = Put<TComboBox>(F.get(), 10, 10, 140, 21);
  // In a drop-down list the user can only choose; a new list has no item current, hence -1.
  C->SetStyle(csDropDownList);
  for (const char* S : {"False", "True"}) C->Items()->Add(S);
  EXPECT_EQ(C->ItemIndex(), -1);
  int Changes = 0;
  C->SetOnChange([&](TObject*) { ++Changes; });
  C->SetItemIndex(0);
  // Choosing by code does not fire OnChange; only the user's choices do.
  EXPECT_EQ(Changes, 0) << "code choosing an item is not the user";
  C->SetFocus();
  // Down in a closed list moves from item 0 to item 1 and fires OnChange once.
  QTest::keyClick(C->Widget(), Qt::Key_Down);
  EXPECT_EQ(C->ItemIndex(), 1);
  EXPECT_EQ(C->Text(), "True");
  EXPECT_EQ(Changes, 1);

  // Choosing in the open list with the mouse.
  C->SetDroppedDown(true);
  QAbstractItemView* V = C->Combo()->view();
  // The pop-up opens asynchronously, so the test waits until its view is visible.
  QTRY_VERIFY(V->isVisible());
  QRect R = V->visualRect(V->model()->index(0, 0));
  // Clicks the middle of item 0's row in the open list; the choice lands on a later event, hence
  // the waiting compare.
  QTest::mouseClick(V->viewport(), Qt::LeftButton, {}, R.center());
  QTRY_COMPARE(C->ItemIndex(), 0);
  EXPECT_EQ(Changes, 2);
  C->SetText("True");
  // Setting the text of a list finds the matching item and makes it current.
  EXPECT_EQ(C->ItemIndex(), 1) << "a list's text selects its item";
}

TEST_F(StdCtrls, AnEditableComboBoxReportsTyping) {
  auto F = ShownForm();
  auto* C = Put<TComboBox>(F.get(), 10, 10, 140, 21);
  C->Items()->Add("clRed");
  int Changes = 0;
  C->SetOnChange([&](TObject*) { ++Changes; });
  C->SetFocus();
  // A combo box with no style set is editable; "$00E3D3CA" is nine characters, so OnChange fires
  // nine times.
  QTest::keyClicks(C->Combo()->lineEdit(), "$00E3D3CA");
  EXPECT_EQ(C->Text(), "$00E3D3CA");
  EXPECT_EQ(Changes, 9);
}

TEST_F(StdCtrls, AnOwnerDrawnComboBoxPaintsItsItemsThroughOnDrawItem) {
  auto F = ShownForm();
  auto* C = Put<TComboBox>(F.get(), 10, 10, 160, 24);
  C->SetStyle(csOwnerDrawFixed);
  C->SetItemHeight(13);
  C->Items()->Add("KorQRLabel1");
  std::vector<std::pair<int, TOwnerDrawState>> Calls;
  TRect Drawn;
  // Records every call and paints the given rectangle red through the combo box's canvas.
  C->SetOnDrawItem([&](TWinControl* Control, int Index, TRect R, TOwnerDrawState State) {
    EXPECT_EQ(Control, C);
    Calls.emplace_back(Index, State);
    Drawn = R;
    TCanvas* Cv = C->Canvas();
    Cv->Brush()->SetColor(clRed);
    Cv->FillRect(R);
  });
  C->SetItemIndex(0);
  C->Repaint();
  ASSERT_FALSE(Calls.empty());
  EXPECT_EQ(Calls.back().first, 0);
  // The closed box draws its current item as the edit part, flagged odComboBoxEdit.
  EXPECT_TRUE(Calls.back().second.Contains(odComboBoxEdit));
  QImage Img = C->Widget()->grab().toImage();
  // The red pixel count must equal the area of the rectangle last handed to OnDrawItem, so the
  // fill covers exactly that rectangle.
  EXPECT_EQ(CountPixels(Img, Qt::red), Drawn.Width() * Drawn.Height());
  EXPECT_GT(Drawn.Width() * Drawn.Height(), 0);

  // The open list draws each item the same way.
  Calls.clear();
  // Opening the list redraws its items through the same handler, this time without odComboBoxEdit
  // and at ItemHeight 13.
  C->SetDroppedDown(true);
  QTRY_VERIFY(!Calls.empty());
  EXPECT_FALSE(Calls.back().second.Contains(odComboBoxEdit));
  EXPECT_EQ(Drawn.Height(), 13) << "items are ItemHeight high";
  C->SetDroppedDown(false);
}

TEST_F(StdCtrls, DeletingTheCurrentItemOfAComboBoxLeavesNoItemCurrent) {
  auto F = ShownForm();
  // The same deletions are checked on three styles, because each style keeps its current item
  // differently.
  for (TComboBoxStyle Style : {csDropDownList, csOwnerDrawFixed, csDropDown}) {
    auto* C = Put<TComboBox>(F.get(), 10, 10, 140, 21);
    C->SetStyle(Style);
    for (const char* S : {"QuickReport", "KorQRBand1", "KorQRLabel1", "KorQRLabel2"}) C->Items()->Add(S);
    int Changes = 0;
    C->SetOnChange([&](TObject*) { ++Changes; });
    C->SetItemIndex(2);
    // Deleting the current item, index 2, leaves nothing current and three items.
    C->Items()->Delete(2);
    EXPECT_EQ(C->ItemIndex(), -1) << "style " << int(Style);
    EXPECT_EQ(C->Items()->Count(), 3);
    // The items are now QuickReport, KorQRBand1 and KorQRLabel2; deleting index 0 shifts the
    // current KorQRLabel2 from 2 down to 1.
    C->SetItemIndex(2);
    C->Items()->Delete(0);
    EXPECT_EQ(C->ItemIndex(), 1) << "an item before the current one: the current item stays current";
    EXPECT_EQ(C->Items()->Strings(C->ItemIndex()), "KorQRLabel2");
    // With two items left, the last one is index 1, the current one, so after the delete nothing
    // is current.
    C->Items()->Delete(C->Items()->Count() - 1);
    EXPECT_EQ(C->ItemIndex(), -1) << "the last item, current";
    EXPECT_EQ(Changes, 0) << "deleting is not the user's choice";
    // Frees the box so that the next style starts with a fresh one at the same place.
    C->Free();
  }
}

// A dialog with OK and Cancel buttons and an edit, as hosts build them.
struct TButtonDialog {
  // The form has no owner; the TObjectPtr frees it, together with the controls it owns, when the
  // dialog goes.
  TObjectPtr<TForm> Form{new TForm(nullptr)};
  TEdit* Edit;
  TButton* Ok;
  TButton* No;
  std::vector<std::string> Clicks;
  TButtonDialog() {
    Form->SetClientWidth(240);
    Form->SetClientHeight(80);
    Edit = Put<TEdit>(Form.get(), 8, 8, 120, 21);
    Ok = Put<TButton>(Form.get(), 8, 40, 75, 25);
    No = Put<TButton>(Form.get(), 90, 40, 75, 25);
    Ok->SetCaption("Aceptar");
    // A button's ModalResult is what closes the modal form and what ShowModal returns.
    Ok->SetModalResult(mrOk);
    No->SetCaption("Cancelar");
    No->SetModalResult(mrCancel);
    // Clicks records which buttons ran OnClick and in what order, for comparing against each case.
    Ok->SetOnClick([this](TObject*) { Clicks.push_back("Aceptar"); });
    No->SetOnClick([this](TObject*) { Clicks.push_back("Cancelar"); });
  }
  // Shows the dialog modally, types Key into what has the focus once it is
  // up, and returns the modal result (mrNone when the key closed nothing).
  TModalResult Press(Qt::Key Key, TWinControl* FocusOn) {
    TModalResult Seen = -1;
    // ShowModal blocks, so the key is sent from a zero timer that runs inside the modal loop once
    // the window is active.
    QTimer::singleShot(0, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowActive(Form->Widget()));
      FocusOn->SetFocus();
      EXPECT_TRUE(FocusOn->Focused());
      QTest::keyClick(FocusOn->Widget(), Key);
      Seen = Form->ModalResult();
      // A key that closed nothing leaves the form open, so mrAbort ends the modal loop; Seen still
      // holds mrNone for the return.
      if (Seen == mrNone) Form->SetModalResult(mrAbort);
    });
    TModalResult R = Form->ShowModal();
    // Returns mrNone when the key closed nothing, so an mrAbort set by the timer never reaches the
    // caller.
    return Seen == mrNone ? mrNone : R;
  }
};

TEST_F(StdCtrls, AButtonsModalResultClosesItsModalForm) {
  TButtonDialog D;
  // The click happens inside the modal loop that ShowModal starts, and OK's mrOk both ends that
  // loop and becomes its result.
  QTimer::singleShot(0, [&] { QTest::mouseClick(D.Ok->Widget(), Qt::LeftButton); });
  EXPECT_EQ(D.Form->ShowModal(), mrOk);
  EXPECT_EQ(D.Clicks, std::vector<std::string>{"Aceptar"});
  // These three properties must be published so that form streams can set them.
  EXPECT_TRUE(IsPublishedProp(D.Ok, "ModalResult"));
  EXPECT_TRUE(IsPublishedProp(D.Ok, "Default"));
  EXPECT_TRUE(IsPublishedProp(D.Ok, "Cancel"));
}

TEST_F(StdCtrls, EnterPressesTheDefaultOrFocusedButtonAndEscapeTheCancelButton) {
  struct TCase {
    const char* Name;
    bool Default, Cancel;
    Qt::Key Key;
    int FocusOn;  // 0 the edit, 1 OK, 2 Cancel
    TModalResult Expected;
    std::vector<std::string> Clicks;
  };
  using V = std::vector<std::string>;
  for (const TCase& C : {
           TCase{"Enter in the edit presses the default button", true, true, Qt::Key_Return, 0, mrOk, V{"Aceptar"}},
           TCase{"the keypad's Enter too", true, true, Qt::Key_Enter, 0, mrOk, V{"Aceptar"}},
           TCase{"Escape presses the cancel button", true, true, Qt::Key_Escape, 0, mrCancel, V{"Cancelar"}},
           TCase{"Enter on a focused button presses it", true, true, Qt::Key_Return, 2, mrCancel, V{"Cancelar"}},
           TCase{"without a default button Enter does nothing", false, true, Qt::Key_Return, 0, mrNone, V{}},
           TCase{"without a cancel button Escape does nothing", true, false, Qt::Key_Escape, 0, mrNone, V{}},
       }) {
    TButtonDialog D;
    D.Ok->SetDefault(C.Default);
    D.No->SetCancel(C.Cancel);
    // Maps FocusOn to the edit, the OK button or the Cancel button.
    TWinControl* Focus = C.FocusOn == 0 ? static_cast<TWinControl*>(D.Edit) : C.FocusOn == 1 ? D.Ok : D.No;
    EXPECT_EQ(D.Press(C.Key, Focus), C.Expected) << C.Name;
    EXPECT_EQ(D.Clicks, C.Clicks) << C.Name;
  }

  // A key the focused control takes is its own: OnKeyPress consumes Enter.
  TButtonDialog D;
  // Even with a default button present, an Enter the edit's OnKeyPress zeroes never reaches it, so
  // nothing closes.
  D.Ok->SetDefault(true);
  D.Edit->SetOnKeyPress([](TObject*, char& Key) {
    if (Key == 13) Key = 0;
  });
  EXPECT_EQ(D.Press(Qt::Key_Return, D.Edit), mrNone);
  // A disabled default button is not pressed.
  TButtonDialog E;
  E.Ok->SetDefault(true);
  // Disabling the default button stops Enter from pressing it, so the form stays open.
  E.Ok->SetEnabled(false);
  EXPECT_EQ(E.Press(Qt::Key_Return, E.Edit), mrNone);
}

TEST_F(StdCtrls, ACheckBoxTogglesOnClickAndReportsIt) {
  auto F = ShownForm();
  auto* B = Put<TCheckBox>(F.get(), 10, 10, 100, 17);
  B->SetCaption("Negrita");
  int Clicks = 0;
  B->SetOnClick([&](TObject*) { ++Clicks; });
  // A click inside the check box checks it and fires OnClick once.
  QTest::mouseClick(B->Widget(), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_TRUE(B->Checked());
  EXPECT_EQ(Clicks, 1);
  // Setting Checked from true to false fires OnClick, while setting the same value again fires
  // nothing.
  B->SetChecked(false);
  EXPECT_EQ(Clicks, 2) << "setting Checked clicks, as on the platform";
  B->SetChecked(false);
  EXPECT_EQ(Clicks, 2);
}

TEST_F(StdCtrls, ALabelSizesItselfToItsCaptionAndClicks) {
  auto F = ShownForm();
  // Starts at 1×1; AutoSize grows the label to fit its caption.
  auto* L = Put<TLabel>(F.get(), 10, 10, 1, 1);
  L->SetCaption("http://www.example.com");
  EXPECT_GT(L->Width(), 60);
  EXPECT_GT(L->Height(), 8);
  int W = L->Width();
  L->Font()->SetStyle({fsBold, fsUnderline});
  // A bold, underlined font of height -20 widens the label beyond its width W with the default
  // font.
  L->Font()->SetHeight(-20);
  EXPECT_GT(L->Width(), W);
  int Clicks = 0;
  L->SetOnClick([&](TObject*) { ++Clicks; });
  QTest::mouseClick(L->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(Clicks, 1);
  // With AutoSize off, a shorter caption keeps the earlier width.
  L->SetAutoSize(false);
  L->SetCaption("x");
  EXPECT_GT(L->Width(), 60);
}

TEST_F(StdCtrls, AGroupBoxHoldsControls) {
  auto F = ShownForm();
  auto* G = Put<TGroupBox>(F.get(), 10, 10, 170, 53);
  G->SetCaption("Estilo");
  // The form owns the check box but the group box is its parent, and the widget follows the
  // parent, not the owner.
  auto* B = new TCheckBox(F.get());
  B->SetParent(G);
  B->SetBounds(8, 15, 80, 17);
  EXPECT_EQ(B->Widget()->parentWidget(), G->Widget());
  EXPECT_TRUE(B->Showing());
}

}  // namespace
