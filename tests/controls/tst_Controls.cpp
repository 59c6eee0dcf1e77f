// Controls: parent and owner, geometry, alignment, mouse, focus, paint.
#include "GuiTest.h"

#include <QCursor>

namespace {

// Records what happens to it; paints a 4 x 4 red square when asked.
class TProbe : public TCustomControl {
  OMB_CLASS(TProbe, TCustomControl)
public:
  // Each handler logs the button ordinal (0 left, 1 right), client coordinates, and " left" when
  // the shift state holds ssLeft; moves are kept apart with their shift states.
  explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner) {
    SetOnMouseDown([this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
      Log.push_back(Format("down %d %d,%d%s", {int(B), X, Y, S.Contains(ssLeft) ? " left" : ""}));
    });
    SetOnMouseUp([this](TObject*, TMouseButton B, TShiftState, int X, int Y) {
      Log.push_back(Format("up %d %d,%d", {int(B), X, Y}));
    });
    SetOnClick([this](TObject*) { Log.push_back("click"); });
    SetOnDblClick([this](TObject*) { Log.push_back("dblclick"); });
    SetOnMouseMove([this](TObject*, TShiftState S, int X, int Y) {
      Moves.push_back({X, Y});
      MoveShifts.push_back(S);
    });
  }
  std::vector<std::string> Log;
  std::vector<TPoint> Moves;
  std::vector<TShiftState> MoveShifts;
  // Off by default, so probes in other tests paint nothing of their own.
  bool PaintSquare = false;

protected:
  void Paint() override {
    if (!PaintSquare) return;
    Canvas()->Brush()->SetColor(clRed);
    // FillRect excludes the right and bottom edges, so this covers x 2..5 and y 3..6, 4 x 4
    // pixels.
    Canvas()->FillRect(Rect(2, 3, 6, 7));
  }
};
OMB_IMPLEMENT_CLASS(TProbe) {}

using Controls = GuiTest;

// The probe is owned by the form, so it is freed with it.
TProbe* NewProbe(TForm* F, int L, int T, int W, int H) {
  auto* P = new TProbe(F);
  P->SetParent(F);
  P->SetBounds(L, T, W, H);
  return P;
}

TEST_F(Controls, AClickFiresMouseDownThenClickWithClientCoordinates) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 20, 30, 60, 40);
  QTest::mouseClick(P->Widget(), Qt::LeftButton, {}, QPoint(5, 6));
  // The click fires between mouse down and mouse up.
  EXPECT_EQ(P->Log, (std::vector<std::string>{"down 0 5,6 left", "click", "up 0 5,6"}));

  // Released outside the control: no click. Right button: no click.
  P->Log.clear();
  QTest::mousePress(P->Widget(), Qt::LeftButton, {}, QPoint(5, 6));
  // Released at x 100, outside the 60-wide control: mouse up still reports it, but no click
  // follows; a right click gives no click either.
  QTest::mouseRelease(P->Widget(), Qt::LeftButton, {}, QPoint(100, 6));
  QTest::mouseClick(P->Widget(), Qt::RightButton, {}, QPoint(1, 1));
  EXPECT_EQ(P->Log, (std::vector<std::string>{"down 0 5,6 left", "up 0 100,6", "down 1 1,1", "up 1 1,1"}));
}

