// Runs of small reports, checked on where their bands went: the order of
// bands on each page, page and column breaks, groups, sub-details, child,
// loop and strings bands, stretching, the report's options and events, and
// the guards that refuse what cannot be laid out.
#include "EngineFixtures.h"

#include <functional>

namespace {

// A page 300 by 200 pixels without margins: a page header and a page
// footer of 20 leave 160 for the rest.
class RunTest : public ReportFixture {
public:
  void SetUp() override {
    ReportFixture::SetUp();
    SetPage(300, 200);
  }
  // Each band is 20, so header and footer together leave 160 of the page's 200 for the bands
  // between them.
  void AddPageBands() {
    AddBand("PH", 20, rbPageHeader);
    AddBand("PF", 20, rbPageFooter);
  }
  // Three customers in two countries.
  TQuery* Customers() {
    // Rows are kept in this order, so the two 'ES' customers are adjacent. The group cases rely on
    // that to see country change only once.
    return Table("cust", "id INTEGER, country VARCHAR(10), name VARCHAR(20)",
                 {"1, 'ES', 'Ana'", "2, 'ES', 'Luis'", "3, 'FR', 'Marie'"});
  }
  // Their orders: Ana two, Luis none, Marie one.
  TQuery* Orders(TQuery* Master) {
    // :id is bound from the master query through Source. This gives orders 10 and 11 for Ana, none
    // for Luis, and 12 for Marie.
    MakeTable("ord", "id INTEGER, cust INTEGER, total REAL", {"10, 1, 5", "11, 1, 7", "12, 3, 9"});
    auto* Source = new TDataSource(Owner.get());
    Source->SetDataSet(Master);
    TQuery* Q = NewQuery("SELECT * FROM ord WHERE cust = :id ORDER BY id", "qord");
    Q->SetDataSource(Source);
    return Q;
  }
};

// Layout is the expected text of the fixture's Layout(): pages as "n: bands" joined by " | ". An
// empty string means no page was printed.
struct TLayoutCase {
  const char* Name;
  std::function<void(RunTest&)> Build;
  const char* Layout;
};

// Lets gtest print a failing case by its name instead of its bytes.
std::ostream& operator<<(std::ostream& Out, const TLayoutCase& C) { return Out << C.Name; }

class Layouts : public RunTest, public ::testing::WithParamInterface<TLayoutCase> {};

const TLayoutCase LayoutCases[] = {
    {"PageHeaderAboveTitleThenDetailsSummaryAndFooter",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle);
       T.AddPageBands();
       T.AddBand("D", 20);
       T.AddBand("S", 20, rbSummary);
       T.Report->SetDataSet(T.Customers());
     },
     "1: PH T D D D S PF"},
    {"DetailsBreakToTheNextPage",
     [](RunTest& T) {
       T.AddPageBands();
       // 160 of room: two details of 70 take 140, and a third would end at 210, so it starts page
       // 2.
       T.AddBand("D", 70);
       T.Report->SetDataSet(T.Customers());
     },
     "1: PH D D PF | 2: PH D PF"},
    {"WithoutFirstPageHeaderOrLastPageFooter",
     [](RunTest& T) {
       T.AddPageBands();
       T.AddBand("D", 70);
       // Empty options drop the header on the first page and the footer on the last. Page 1 then
       // has 180 of room, which still holds only two details of 70.
       T.Report->SetOptions({});
       T.Report->SetDataSet(T.Customers());
     },
     "1: D D PF | 2: PH D"},
    {"NoDataSetPrintsTheDetailOnce",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle);
       T.AddBand("D", 20);
     },
     "1: T D"},
    {"PrintIfEmptyPrintsTitleAndSummary",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle);
       T.AddBand("D", 20);
       T.AddBand("S", 20, rbSummary);
       // A dataset with no rows: PrintIfEmpty is on by default, so title and summary print without
       // a detail.
       T.Report->SetDataSet(T.Table("none", "id INTEGER", {}));
     },
     "1: T S"},
    {"WithoutPrintIfEmptyNothingPrints",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle);
       T.AddBand("D", 20);
       T.Report->SetPrintIfEmpty(false);
       T.Report->SetDataSet(T.Table("none", "id INTEGER", {}));
     },
     ""},
    {"GroupHeadersAndFootersWhereTheValueChanges",
     [](RunTest& T) {
       auto* G = T.AddBand<TQRGroup>("G", 20);
       // The group header prints on each change of country: ES, ES, FR gives one header before Ana
       // and another before Marie, each closed by GF.
       G->SetExpression("country");
       T.AddBand("D", 10);
       G->SetFooterBand(T.AddBand("GF", 10, rbGroupFooter));
       T.Report->SetDataSet(T.Customers());
     },
     "1: G D D GF G D GF"},
    {"NestedGroupsCloseInnerFirst",
     [](RunTest& T) {
       auto* Outer = T.AddBand<TQRGroup>("G1", 10);
       Outer->SetExpression("country");
       auto* Inner = T.AddBand<TQRGroup>("G2", 10);
       // The names differ on every record, so the inner group opens and closes around each detail.
       // F2 prints before F1 when the country changes.
       Inner->SetExpression("qcust.name");
       T.AddBand("D", 10);
       Inner->SetFooterBand(T.AddBand("F2", 10, rbGroupFooter));
       Outer->SetFooterBand(T.AddBand("F1", 10, rbGroupFooter));
       T.Report->SetDataSet(T.Customers());
     },
     "1: G1 G2 D F2 G2 D F2 F1 G1 G2 D F2 F1"},
    {"ForceNewPageStartsEachGroupOnAPage",
     [](RunTest& T) {
       auto* G = T.AddBand<TQRGroup>("G", 20);
       G->SetExpression("country");
       // Only the second group moves to a new page; the first does not leave page 1 blank.
       G->SetForceNewPage(true);
       T.AddBand("D", 20);
       T.Report->SetDataSet(T.Customers());
     },
     "1: G D D | 2: G D"},
    {"ReprintOnNewPageRepeatsTheGroupHeader",
     [](RunTest& T) {
       T.AddPageBands();
       auto* G = T.AddBand<TQRGroup>("G", 20);
       // A constant expression never changes, so the header prints once as a group break.
       // ReprintOnNewPage repeats it on page 2: 20 + 60 + 60 = 140 fits in 160, and a third detail
       // would reach 200.
       G->SetExpression("'all'");
       G->SetReprintOnNewPage(true);
       T.AddBand("D", 60);
       T.Report->SetDataSet(T.Customers());
     },
     "1: PH G D D PF | 2: PH G D PF"},
    {"SubDetailPerMasterRecordWithHeaderAndFooter",
     [](RunTest& T) {
       TQuery* C = T.Customers();
       T.Report->SetDataSet(C);
       T.AddBand("D", 10);
       auto* S = T.AddBand<TQRSubDetail>("S", 10);
       S->SetDataSet(T.Orders(C));
       // For each customer the sub-detail prints its orders between SH and SF. Luis has none, but
       // PrintIfEmpty is on, so he still gets SH SF.
       S->SetMaster(T.Report);
       S->SetHeaderBand(T.AddBand("SH", 10, rbGroupHeader));
       S->SetFooterBand(T.AddBand("SF", 10, rbGroupFooter));
     },
     "1: D SH S S SF D SH SF D SH S SF"},
    {"SubDetailWithoutPrintIfEmptySkipsEmptyOnes",
     [](RunTest& T) {
       TQuery* C = T.Customers();
       T.Report->SetDataSet(C);
       T.AddBand("D", 10);
       auto* S = T.AddBand<TQRSubDetail>("S", 10);
       S->SetDataSet(T.Orders(C));
       // With PrintIfEmpty off, Luis's empty sub-detail prints nothing, not even its header.
       S->SetPrintIfEmpty(false);
       S->SetHeaderBand(T.AddBand("SH", 10, rbGroupHeader));
     },
     "1: D SH S S D D SH S"},
    {"SubDetailPrintedBeforeItsMaster",
     [](RunTest& T) {
       TQuery* C = T.Customers();
       T.Report->SetDataSet(C);
       T.AddBand("D", 10);
       auto* S = T.AddBand<TQRSubDetail>("S", 10);
       S->SetDataSet(T.Orders(C));
       // Each customer's orders print before the customer's detail, and Luis's turn has only D.
       S->SetPrintBefore(true);
     },
     "1: S S D D S D"},
    {"ChildBandsFollowTheirParentInTurn",
     [](RunTest& T) {
       auto* D = T.AddBand("D", 10);
       auto* C1 = T.AddBand<TQRChildBand>("C1", 10);
       C1->SetParentBand(D);
       auto* C2 = T.AddBand<TQRChildBand>("C2", 10);
       // C2 hangs from C1, which hangs from D. Each record prints the chain in that order.
       C2->SetParentBand(C1);
       T.Report->SetDataSet(T.Customers());
     },
     "1: D C1 C2 D C1 C2 D C1 C2"},
    {"ChildBandBeforeItsParent",
     [](RunTest& T) {
       auto* D = T.AddBand("D", 10);
       auto* C = T.AddBand<TQRChildBand>("C", 10);
       C->SetParentBand(D);
       // No dataset, so one record: the child comes out above its parent.
       C->SetPrintOrder(cboBeforeParent);
     },
     "1: C D"},
    {"LoopAndStringsBands",
     [](RunTest& T) {
       T.AddBand("D", 10);
       auto* L = T.AddBand<TQRLoopBand>("L", 10);
       // The loop band prints PrintCount times, and the strings band once per line of "a\nb", so
       // twice.
       L->SetPrintCount(3);
       auto* S = T.AddBand<TQRStringsBand>("S", 10);
       S->Items()->SetText("a\nb");
     },
     "1: D L L L S S"},
    {"ColumnHeaderOnTopOfEachColumnAndPage",
     [](RunTest& T) {
       // Two columns on a page with no margins. The title takes 20 across the page, and each
       // column starts below it with CH. Page 1 holds 20 + 20 + 60 + 60 = 160 per column, with a
       // third detail reaching 220. Page 2 has no title: 20 + 3 × 60 = 200 fits. Seven records
       // split 2 + 2 + 3.
       T.SetPage(300, 200, 0, 2);
       T.AddBand("T", 20, rbTitle);
       T.AddBand("CH", 20, rbColumnHeader);
       T.AddBand("D", 60);
       T.Report->SetDataSet(T.Table("many", "id INTEGER", {"1", "2", "3", "4", "5", "6", "7"}));
     },
     "1: T CH D D CH D D | 2: CH D D D"},
    {"ForceNewColumnStartsAColumnForEachRecord",
     [](RunTest& T) {
       T.SetPage(300, 200, 0, 2);
       // Every record after the first starts a column. Two columns per page send the third
       // customer to page 2.
       T.AddBand("D", 20)->SetForceNewColumn(true);
       T.Report->SetDataSet(T.Customers());
     },
     "1: D D | 2: D"},
    {"ATallSummaryGoesToTheNextPage",
     [](RunTest& T) {
       // 100 + 150 = 250 exceeds the page's 200, so the summary moves to page 2.
       T.AddBand("D", 100);
       T.AddBand("S", 150, rbSummary);
     },
     "1: D | 2: S"},
    {"ABandLinkedToTheNextStaysWithIt",
     [](RunTest& T) {
       T.AddBand("T", 60, rbTitle);
       auto* D = T.AddBand("D", 100);
       auto* C = T.AddBand<TQRChildBand>("C", 50);
       C->SetParentBand(D);
       // 60 + 100 = 160 would fit, but the linked child would end at 210. D moves to page 2 with
       // it, leaving the title alone.
       D->SetLinkBand(C);
     },
     "1: T | 2: D C"},
    {"ABandTallerThanThePagePrintsCutOncePerPage",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle);
       // 500 is taller than any page, so each record starts a page of its own and is cut to that
       // page.
       T.AddBand("D", 500);
       T.Report->SetDataSet(T.Customers());
     },
     "1: T | 2: D | 3: D | 4: D"},
    {"DisabledBandsAndBandsTheirBeforePrintLeavesOut",
     [](RunTest& T) {
       T.AddBand("T", 20, rbTitle)->SetEnabled(false);
       // Marie's country is 'FR', so her detail is left out. The disabled title never prints.
       T.AddBand("D", 10)->SetBeforePrint([&T](TQRCustomBand*, bool& Print) {
         Print = T.Report->DataSet()->FieldByName("country")->AsString() == "ES";
       });
       T.Report->SetDataSet(T.Customers());
     },
     "1: D D"},
};

