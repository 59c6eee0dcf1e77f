// The design vocabulary and the behaviour the nine designable bands and
// printables share: the grid, the marks and their zones, a selecting click,
// drags on the grid, the cursors over the marks, the component-selected
// message and its guard, and the class registration.
#include "DesignFixture.h"

#include "classes/ObjectText.h"

#include <QCursor>

#include <map>

namespace {

using ombTypes = DesignTest;

// ---------------------------------------------------------------------------
// The grid, the marks and their zones
// ---------------------------------------------------------------------------

TEST(ombTypesPlain, SnapToGridRoundsToTheNearestMultipleOfFourTiesToTheEvenQuotient) {
  // Each case is a value and its expected snap: halves go to the even quotient, so 6 (quotient
  // 1.5) gives 8, 10 (2.5) gives 8, 14 (3.5) gives 16 and 2 (0.5) gives 0.
  struct TCase {
    int Value, Snapped;
  };
  // Negatives mirror the positives (-6 to -8, -10 to -8); the extremes do not overflow: INT_MAX
  // snaps down to 2147483644, INT_MIN is already a multiple of four, and INT_MIN + 3 (quotient
  // about -536870911.25) gives -2147483644.
  for (TCase C : {TCase{0, 0},
                  {1, 0},
                  {2, 0},
                  {3, 4},
                  {4, 4},
                  {6, 8},
                  {9, 8},
                  {10, 8},
                  {11, 12},
                  {14, 16},
                  {18, 16},
                  {-1, 0},
                  {-2, 0},
                  {-3, -4},
                  {-6, -8},
                  {-10, -8},
                  {-14, -16},
                  {INT_MAX, 2147483644},
                  {INT_MIN, INT_MIN},
                  {INT_MIN + 3, -2147483644}})
    EXPECT_EQ(SnapToGrid(C.Value), C.Snapped) << C.Value;
}

TEST(ombTypesPlain, ClickStatusHasThePlatformsOrderAndNames) {
  // The enum must fit in a byte and keep the names and ordinals below, which RTTI lookup checks
  // one by one.
  EXPECT_EQ(sizeof(TClickStatus), 1u);
  const char* Names[] = {"clsMove", "clsResizeUp", "clsResizeDown", "clsResizeLeft", "clsResizeRight"};
  for (int I = 0; I < 5; ++I) EXPECT_EQ(GetEnumName(TypeInfo<TClickStatus>(), I), Names[I]);
  EXPECT_EQ(WM_COMPONENT_SELECTED, 46055u);
  // Top and bottom zones share one cursor value, left and right another, and a move zone gives the
  // default 0.
  EXPECT_EQ(int(ZoneCursor(clsResizeUp)), -15);
  EXPECT_EQ(int(ZoneCursor(clsResizeDown)), -15);
  EXPECT_EQ(int(ZoneCursor(clsResizeLeft)), -14);
  EXPECT_EQ(int(ZoneCursor(clsResizeRight)), -14);
  EXPECT_EQ(int(ZoneCursor(clsMove)), 0);
}

TEST(ombTypesPlain, MarksSitAtTheMiddleOfEachSideAndTheirZonesIncludeBothBounds) {
  // Marks are 4 by 4 and centred on each side: for 60 by 28 the side marks span rows 28/2 - 2 = 12
  // to 16, and the top and bottom ones span columns 60/2 - 2 = 28 to 32.
  TMarkRects M = MarkRects(60, 28);
  EXPECT_EQ(M[0], Rect(0, 12, 4, 16));
  EXPECT_EQ(M[1], Rect(56, 12, 60, 16));
  EXPECT_EQ(M[2], Rect(28, 0, 32, 4));
  EXPECT_EQ(M[3], Rect(28, 24, 32, 28));
  struct TCase {
    TPoint P;
    TClickStatus Zone;
  };
  // Points on either bound of a mark are inside it: (4, 16) is the left mark's far corner, while
  // (5, 16) and (4, 17) are one pixel out and mean a move; points outside the control also mean a
  // move.
  for (TCase C : {TCase{{0, 12}, clsResizeLeft},
                  {{4, 16}, clsResizeLeft},
                  {{5, 16}, clsMove},
                  {{4, 17}, clsMove},
                  {{56, 12}, clsResizeRight},
                  {{60, 16}, clsResizeRight},
                  {{28, 0}, clsResizeUp},
                  {{32, 4}, clsResizeUp},
                  {{32, 28}, clsResizeDown},
                  {{30, 14}, clsMove},
                  {{-1, 14}, clsMove},
                  {{33, 0}, clsMove}})
    EXPECT_EQ(HitTestMarks(M, C.P), C.Zone) << C.P.X << "," << C.P.Y;

  // Where marks overlap, the first in the order left, right, top, bottom wins.
  EXPECT_EQ(HitTestMarks(MarkRects(6, 6), {3, 3}), clsResizeLeft);
  // Halves truncate: with a height of 5 the side marks span rows 0 to 3.
  EXPECT_EQ(MarkRects(20, 5)[0], Rect(0, 0, 4, 4));
  // Never painted: every mark is the empty rectangle at the origin.
  TMarkRects Empty{};
  // The empty rectangle at the origin still holds (0, 0) because zones include their bounds, so
  // left wins; (1, 0) lies past it.
  EXPECT_EQ(HitTestMarks(Empty, {0, 0}), clsResizeLeft);
  EXPECT_EQ(HitTestMarks(Empty, {1, 0}), clsMove);
}

TEST(ombTypesPlain, DragBoundsKeepTheFixedEdgeAndAtLeastOnePixel) {
  // B spans x 42 to 102 and y 10 to 38; in each case the pointer goes past the opposite edge.
  TRect B = Bounds(42, 10, 60, 28);
  struct TCase {
    TClickStatus Zone;
    TPoint Pointer;
    TRect Expected;
  };
  // A right drag to x 10, left of 42, keeps the left edge and holds the width at 1; a left drag to
  // x 300 keeps the right edge 102, so left becomes 101; an up drag to y 300 keeps bottom 38, so
  // top is 37.
  for (TCase C : {TCase{clsResizeRight, {10, 0}, Bounds(42, 10, 1, 28)},
                  {clsResizeLeft, {300, 0}, Bounds(101, 10, 1, 28)},
                  {clsResizeDown, {0, -40}, Bounds(42, 10, 60, 1)},
                  {clsResizeUp, {0, 300}, Bounds(42, 37, 60, 1)}})
    for (TGridSnap S : {TGridSnap::Pointer, TGridSnap::Result})
      EXPECT_EQ(DragBounds(C.Zone, B, C.Pointer, {2, 2}, S), C.Expected) << int(C.Zone);
}

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

TEST_F(ombTypes, AClickTellsTheInspectorThenTakesTheFocusAndRepaintsTheWholeReport) {
  // The title's label is clicked; the detail band and its field sit in another band, so only a
  // repaint of the whole report reaches them.
  auto* Title = NewBand("Titulo", 60, rbTitle);
  auto* Detail = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Title, "Etiqueta", 8, 8, 80, 20);
  auto* Far = Put<TKorQRDBText>(Detail, "Campo", 8, 8, 80, 20);
  ShowForm();
  std::vector<bool> FocusedAtMessage;
  // Records whether the label was already focused when the inspector got the message.
  Inspector.OnMessage = [&](TMessage&) { FocusedAtMessage.push_back(Label->Focused()); };
  int UserClicks = 0;
  // The user's handler runs only after the focus has moved.
  Label->SetUserOnClick([&](TObject* Sender) {
    EXPECT_EQ(Sender, Label);
    EXPECT_TRUE(Label->Focused());
    ++UserClicks;
  });