TEST_F(Controls, MouseEventsOfAChildAreNotItsParentsToo) {
  auto F = ShownForm();
  TProbe* Outer = NewProbe(F.get(), 10, 10, 150, 120);
  auto* Inner = new TProbe(F.get());
  Inner->SetParent(Outer);
  Inner->SetBounds(20, 20, 60, 40);
  QTest::mouseClick(Inner->Widget(), Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mousePress(Inner->Widget(), Qt::LeftButton, {}, QPoint(5, 6));
  QTest::mouseMove(Inner->Widget(), QPoint(9, 9));
  QTest::mouseRelease(Inner->Widget(), Qt::LeftButton, {}, QPoint(9, 9));
  // Two full clicks inside the 60 x 40 child, the second ending at 9,9, log down, click and up
  // twice: six entries, with one move.
  EXPECT_EQ(Inner->Log.size(), 6u);
  EXPECT_EQ(Inner->Moves.size(), 1u);
  EXPECT_TRUE(Outer->Log.empty());
  EXPECT_TRUE(Outer->Moves.empty());
  // The parent's own area is still its own.
  QTest::mouseClick(Outer->Widget(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Outer->Log, (std::vector<std::string>{"down 0 100,100 left", "click", "up 0 100,100"}));
}

TEST_F(Controls, ADoubleClickFiresOnDblClickAndNoSecondClick) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 0, 0, 50, 50);
  // What a window system delivers: press, release, double-click, release.
  QTest::mouseClick(P->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseDClick(P->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(P->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  // The double-click press logs dblclick before its own down, and its release gives no second
  // click.
  EXPECT_EQ(P->Log, (std::vector<std::string>{"down 0 3,3 left", "click", "up 0 3,3", "dblclick", "down 0 3,3 left",
                                              "up 0 3,3"}));
}

TEST_F(Controls, MouseMoveReportsTheLeftButtonDuringADragAndCursorPosFollows) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 10, 10, 100, 80);
  QTest::mousePress(P->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
  for (QPoint Pt : {QPoint(9, 7), QPoint(21, 14), QPoint(40, 30)}) {
    QTest::mouseMove(P->Widget(), Pt);
    QPoint G = P->Widget()->mapToGlobal(Pt);
    // CursorPos is in screen coordinates, and ScreenToClient brings it back to the point passed to
    // mouseMove.
    EXPECT_EQ(Mouse->CursorPos(), (TPoint{G.x(), G.y()}));
    EXPECT_EQ(P->ScreenToClient(Mouse->CursorPos()), (TPoint{Pt.x(), Pt.y()}));
  }
  QTest::mouseRelease(P->Widget(), Qt::LeftButton, {}, QPoint(40, 30));
  ASSERT_EQ(P->Moves.size(), 3u);
  EXPECT_EQ(P->Moves[1], (TPoint{21, 14}));
  // Every move during the drag reports ssLeft as held.
  for (TShiftState S : P->MoveShifts) EXPECT_TRUE(S.Contains(ssLeft));
}

TEST_F(Controls, MouseMoveFiresWithoutAButtonToo) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 10, 10, 100, 80);
  QTest::mouseMove(P->Widget(), QPoint(12, 13));
  // QTRY_VERIFY keeps processing events until the move has been delivered.
  QTRY_VERIFY(!P->Moves.empty());
  EXPECT_EQ(P->Moves.back(), (TPoint{12, 13}));
  EXPECT_FALSE(P->MoveShifts.back().Contains(ssLeft));
}

TEST_F(Controls, FocusFollowsSetFocusAndClicksThatAskForIt) {
  auto F = ShownForm();
  TProbe* A = NewProbe(F.get(), 0, 0, 40, 40);
  TProbe* B = NewProbe(F.get(), 50, 0, 40, 40);
  // A designable control takes the focus in its own click handler.
  B->SetOnClick([B](TObject*) { B->SetFocus(); });
  A->SetFocus();
  EXPECT_TRUE(A->Focused());
  EXPECT_FALSE(B->Focused());
  QTest::mouseClick(B->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_TRUE(B->Focused());
  EXPECT_FALSE(A->Focused());
  EXPECT_EQ(F->ActiveControl(), B);
}

TEST_F(Controls, HiddenOrDisabledControlsCannotTakeTheFocus) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 0, 0, 40, 40);
  EXPECT_TRUE(P->CanFocus());
  P->SetEnabled(false);
  EXPECT_FALSE(P->CanFocus());
  // Focusing a control that cannot take focus throws EInvalidOperation.
  EXPECT_THROW(P->SetFocus(), EInvalidOperation);
  P->SetEnabled(true);
  P->Hide();
  EXPECT_FALSE(P->CanFocus());
  P->Show();
  F->Hide();
  // CanFocus is false when the control is disabled or hidden, when its form is hidden, and for a
  // control with no parent that was never shown.
  EXPECT_FALSE(P->CanFocus()) << "on a hidden window";
  TObjectPtr<TProbe> Orphan(new TProbe(nullptr));
  EXPECT_FALSE(Orphan->CanFocus()) << "never shown";
}

TEST_F(Controls, PaintDrawsOnTheControlAndFillRectExcludesRightAndBottom) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 10, 10, 20, 20);
  P->SetColor(clWhite);
  P->PaintSquare = true;
  P->Repaint();
  QImage Img = P->Widget()->grab().toImage();
  EXPECT_EQ(CountPixels(Img, Qt::red), 16) << "a 4 x 4 FillRect covers exactly 16 pixels";
  // (2,3) and (5,6) are the square's corners; (6,6) and (5,7) lie just past its right and bottom
  // edges.
  EXPECT_EQ(Img.pixelColor(2, 3), QColor(Qt::red));
  EXPECT_EQ(Img.pixelColor(5, 6), QColor(Qt::red));
  EXPECT_EQ(Img.pixelColor(6, 6), QColor(Qt::white));
  EXPECT_EQ(Img.pixelColor(5, 7), QColor(Qt::white));
}