TEST_P(Layouts, PlaceTheBandsInTurn) {
  GetParam().Build(*this);
  TReportRunResult R = Run();
  EXPECT_EQ(Layout(), GetParam().Layout);
  EXPECT_EQ(R.PageCount, static_cast<int>(Pages.Pages().size()));
  // The streamed message is built only on failure, so front() is read only when Errors is not
  // empty.
  EXPECT_TRUE(R.Errors.empty()) << R.Errors.front();
}

// Names each instantiated test by the case's Name, which is why those names must be valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Run, Layouts, ::testing::ValuesIn(LayoutCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RunTest, BandsStackDownTheColumnsAndThePageFooterSitsAtTheFoot) {
  // Margins of 10, two columns and a space of 20. The area is 280 wide, so columns are (280 − 20)
  // / 2 = 130, the second starting at 10 + 130 + 20 = 160. The footer sits at 200 − 10 − 20 = 170.
  // A third detail at 140 would end at 190 > 170, so it goes to column 2 below the title, at 40.
  SetPage(300, 200, 10, 2, 20);
  AddBand("PF", 20, rbPageFooter);
  AddBand("T", 30, rbTitle);
  AddBand("D", 50);
  Report->SetDataSet(Table("many", "id INTEGER", {"1", "2", "3", "4"}));
  Run();
  // 280 wide between the margins: two columns of 130 with 20 between.
  EXPECT_EQ(PlacesOf("T"), (std::vector<TRect>{Bounds(10, 10, 280, 30)}));
  EXPECT_EQ(PlacesOf("D"), (std::vector<TRect>{Bounds(10, 40, 130, 50), Bounds(10, 90, 130, 50),
                                               Bounds(160, 40, 130, 50), Bounds(160, 90, 130, 50)}));
  EXPECT_EQ(PlacesOf("PF"), (std::vector<TRect>{Bounds(10, 170, 280, 20)}));
}