  // Count the paints of the other band and its field, which the focus
  // change alone would not repaint.
  QApplication::processEvents();
  // Paints per widget are counted from here on; the paints still pending from showing the form
  // were flushed just above.
  std::map<QObject*, int> Paints;
  struct TPaintCounter : QObject {
    std::map<QObject*, int>* Paints;
    // Counts paint events and returns false, so each paint still reaches its widget.
    bool eventFilter(QObject* O, QEvent* E) override {
      if (E->type() == QEvent::Paint) ++(*Paints)[O];
      return false;
    }
  } Counter;
  Counter.Paints = &Paints;
  // Only the other band and its field are watched; the label's own repaint would prove nothing.
  for (TControl* C : {static_cast<TControl*>(Detail), static_cast<TControl*>(Far)})
    C->Widget()->installEventFilter(&Counter);

  Click(Label, {10, 10});
  ASSERT_EQ(Inspector.Received.size(), 1u);
  EXPECT_EQ(Inspector.Received[0].Msg, WM_COMPONENT_SELECTED);
  EXPECT_EQ(Inspector.Received[0].WParam, reinterpret_cast<WPARAM>(static_cast<TObject*>(Label)));
  EXPECT_EQ(Inspector.Received[0].LParam, 0);
  // The message goes out before the label takes the focus.
  EXPECT_EQ(FocusedAtMessage, std::vector<bool>{false});
  EXPECT_TRUE(Label->Focused());
  EXPECT_EQ(UserClicks, 1);
  // Repaints arrive through the event loop, so the check waits for both.
  EXPECT_TRUE(WaitFor([&] { return Paints[Detail->Widget()] > 0 && Paints[Far->Widget()] > 0; }));
}