TEST_F(Controls, AnExceptionInPaintIsShownAfterwardsAndPaintingGoesOn) {
  struct TBad : TCustomControl {
    using TCustomControl::TCustomControl;
    int Paints = 0;
    void Paint() override {
      // Only the first paint throws, so the second Repaint shows that painting goes on.
      if (++Paints == 1) throw Exception("cannot paint");
    }
  };
  std::vector<std::string> Shown;
  // The hook takes the place of the message box and answers IDOK, so nothing waits for a user; it
  // records the text passed first.
  Application->SetMessageBoxHook([&](const std::string& T, const std::string&, int) {
    Shown.push_back(T);
    return IDOK;
  });
  auto F = ShownForm();
  auto* B = new TBad(F.get());
  B->SetParent(F.get());
  B->SetBounds(0, 0, 10, 10);
  B->Repaint();
  QTRY_COMPARE(Shown.size(), size_t(1));
  // The exception's message is shown with a full stop appended.
  EXPECT_EQ(Shown[0], "cannot paint.");
  B->Repaint();
  EXPECT_GE(B->Paints, 2);
}

// Owner and parent are separate: Child is owned by Owner but shown on Panel.
TEST_F(Controls, OwnerAndParentAreApartAndEachFreesWhatItShould) {
  TObjectPtr<TComponent> Owner(new TComponent(nullptr));
  auto F = ShownForm();
  auto* Panel = new TProbe(F.get());
  Panel->SetParent(F.get());
  auto* Child = new TProbe(Owner.get());  // owned elsewhere, shown on the panel
  Child->SetParent(Panel);
  // QPointer turns null when its widget is deleted, so the check does not touch freed memory.
  QPointer<QWidget> ChildWidget = Child->Widget();
  EXPECT_EQ(Child->Owner(), Owner.get());
  EXPECT_EQ(Child->Parent(), Panel);
  EXPECT_EQ(Panel->ControlCount(), 1);
  EXPECT_EQ(Owner->ComponentCount(), 1);

  // Freeing the parent frees its children, whoever owns them.
  Panel->Free();
  // Freeing Panel freed Child too, so Owner's count drops from 1 to 0.
  EXPECT_EQ(Owner->ComponentCount(), 0);
  EXPECT_TRUE(ChildWidget.isNull());

  // Freeing the owner frees the control and takes it off its parent.
  auto* Other = new TProbe(Owner.get());
  Other->SetParent(F.get());
  int Before = F->ControlCount();
  Owner.reset();
  // Freeing the owner frees Other and takes it off the form's control list.
  EXPECT_EQ(F->ControlCount(), Before - 1);
}

// The widgets are nested three deep under the form, and freeing the form must destroy all four.
TEST_F(Controls, FreeingAFormWithNestedControlsDeletesEveryWidgetOnce) {
  auto* F = new TForm(nullptr);
  auto* A = new TProbe(F);
  A->SetParent(F);
  auto* B = new TProbe(F);
  B->SetParent(A);
  auto* C = new TProbe(F);
  C->SetParent(B);
  std::vector<QPointer<QWidget>> Widgets{F->Widget(), A->Widget(), B->Widget(), C->Widget()};
  F->Free();
  for (auto& W : Widgets) EXPECT_TRUE(W.isNull());
}

TEST_F(Controls, ParentCannotBeTheControlOrOneOfItsChildren) {
  TObjectPtr<TProbe> A(new TProbe(nullptr));
  auto* B = new TProbe(A.get());
  B->SetParent(A.get());
  // A control as its own parent, or one of its children as parent, would close a cycle, so both
  // throw EInvalidOperation.
  EXPECT_THROW(A->SetParent(A.get()), EInvalidOperation);
  EXPECT_THROW(A->SetParent(B), EInvalidOperation);
}

TEST_F(Controls, AlignedChildrenShareTheClientArea) {
  auto F = ShownForm(200, 150);
  TProbe* Top = NewProbe(F.get(), 5, 5, 30, 20);
  Top->SetAlign(alTop);
  TProbe* Bottom = NewProbe(F.get(), 5, 5, 30, 10);
  Bottom->SetAlign(alBottom);
  TProbe* Client = NewProbe(F.get(), 5, 5, 30, 30);
  Client->SetAlign(alClient);
  // Top takes its 20 height at the top across the full width, Bottom its 10 at 140..150, and
  // Client the rest, 20..140, whatever bounds they were given before.
  EXPECT_EQ(Top->BoundsRect(), Rect(0, 0, 200, 20));
  EXPECT_EQ(Bottom->BoundsRect(), Rect(0, 140, 200, 150));
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 20, 200, 140));

  F->SetClientWidth(300);
  F->SetClientHeight(250);
  // At 300 x 250 Client runs to 250 - 10 = 240, and once Top is hidden it starts at 0.
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 20, 300, 240));
  Top->Hide();
  EXPECT_EQ(Client->BoundsRect(), Rect(0, 0, 300, 240));
}