TEST_F(RunTest, ABandAlignedToTheBottomSitsAboveThePageFooter) {
  AddPageBands();
  AddBand("D", 20);
  // The bottom-aligned summary goes to 200 − 20 − 30 = 150, just above the footer at 180, rather
  // than following the detail.
  AddBand("S", 30, rbSummary)->SetAlignToBottom(true);
  Run();
  EXPECT_EQ(PlacesOf("S"), (std::vector<TRect>{Bounds(0, 150, 300, 30)}));
  EXPECT_EQ(PlacesOf("PF"), (std::vector<TRect>{Bounds(0, 180, 300, 20)}));
}

TEST_F(RunTest, AStretchingMemoPushesWhatIsBelowItAndItsBand) {
  auto* D = AddBand("D", 40);
  auto* M = Place<TQRMemo>(D, "Memo", 0, 0, 100, 17);
  M->Lines()->SetText("one\ntwo\nthree\nfour");
  M->SetAutoStretch(true);
  // "Below" starts at 20, under the memo's designed bottom of 17, so it moves down. "Beside" is at
  // x 150, outside the memo's 100, so it stays.
  AddLabel(D, "Below", "below", 0, 20);
  AddLabel(D, "Beside", "beside", 150, 20);
  AddBand("S", 20, rbSummary);
  Run();
  int Line = QFontMetrics(M->Font()->QtFont()).height();
  int Grown = 4 * Line - 17;
  // The label below the memo moves down by what the memo grew, and the
  // band grows to hold it; the summary follows the band.
  TRect Band = PlacesOf("D").at(0);
  // The band grows until it holds the moved label: its new top 20 + Grown, plus 17.
  EXPECT_EQ(Band.Height(), 20 + Grown + 17);
  EXPECT_EQ(PlacesOf("S").at(0).Top, Band.Bottom);
  QImage Page = PageImage(0);
  // Returns the first row at or after FromY with a pixel darker than mid-grey between X1 and X2,
  // or −1 if there is none.
  auto FirstInkRow = [&](int X1, int X2, int FromY) {
    for (int Y = FromY; Y < Page.height(); ++Y)
      for (int X = X1; X < X2; ++X)
        if (qGray(Page.pixel(X, Y)) < 128) return Y;
    return -1;
  };
  int Beside = FirstInkRow(150, 250, 0);
  EXPECT_TRUE(Beside >= 20 && Beside < 37) << Beside;    // beside: where designed
  // Searching from 4 × Line skips the memo's own four lines of ink.
  EXPECT_GE(FirstInkRow(0, 100, 4 * Line), 20 + Grown);  // below: under the memo
  EXPECT_EQ(FirstInkRow(0, 100, 20 + Grown + 17), -1);   // and nothing further down
}