// B is 61 by 29, an odd size, so its bottom mark also shows the halves being truncated.
TEST_F(ombTypes, OnlyTheFocusedControlPaintsFourRedMarks) {
  auto* Band = NewBand("Detalle", 120);
  auto* A = Put<TKorQRLabel>(Band, "A", 42, 10, 60, 28);
  auto* B = Put<TKorQRShape>(Band, "B", 150, 10, 61, 29);
  ShowForm();
  // Nothing is selected after showing, so there is no red at all.
  EXPECT_EQ(Count(Grab(A), Whole(Grab(A)), IsRed), 0);

  // (20, 8) is clear of every mark of a 60 by 28 control, so the click only selects.
  Click(A, {20, 8});
  QImage Img = Grab(A);
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 4 * 16);
  for (int I = 1; I <= 4; ++I) {
    // Marks are numbered 1 to 4 in the order of MarkRects: left, right, top, bottom.
    EXPECT_EQ(A->Marks(I), MarkRects(60, 28)[I - 1]);
    EXPECT_EQ(Count(Img, A->Marks(I), IsRed), 16) << "mark " << I;
  }
  EXPECT_EQ(Count(Grab(B), Whole(Grab(B)), IsRed), 0);

  // The marks follow the focus; the old selection keeps its mark zones.
  Click(B, {20, 8});
  QApplication::processEvents();
  // Only the focused control paints marks, so A's red goes with its repaint.
  EXPECT_EQ(Count(Grab(A), Whole(Grab(A)), IsRed), 0);
  EXPECT_EQ(A->Marks(2), Rect(56, 12, 60, 16));
  Img = Grab(B);
  EXPECT_EQ(Count(Img, Whole(Img), IsRed), 4 * 16);
  // For 61 by 29 the bottom mark starts at x 61/2 - 2 = 28 and y 29 - 4 = 25.
  EXPECT_EQ(B->Marks(4), Rect(28, 25, 32, 29));
}

TEST_F(ombTypes, WithoutAnInspectorAClickStillSelects) {
  auto* Band = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  // A zero handle: no message is sent.
  Label->SetInspectorHandle(0);
  ShowForm();
  Click(Label, {5, 5});
  EXPECT_TRUE(Inspector.Received.empty());
  EXPECT_TRUE(Label->Focused());
}

TEST_F(ombTypes, AControlThatCannotTakeTheFocusOnlyRunsTheUsersOnClick) {
  auto* Band = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  int UserClicks = 0;
  Label->SetUserOnClick([&](TObject*) { ++UserClicks; });
  // The form is not shown: nothing can take the focus.
  Label->Click();
  EXPECT_TRUE(Inspector.Received.empty());
  EXPECT_FALSE(Label->Focused());
  EXPECT_EQ(UserClicks, 1);
}

TEST_F(ombTypes, AControlFreedByTheInspectorDoesNothingMore) {
  auto* Band = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  int UserClicks = 0;
  Label->SetUserOnClick([&](TObject*) { ++UserClicks; });
  ShowForm();
  // The inspector frees whatever the message names, before the control's own work goes on.
  Inspector.OnMessage = [&](TMessage& M) {
    if (TComponent* C = SelectedComponent(M, Report.get())) C->Free();
  };
  // After the free the click must stop: the user's handler does not run.
  Label->Click();
  EXPECT_EQ(Report->FindComponent("Etiqueta"), nullptr);
  EXPECT_EQ(UserClicks, 0);
}