TEST_F(Controls, AnchorsKeepDistancesWhenTheParentGrows) {
  auto F = ShownForm(200, 100);
  TProbe* Right = NewProbe(F.get(), 150, 10, 20, 20);
  Right->SetAnchors({akRight, akTop});
  TProbe* Stretch = NewProbe(F.get(), 10, 40, 100, 20);
  Stretch->SetAnchors({akLeft, akTop, akRight});
  TProbe* Free = NewProbe(F.get(), 90, 70, 20, 20);
  Free->SetAnchors({});
  // The form grows by 60: Right keeps its distance to the right edge, 150 + 60 = 210, and Stretch
  // widens from 100 to 160.
  F->SetClientWidth(260);
  EXPECT_EQ(Right->Left(), 210);
  EXPECT_EQ(Stretch->Width(), 160);
  // Free's centre keeps its proportion: 100 of 200 becomes 130 of 260, minus half its 20 width
  // gives 120.
  EXPECT_EQ(Free->Left(), 120) << "without anchors a control keeps its relative place";
}

TEST_F(Controls, ScreenAndClientCoordinatesConvertBothWays) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 17, 23, 40, 40);
  QPoint G = P->Widget()->mapToGlobal(QPoint(0, 0));
  // ClientOrigin is the screen position of the control's client point 0,0.
  EXPECT_EQ(P->ClientOrigin(), (TPoint{G.x(), G.y()}));
  EXPECT_EQ(P->ScreenToClient({G.x() + 5, G.y() + 6}), (TPoint{5, 6}));
  EXPECT_EQ(P->ClientToScreen({5, 6}), (TPoint{G.x() + 5, G.y() + 6}));
  // FindVCLWindow returns the innermost control under a screen point: the probe inside it, the
  // form elsewhere.
  EXPECT_EQ(FindVCLWindow(P->ClientToScreen({5, 6})), P);
  EXPECT_EQ(FindVCLWindow(F->ClientToScreen({1, 1})), F.get());
}

TEST_F(Controls, CursorsUseThePlatformsNumbersAndMapToQtShapes) {
  struct TCase {
    TCursor Cursor;
    const char* Name;
    Qt::CursorShape Shape;
  };
  // Each cursor must map to its Qt shape and to the identifier streaming writes.
  for (TCase C : {TCase{crHSplit, "crHSplit", Qt::SplitHCursor},
                  {crVSplit, "crVSplit", Qt::SplitVCursor},
                  {crHandPoint, "crHandPoint", Qt::PointingHandCursor},
                  {crIBeam, "crIBeam", Qt::IBeamCursor}}) {
    TObjectPtr<TProbe> P(new TProbe(nullptr));
    P->SetCursor(C.Cursor);
    EXPECT_EQ(P->Widget()->cursor().shape(), C.Shape) << C.Name;
    std::string Ident;
    ASSERT_TRUE(CursorToIdent(C.Cursor, Ident));
    EXPECT_EQ(Ident, C.Name);
  }
  // These pin the platform's cursor numbers, which streamed values depend on.
  EXPECT_EQ(int(crDefault), 0);
  EXPECT_EQ(int(crHSplit), -14);
  EXPECT_EQ(int(crVSplit), -15);
  EXPECT_EQ(int(crHandPoint), -21);
  EXPECT_NE(FindIntToIdent(TypeInfo<TCursor>()), nullptr) << "streaming writes cursors by name";
}