TEST_F(RunTest, AStretchingMemoTallerThanAPageGoesOnOverThePages) {
  AddPageBands();
  auto* D = AddBand("D", 20);
  auto* M = Place<TQRMemo>(D, "Memo", 0, 0, 300, 17);
  std::string Text;
  for (int I = 1; I <= 30; ++I) Text += "line " + std::to_string(I) + "\n";
  M->Lines()->SetText(Text);
  M->SetAutoStretch(true);
  TReportRunResult R = Run();
  EXPECT_EQ(Layout(), "1: PH D PF | 2: PH D PF | 3: PH D PF");
  // No line is cut: each part ends at a line.
  int Line = QFontMetrics(M->Font()->QtFont()).height();
  for (const TRect& Part : PlacesOf("D")) EXPECT_EQ(Part.Height() % Line, 0) << Part.Height();
  // Splitting a stretched memo at line boundaries is not a cut, so no warning is raised.
  EXPECT_TRUE(R.Warnings.empty());
}

TEST_F(RunTest, EventsOfTheReportAndItsBandsRunInTurn) {
  std::vector<std::string> Events;
  auto* D = AddBand("D", 10);
  D->SetBeforePrint([&](TQRCustomBand*, bool&) { Events.push_back("before"); });
  D->SetAfterPrint([&](TQRCustomBand*, bool Printed) { Events.push_back(Printed ? "after" : "not printed"); });
  Report->SetBeforePrint([&](TCustomQuickRep*, bool&) { Events.push_back("report"); });
  Report->SetOnStartPage([&](TCustomQuickRep*) { Events.push_back("page"); });
  Report->SetOnEndPage([&](TCustomQuickRep*) { Events.push_back("end page"); });
  Report->SetAfterPrint([&](TObject*) { Events.push_back("done"); });
  int Records = 0;
  // Records becomes 1 and 2 on the first two calls, so More is true. The third call gives false:
  // exactly two details.
  Report->SetOnNeedData([&](TObject*, bool& More) { More = ++Records <= 2; });
  Run();
  EXPECT_EQ(Events,
            (std::vector<std::string>{"report", "page", "before", "after", "before", "after", "end page", "done"}));
}