TEST_F(ombTypes, TheSelectedMessageNamesOnlyTheReportOrAComponentItOwns) {
  auto* Band = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  TObjectPtr<TKorQuickRep> Other(new TKorQuickRep(nullptr));
  auto* Foreign = new TKorQRLabel(Other.get());
  TObjectPtr<TStringList> NotAComponent(new TStringList);
  // Builds a component-selected message naming P and asks whether it names something of this
  // report.
  auto Named = [&](const void* P) {
    return SelectedComponent({WM_COMPONENT_SELECTED, reinterpret_cast<WPARAM>(P), 0, 0}, Report.get());
  };
  EXPECT_EQ(Named(static_cast<TObject*>(Report.get())), Report.get());
  EXPECT_EQ(Named(static_cast<TObject*>(Label)), Label);
  EXPECT_EQ(Named(static_cast<TObject*>(Band)), Band);
  // A label owned by another report, that report itself, and an object that is no component are
  // all rejected.
  EXPECT_EQ(Named(static_cast<TObject*>(Foreign)), nullptr);
  EXPECT_EQ(Named(static_cast<TObject*>(Other.get())), nullptr);
  EXPECT_EQ(Named(static_cast<TObject*>(NotAComponent.get())), nullptr);
  // Neither a bare number nor null passes.
  EXPECT_EQ(Named(reinterpret_cast<void*>(46055)), nullptr);
  EXPECT_EQ(Named(nullptr), nullptr);
  // The address is kept before the free so it can be asked about afterwards; by then it names
  // nothing.
  TObject* Gone = Label;
  Label->Free();
  EXPECT_EQ(Named(Gone), nullptr);
  // Without a report nothing is named, not even an owned band.
  EXPECT_EQ(SelectedComponent({WM_COMPONENT_SELECTED, reinterpret_cast<WPARAM>(Band), 0, 0}, nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Drags
// ---------------------------------------------------------------------------

// One printable of every designable class, at (42, 10) and 60 by 28 on a
// band, selected (so that its marks are where they are painted), pressed
// at a client point and dragged to a point of the band.
class PrintableDrag : public DesignTest, public ::testing::WithParamInterface<int> {
protected:
  // The parameter picks the class, in the order of ClassOf's names; 5 and anything above make a
  // shape.
  TQRPrintable* Make(TWinControl* Band) {
    switch (GetParam()) {
      case 0: return Put<TKorQRLabel>(Band, "P", 42, 10, 60, 28);
      case 1: return Put<TKorQRDBText>(Band, "P", 42, 10, 60, 28);
      case 2: return Put<TKorQRDBRichText>(Band, "P", 42, 10, 60, 28);
      case 3: return Put<TKorQRDBImage>(Band, "P", 42, 10, 60, 28);
      case 4: return Put<TKorQRExpr>(Band, "P", 42, 10, 60, 28);
      default: return Put<TKorQRShape>(Band, "P", 42, 10, 60, 28);
    }
  }
  // Only the label snaps its result; the others snap the pointer.
  bool IsLabel() const { return GetParam() == 0; }
};

TEST_P(PrintableDrag, MovesAndResizesOnTheGrid) {
  auto* Band = NewBand("Detalle", 200);
  TQRPrintable* P = Make(Band);
  ShowForm();
  // (20, 8) selects without touching a mark.
  Click(P, {20, 8});
  ASSERT_TRUE(P->Focused());
  Grab(P);  // paints the marks where the hit test looks for them
  // Labels land on the grid; the others move with the pointer on the grid
  // and keep the offset they were grabbed at.
  struct TCase {
    const char* Zone;
    TPoint Press, Pointer;
    TRect Other, Label;
  };
  // Move: the pointer (77, 26) snaps to (76, 24), and less the grab point (21, 9) it gives (55,
  // 15); the label instead takes 77 - 21 = 56 and 26 - 9 = 17 and snaps them to (56, 16). Up: y 3
  // snaps to 4, less 1 gives top 3 and height 38 - 3 = 35; the label's 3 - 1 = 2 snaps to 0.
  for (TCase C : {TCase{"move", {21, 9}, {77, 26}, Bounds(55, 15, 60, 28), Bounds(56, 16, 60, 28)},
                  {"right", {58, 14}, {123, 70}, Bounds(42, 10, 82, 28), Bounds(42, 10, 80, 28)},
                  {"left", {2, 14}, {31, 70}, Bounds(30, 10, 72, 28), Bounds(28, 10, 74, 28)},
                  {"down", {30, 27}, {90, 61}, Bounds(42, 10, 60, 50), Bounds(42, 10, 60, 52)},
                  {"up", {30, 1}, {90, 3}, Bounds(42, 3, 60, 35), Bounds(42, 0, 60, 38)},
                  {"right past left", {58, 14}, {20, 14}, Bounds(42, 10, 1, 28), Bounds(42, 10, 1, 28)},
                  {"left past right", {2, 14}, {190, 14}, Bounds(101, 10, 1, 28), Bounds(101, 10, 1, 28)},
                  {"down past top", {30, 27}, {90, 0}, Bounds(42, 10, 60, 1), Bounds(42, 10, 60, 1)},
                  {"up past bottom", {30, 1}, {90, 150}, Bounds(42, 37, 60, 1), Bounds(42, 37, 60, 1)}}) {
    // Each case starts from the same bounds; the repaint puts the mark zones back at 60 by 28
    // before the press.
    P->SetBounds(42, 10, 60, 28);
    Grab(P);
    // Right: x 123 snaps to 124 for a width of 124 - 42 = 82, while the label's width 123 - 42 =
    // 81 snaps to 80. Left keeps the grab offset: 31 snaps to 32, and less 2 that is 30.
    Press(P, C.Press);
    DragTo(P, C.Pointer);
    DragTo(P, C.Pointer);  // the same point again changes nothing
    // The release point is ignored; the bounds stay where the last drag left them.
    Release(P, {0, 0});
    EXPECT_EQ(P->BoundsRect(), IsLabel() ? C.Label : C.Other) << C.Zone;
    // No size below a pixel reaches the millimetres either.
    EXPECT_GT(P->Size()->Values(TQRPrintableSize::vWidth), 0) << C.Zone;
    EXPECT_GT(P->Size()->Values(TQRPrintableSize::vHeight), 0) << C.Zone;
  }
}

// Names each instantiation after the class its parameter builds.
std::string ClassOf(const ::testing::TestParamInfo<int>& Info) {
  const char* Names[] = {"Label", "DBText", "DBRichText", "DBImage", "Expr", "Shape"};
  return Names[Info.param];
}
INSTANTIATE_TEST_SUITE_P(EveryPrintable, PrintableDrag, ::testing::Range(0, 6), ClassOf);

// A left press and release on the right mark sets the zone; a right press elsewhere must leave
// both the zone and the point alone.
TEST_F(ombTypes, ARightPressKeepsTheZoneAndPointOfTheLastLeftPress) {
  auto* Band = NewBand("Detalle", 200);
  auto* P = Put<TKorQRDBText>(Band, "P", 42, 10, 60, 28);
  ShowForm();
  Click(P, {20, 8});
  Grab(P);
  Press(P, {58, 14});
  Release(P, {58, 14});
  EXPECT_EQ(P->ClickStatus(), clsResizeRight);
  // (20, 20) is in no mark, so a left press here would have set a move.
  Press(P, {20, 20}, Qt::RightButton);
  Release(P, {20, 20}, Qt::RightButton);
  EXPECT_EQ(P->ClickStatus(), clsResizeRight);
  EXPECT_EQ(P->MouseDownX(), 58);
  EXPECT_EQ(P->MouseDownY(), 14);
}

// B takes the selection and A repaints without marks; A's zones stay where its last selected paint
// put them.
TEST_F(ombTypes, MarkZonesStayWhereTheyWereLastPaintedAfterTheSelectionMoves) {
  auto* Band = NewBand("Detalle", 200);
  auto* A = Put<TKorQRExpr>(Band, "A", 42, 10, 60, 28);
  auto* B = Put<TKorQRExpr>(Band, "B", 150, 10, 60, 28);
  ShowForm();
  Click(A, {20, 8});
  Grab(A);
  Click(B, {20, 8});
  Grab(A);
  ASSERT_FALSE(A->Focused());
  // Unselected, its old right mark still resizes it.
  Press(A, {58, 14});
  // 123 snaps to 124, so the width becomes 124 - 42 = 82.
  DragTo(A, {123, 14});
  Release(A, {0, 0});
  EXPECT_EQ(A->Width(), 82);
}

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------

TEST_F(ombTypes, HoveringAMarkShowsASplitCursorAndStoresNothing) {
  auto* Band = NewBand("Detalle", 200);
  auto* P = Put<TKorQRShape>(Band, "P", 42, 10, 60, 28);
  ShowForm();
  Click(P, {20, 8});
  Grab(P);
  // (58, 13) is inside the right mark (x 56 to 60, y 12 to 16); (20, 20) is inside none.
  struct TCase {
    TPoint At;
    TCursor Shown;
    Qt::CursorShape Shape;
  };
  for (TCase C : {TCase{{30, 2}, crVSplit, Qt::SplitVCursor},
                  {{30, 26}, crVSplit, Qt::SplitVCursor},
                  {{2, 14}, crHSplit, Qt::SplitHCursor},
                  {{58, 13}, crHSplit, Qt::SplitHCursor},
                  {{20, 20}, crDefault, Qt::ArrowCursor}}) {
    Hover(P, C.At);
    // The cursor shown on the widget changes, but the Cursor property stays at its default.
    EXPECT_EQ(P->ShownCursor(), C.Shown) << C.At.X << "," << C.At.Y;
    EXPECT_EQ(P->Widget()->cursor().shape(), C.Shape);
    EXPECT_EQ(P->Cursor(), crDefault);
  }
  Hover(P, {2, 14});
  // Nothing of the hover is streamed: the report's text has no Cursor entry.
  EXPECT_EQ(ComponentToText(Report.get()).find("Cursor"), std::string::npos);
}

TEST_F(ombTypes, TheUsersMouseMoveRunsAfterTheDesignWork) {
  auto* Band = NewBand("Detalle", 200);
  auto* P = Put<TKorQRDBText>(Band, "P", 42, 10, 60, 28);
  ShowForm();
  std::vector<std::string> Log;
  // Each entry logs the client point, whether the left button is held, and the control's Left at
  // that moment.
  P->SetUserOnMouseMove([&](TObject* S, TShiftState Shift, int X, int Y) {
    EXPECT_EQ(S, P);
    Log.push_back(Format("%d,%d%s left %d", {X, Y, Shift.Contains(ssLeft) ? "" : " no", P->Left()}));
  });
  Hover(P, {20, 8});
  Press(P, {20, 8});
  DragTo(P, {66, 18});
  Release(P, {0, 0});
  ASSERT_GE(Log.size(), 2u);
  // The hover comes first, with no button held and the control not yet moved.
  EXPECT_EQ(Log.front(), "20,8 no left 42");
  // The last move arrives with the control already at 44 (66 snaps to 64, less the grab x 20), so
  // the design work ran first.
  EXPECT_EQ(Log.back(), "24,8 left 44");
}

// ---------------------------------------------------------------------------
// Published properties and registration
// ---------------------------------------------------------------------------

TClass NineClasses[] = {TKorQRBand::StaticClass(),    TKorQRSubDetail::StaticClass(), TKorQRChildBand::StaticClass(),
                        TKorQRLabel::StaticClass(),   TKorQRDBText::StaticClass(),    TKorQRDBRichText::StaticClass(),
                        TKorQRDBImage::StaticClass(), TKorQRExpr::StaticClass(),      TKorQRShape::StaticClass()};

TEST(ombTypesPlain, TheNineClassesAreRegisteredAndTheRootAndPlainRichTextAreNot) {
  RegisterReportClasses();
  RegisterDesignableClasses();
  // Registering a second time must not fail or change the lookup.
  RegisterDesignableClasses();  // twice is harmless
  // Each of the nine classes is found by its own class name.
  for (TClass C : NineClasses) EXPECT_EQ(GetClass(C->ClassName()), C) << C->ClassName();
  // Lookup ignores case.
  EXPECT_EQ(GetClass("tkorqrlabel"), TKorQRLabel::StaticClass());
  EXPECT_EQ(GetClass("TKorQuickRep"), nullptr);
  EXPECT_EQ(GetClass("TKorQRRichText"), nullptr);
}

TEST(ombTypesPlain, EachClassPublishesTheUsersHandlersAndAnAlwaysStoredInspectorHandle) {
  // Each class publishes the three user handlers as methods and InspectorHandle as an integer with
  // no default.
  for (TClass C : NineClasses) {
    for (const char* Name : {"OnClick", "OnMouseMove", "OnMouseDown"})
      EXPECT_EQ(PropType(C, Name), tkMethod) << C->ClassName() << "." << Name;
    PPropInfo H = GetPropInfo(C, "InspectorHandle");
    ASSERT_NE(H, nullptr) << C->ClassName();
    EXPECT_EQ(H->PropType()->Kind, tkInteger);
    EXPECT_EQ(H->Default, NoDefault);
  }
  // A report with one label on it is streamed and read back.
  TObjectPtr<TKorQuickRep> R(new TKorQuickRep(nullptr));
  R->SetName("Informe");
  auto* L = new TKorQRLabel(R.get());
  L->SetName("Etiqueta");
  L->SetParent(R.get());
  // The label's handle is set; the report's stays 0.
  L->SetInspectorHandle(65540);
  std::string Text = ComponentToText(R.get());
  EXPECT_NE(Text.find("object Etiqueta: TKorQRLabel"), std::string::npos) << Text;
  // The report's zero handle is written too, since with no default no value is left out.
  EXPECT_NE(Text.find("InspectorHandle = 0"), std::string::npos) << Text;
  // Read back by class name; the stored handle numbers stay as they were.
  RegisterDesignableClasses();
  TObjectPtr<TKorQuickRep> Back(new TKorQuickRep(nullptr));
  // Classes are found by the names in the text, which is why they are registered just above.
  TextToComponent(Text, Back.get());
  auto* Read = dynamic_cast<TKorQRLabel*>(Back->FindComponent("Etiqueta"));
  ASSERT_NE(Read, nullptr);
  // The handle is read back as stored, not reset.
  EXPECT_EQ(Read->InspectorHandle(), 65540);
  EXPECT_EQ(Read->Parent(), Back.get());
}

TEST(ombTypesPlain, WithoutAReportRepaintingDoesNothing) {
  // A label with no owner has no report.
  TObjectPtr<TKorQRLabel> L(new TKorQRLabel(nullptr));
  EXPECT_EQ(L->ParentReport(), nullptr);
  // Both calls must return quietly when there is no report.
  L->ReportRefresh();
  InvalidateOwnedControls(nullptr);
}

TEST(ombTypesPlain, TheUsersHandlersAreSetByNameAndLeaveTheInternalOnesInPlace) {
  TObjectPtr<TKorQRLabel> L(new TKorQRLabel(nullptr));
  // Seen as a plain control, it exposes the internal click handler.
  TControl* AsControl = L.get();
  TMethod Internal = AsControl->OnClick().Method();
  int Calls = 0;
  TNotifyEvent User([&](TObject*) { ++Calls; });
  // Setting OnClick by name stores the user's handler and leaves the internal one untouched.
  SetMethodProp(L.get(), "OnClick", User.Method());
  EXPECT_TRUE(bool(L->UserOnClick()));
  EXPECT_EQ(GetMethodProp(L.get(), "OnClick"), User.Method());
  EXPECT_EQ(AsControl->OnClick().Method(), Internal);
  // The internal mouse-down and mouse-move handlers are in place; the user's mouse-down slot stays
  // empty until it is set.
  EXPECT_TRUE(bool(AsControl->OnMouseDown()));
  EXPECT_TRUE(bool(AsControl->OnMouseMove()));
  EXPECT_FALSE(bool(L->UserOnMouseDown()));
  // Unselectable (never shown), the click still reaches the user's handler.
  AsControl->Click();
  EXPECT_EQ(Calls, 1);
}

}  // namespace