TEST_F(Controls, ATransientCursorShowsOverTheControlWithoutChangingItsCursor) {
  TObjectPtr<TProbe> P(new TProbe(nullptr));
  P->SetCursor(crHandPoint);
  P->SetTransientCursor(crVSplit);
  // A transient cursor changes only what is shown; Cursor() keeps the control's own value.
  EXPECT_EQ(P->Cursor(), crHandPoint);
  EXPECT_EQ(P->ShownCursor(), crVSplit);
  EXPECT_EQ(P->Widget()->cursor().shape(), Qt::SplitVCursor);
  // Cursor changes while the transient one shows take effect when it goes.
  P->SetCursor(crIBeam);
  // SetCursor while a transient cursor shows is held back until crDefault clears the transient
  // one.
  EXPECT_EQ(P->Widget()->cursor().shape(), Qt::SplitVCursor);
  P->SetTransientCursor(crDefault);
  EXPECT_EQ(P->ShownCursor(), crIBeam);
  EXPECT_EQ(P->Widget()->cursor().shape(), Qt::IBeamCursor);
  P->SetCursor(crDefault);
  // crDefault as the control's own cursor shows the Qt arrow.
  EXPECT_EQ(P->Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Controls, ControlStyleIsASetWithThePlatformsOrdinals) {
  TObjectPtr<TProbe> P(new TProbe(nullptr));
  P->SetControlStyle(P->ControlStyle() + TControlStyle{csFramed});
  // csFramed is ordinal 4, so adding it sets bit 1 << 4.
  EXPECT_NE(P->ControlStyle().Bits() & (1u << 4), 0u);
  P->SetControlStyle(P->ControlStyle() - TControlStyle{csFramed});
  EXPECT_FALSE(P->ControlStyle().Contains(csFramed));
}

TEST_F(Controls, TControlPublishesOnlyItsGeometryAndDeclaresTheRest) {
  TPropList L;
  GetPropInfos(TControl::StaticClass()->ClassInfo(), L);
  std::vector<std::string> Names;
  for (PPropInfo P : L) Names.push_back(P->Name);
  // Name and Tag come from the ancestors; TControl itself publishes only its four geometry
  // properties.
  EXPECT_EQ(Names, (std::vector<std::string>{"Name", "Tag", "Left", "Top", "Width", "Height"}));
  EXPECT_FALSE(IsPublishedProp(TControl::StaticClass(), "Color"));
}

TEST_F(Controls, ParentColorAndParentFontFollowTheParentUntilSet) {
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 0, 0, 10, 10);
  F->SetColor(clYellow);
  // Until set, the child's colour and font follow the parent's.
  EXPECT_EQ(P->Color(), clYellow);
  EXPECT_TRUE(P->ParentColor());
  F->Font()->SetHeight(-20);
  EXPECT_EQ(P->Font()->Height(), -20);
  EXPECT_TRUE(P->ParentFont());
  P->Font()->SetStyle({fsBold});
  // Changing the child's font style clears ParentFont, so the parent's later height of -9 no
  // longer reaches it.
  EXPECT_FALSE(P->ParentFont());
  F->Font()->SetHeight(-9);
  EXPECT_EQ(P->Font()->Height(), -20);
  P->SetColor(clAqua);
  // Setting the child's colour clears ParentColor the same way.
  EXPECT_FALSE(P->ParentColor());
}

TEST_F(Controls, AnExceptionInAClickHandlerIsShownAndTheApplicationGoesOn) {
  std::vector<std::string> Shown;
  Application->SetMessageBoxHook([&](const std::string& T, const std::string&, int) {
    Shown.push_back(T);
    return IDOK;
  });
  auto F = ShownForm();
  TProbe* P = NewProbe(F.get(), 0, 0, 40, 40);
  int Clicks = 0;
  P->SetOnClick([&](TObject*) {
    if (++Clicks == 1) throw EConvertError("'x' is not a valid integer value");
  });
  QTest::mouseClick(P->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  // The exception is caught and its message shown with a full stop appended; the second click
  // reaches the handler again.
  EXPECT_EQ(Shown, std::vector<std::string>{"'x' is not a valid integer value."});
  QTest::mouseClick(P->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(Clicks, 2);
}

TEST_F(Controls, KeysGoToTheFocusedControlOnly) {
  auto F = ShownForm();
  TProbe* Outer = NewProbe(F.get(), 0, 0, 100, 100);
  auto* Inner = new TProbe(F.get());
  Inner->SetParent(Outer);
  Inner->SetBounds(10, 10, 30, 30);
  std::vector<std::string> Keys;
  Outer->SetOnKeyDown([&](TObject*, WORD& K, TShiftState) { Keys.push_back(Format("outer %d", {int(K)})); });
  Inner->SetOnKeyDown([&](TObject*, WORD& K, TShiftState) { Keys.push_back(Format("inner %d", {int(K)})); });
  Inner->SetOnKeyPress([&](TObject*, char& C) { Keys.push_back(std::string("press ") + C); });
  Inner->SetFocus();
  QTest::keyClick(Inner->Widget(), Qt::Key_A);
  QTest::keyClick(Inner->Widget(), Qt::Key_F5);
  // A gets key down 65 and then a press of 'a'; F5 gets key down 116 but no press, as it gives no
  // character; Outer sees no keys.
  EXPECT_EQ(Keys, (std::vector<std::string>{"inner 65", "press a", "inner 116"}));
}

}  // namespace