TEST_F(RunTest, AReportItsBeforePrintRefusesHasNoPages) {
  AddBand("D", 10);
  Report->SetBeforePrint([](TCustomQuickRep*, bool& Print) { Print = false; });
  EXPECT_EQ(Run().PageCount, 0);
}

// Message is a substring that must appear in the EReportError the run throws.
struct TGuardCase {
  const char* Name;
  std::function<void(RunTest&)> Build;
  const char* Message;
};

std::ostream& operator<<(std::ostream& Out, const TGuardCase& C) { return Out << C.Name; }

class Guards : public RunTest, public ::testing::WithParamInterface<TGuardCase> {};

const TGuardCase GuardCases[] = {
    {"MarginsThatLeaveNoRoom", [](RunTest& T) { T.SetPage(300, 200, 100); }, "leaves no room to print"},
    {"ASubDetailUnderItself",
     [](RunTest& T) {
       auto* S = T.AddBand<TQRSubDetail>("S", 10);
       // The sub-detail is made its own master.
       S->SetMaster(S);
     },
     "The sub-detail S is its own master"},
    {"SubDetailsUnderEachOther",
     [](RunTest& T) {
       auto* A = T.AddBand<TQRSubDetail>("A", 10);
       auto* B = T.AddBand<TQRSubDetail>("B", 10);
       A->SetMaster(B);
       // Two sub-details, each set as the other's master.
       B->SetMaster(A);
     },
     "is its own master (A -> B -> A)"},
    {"ChildBandsInARing",
     [](RunTest& T) {
       auto* A = T.AddBand<TQRChildBand>("A", 10);
       auto* B = T.AddBand<TQRChildBand>("B", 10);
       A->SetParentBand(B);
       // Two child bands, each set as the other's parent.
       B->SetParentBand(A);
     },
     "follows itself"},
    {"AHugePrintCount", [](RunTest& T) { T.AddBand<TQRLoopBand>("L", 10)->SetPrintCount(50000000); },
     "a loop band prints at most"},
};

// A run that returns normally fails through ADD_FAILURE. A thrown exception of any other type is
// not caught here.
TEST_P(Guards, RefuseWithAClearError) {
  GetParam().Build(*this);
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const EReportError& E) {
    EXPECT_NE(E.Message().find(GetParam().Message), std::string::npos) << E.Message();
  }
}

INSTANTIATE_TEST_SUITE_P(Run, Guards, ::testing::ValuesIn(GuardCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(RunTest, ATallBandIsCutAndTheRunGoesOnWithAWarning) {
  // The 500-tall detail is cut to the page with one warning. The run goes on, and the summary
  // prints on page 2.
  AddBand("D", 500);
  AddBand("S", 20, rbSummary);
  TReportRunResult R = Run();
  EXPECT_EQ(Layout(), "1: D | 2: S");
  ASSERT_EQ(R.Warnings.size(), 1u);
  EXPECT_NE(R.Warnings[0].find("taller than the room"), std::string::npos);
}

}  // namespace
