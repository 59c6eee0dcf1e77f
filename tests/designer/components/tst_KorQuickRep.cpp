// The report root: a click outside every band selects the report itself,
// a double click is the editor's, and repainting walks what it owns.
#include "DesignFixture.h"

#include "reports/ExportFilters.h"

namespace {

using KorQuickRep = DesignTest;

// The label is selected first, so the report click must both select the root and take the marks
// off the label.
TEST_F(KorQuickRep, AClickOutsideTheBandsSelectsTheReportAndDropsTheOldMarks) {
  auto* Band = NewBand("Detalle", 60);
  auto* Label = Put<TKorQRLabel>(Band, "Etiqueta", 8, 8, 80, 20);
  ShowForm();
  Click(Label, {5, 5});
  ASSERT_TRUE(Label->Focused());
  ASSERT_GT(Count(Grab(Label), Whole(Grab(Label)), IsRed), 0);
  int UserClicks = 0;
  Report->SetUserOnClick([&](TObject* Sender) {
    EXPECT_EQ(Sender, Report.get());
    ++UserClicks;
  });
  std::vector<bool> FocusedAtMessage;
  Inspector.OnMessage = [&](TMessage&) { FocusedAtMessage.push_back(Report->Focused()); };

  // The only band is 60 pixels high, so (200, 250) lies on the report outside every band.
  Click(Report.get(), {200, 250});
  // Entry 0 comes from the label's click; entry 1 is the report's.
  ASSERT_EQ(Inspector.Received.size(), 2u);
  EXPECT_EQ(Inspector.Received[1].Msg, WM_COMPONENT_SELECTED);
  EXPECT_EQ(Inspector.Received[1].WParam, reinterpret_cast<WPARAM>(static_cast<TObject*>(Report.get())));
  EXPECT_EQ(Inspector.Received[1].LParam, 0);
  // One message, sent while the report was still unfocused: the inspector hears of the selection
  // before the focus moves, as with the printables.
  EXPECT_EQ(FocusedAtMessage, std::vector<bool>{false});
  EXPECT_TRUE(Report->Focused());
  EXPECT_EQ(UserClicks, 1);
  // The label's marks go only with its repaint, so the queued paints run first.
  QApplication::processEvents();
  EXPECT_EQ(Count(Grab(Label), Whole(Grab(Label)), IsRed), 0);
  // The report draws no marks of its own.
  EXPECT_EQ(Count(Grab(Report.get()), Whole(Grab(Report.get())), IsRed), 0);
}

TEST_F(KorQuickRep, WithoutAnInspectorTheReportStillTakesTheFocus) {
  // A zero handle means there is no inspector to tell; the click must still select.
  Report->SetInspectorHandle(0);
  ShowForm();
  Click(Report.get(), {100, 100});
  EXPECT_TRUE(Inspector.Received.empty());
  EXPECT_TRUE(Report->Focused());
}

TEST_F(KorQuickRep, ADoubleClickRunsTheEditorsHandlerAndNothingElse) {
  ShowForm();
  int Double = 0;
  Report->SetOnDblClick([&](TObject* Sender) {
    EXPECT_EQ(Sender, Report.get());
    ++Double;
  });
  // A real double click on the report's widget, not a call, so it goes through the widget's own
  // event handling.
  QTest::mouseDClick(Report->Widget(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(Double, 1);
  // The root takes over clicks only.
  EXPECT_FALSE(bool(Report->OnMouseDown()));
  EXPECT_FALSE(bool(Report->OnMouseMove()));
}

TEST_F(KorQuickRep, RepaintingSkipsOwnedComponentsThatAreNotControls) {
  NewBand("Detalle", 60);
  // The filter is owned by the report but is no control, so the refresh below has to pass over it.
  auto* Filter = new TQRTextFilter(Report.get());
  Filter->SetName("Texto");
  ShowForm();
  // Refresh runs with the filter among the owned components; a click afterwards still selects.
  Report->ReportRefresh();
  Click(Report.get(), {100, 200});
  EXPECT_TRUE(Report->Focused());
}

TEST(KorQuickRepPlain, PublishesOnClickInspectorHandleAndOnDblClickAndIsNotRegistered) {
  // No owner and no form: only the published properties are read here.
  TObjectPtr<TKorQuickRep> R(new TKorQuickRep(nullptr));
  EXPECT_EQ(PropType(R.get(), "OnClick"), tkMethod);
  EXPECT_EQ(PropType(R.get(), "OnDblClick"), tkMethod);
  EXPECT_FALSE(IsPublishedProp(R.get(), "OnMouseDown"));
  PPropInfo H = GetPropInfo(R.get(), "InspectorHandle");
  ASSERT_NE(H, nullptr);
  // With no default, every value, zero included, is written when streamed.
  EXPECT_EQ(H->Default, NoDefault);
  EXPECT_EQ(R->InspectorHandle(), 0);
  // Set through the property by name; the getter returns the same value.
  SetOrdProp(R.get(), "InspectorHandle", 65540);
  EXPECT_EQ(R->InspectorHandle(), 65540);
  // The double-click slot is the inherited one, published.
  int Double = 0;
  SetMethodProp(R.get(), "OnDblClick", TNotifyEvent([&](TObject*) { ++Double; }).Method());
  R->OnDblClick()(R.get());
  EXPECT_EQ(Double, 1);
  // Even after registration the root class stays unknown to lookup by name.
  RegisterDesignableClasses();
  EXPECT_EQ(GetClass("TKorQuickRep"), nullptr);
}

}  // namespace
