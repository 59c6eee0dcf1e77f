// What each printable prints: labels grown so nothing is cut, data text
// under its formats, expressions with aggregates and their reset, system
// data, memos with {expressions}, pictures from blobs, rich text, frames
// and colours, the error marker and the warnings of a run, and controls of
// other classes printing through their Print.
#include "EngineFixtures.h"

#include "reports/ReportFiles.h"
#include "reports/engine/ExprValues.h"

#include <QBuffer>

namespace {

// Every test starts from a 400 by 300 pixel page with no margin, ',' as the decimal separator, '.'
// between thousands and day-first dates. These settings are global, so TearDown puts back '.', ','
// and the default date formats for the suites that run after it.
class PrintTest : public ReportFixture {
public:
  void SetUp() override {
    ReportFixture::SetUp();
    SetPage(400, 300);
    // Every expected text below is written under these separators: 10.5 under "#,##0.00" prints
    // "10,50", and 12.75 with no mask prints "12,75".
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
    DateFormats() = TQRDateFormats{"dd/mm/yyyy", "hh:nn:ss"};
  }
  void TearDown() override {
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
    DateFormats() = TQRDateFormats();
  }
  // The columns of the page image that hold ink, between rows Y1 and Y2.
  static std::pair<int, int> InkColumns(const QImage& Page, int Y1, int Y2) {
    int Left = -1, Right = -1;
    for (int X = 0; X < Page.width(); ++X)
      for (int Y = Y1; Y < Y2; ++Y)
        if (qGray(Page.pixel(X, Y)) < 160) {
          if (Left < 0) Left = X;
          Right = X;
          break;
        }
    return {Left, Right};
  }
  // Three rows in rowid order, two in North and one in South. Their qty * price is 2 * 10.5 = 21,
  // 3 * 4.25 = 12.75 and 1 * 100 = 100, so the whole table comes to 133.75.
  TQuery* Sales() {
    return Table(
        "sales", "id INTEGER, region VARCHAR(10), qty INTEGER, price REAL, day DATE",
        {"1, 'North', 2, 10.5, '2024-03-05'", "2, 'North', 3, 4.25, '2024-03-06'", "3, 'South', 1, 100, '2024-03-07'"});
  }
};

// One case of the autosize test: the alignment to set, and the name that the instantiation appends
// to the test name.
struct TAutoSizeCase {
  TAlignment Alignment;
  const char* Name;
};

class AutoSize : public PrintTest, public ::testing::WithParamInterface<TAutoSizeCase> {};

// The caption is far wider than the 40 pixel box at x 150. Whatever side the alignment holds must
// stay put: the left edge at 150, the right edge at 150 + 40 = 190, or the middle at 170. The ink
// must be as wide as the font's advance for the caption, within 3 pixels.
TEST_P(AutoSize, ALabelGrowsFromTheSideItsAlignmentHoldsSoNothingIsCut) {
  auto* D = AddBand("D", 40);
  auto* L = AddLabel(D, "Texto", "Una leyenda bastante larga", 150, 10, 40, 17);
  L->SetAutoSize(true);
  L->SetAlignment(GetParam().Alignment);
  Run();
  QImage Page = PageImage(0);
  // Rows 10 to 27 are the label's 17 pixel box at Top 10.
  auto [Left, Right] = InkColumns(Page, 10, 27);
  int Width = QFontMetrics(L->Font()->QtFont()).horizontalAdvance(QStringLiteral("Una leyenda bastante larga"));
  EXPECT_NEAR(Right - Left + 1, Width, 3);
  switch (GetParam().Alignment) {
    case taLeftJustify: EXPECT_NEAR(Left, 150, 2); break;
    case taRightJustify: EXPECT_NEAR(Right, 190, 2); break;
    default: EXPECT_NEAR((Left + Right) / 2, 170, 2); break;
  }
}

// The lambda names each instance after TAutoSizeCase::Name, so the tests show up as AutoSize/Left,
// AutoSize/Right and AutoSize/Centre.
INSTANTIATE_TEST_SUITE_P(BandPrinting, AutoSize,
                         ::testing::Values(TAutoSizeCase{taLeftJustify, "Left"}, TAutoSizeCase{taRightJustify, "Right"},
                                           TAutoSizeCase{taCenter, "Centre"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The "Cut" label has no autosize, so its ink must stay inside its box, between x 10 and 10 + 40 =
// 50. "Band" aligns to the band, so its right-justified text ends near column 399, the last column
// of the 400 pixel page. It does not end at its own right edge of 70.
TEST_F(PrintTest, AFixedBoxCutsItsTextAndAlignToBandUsesTheWholeBand) {
  auto* D = AddBand("D", 60);
  AddLabel(D, "Cut", "Una leyenda bastante larga", 10, 5, 40, 17);
  auto* B = AddLabel(D, "Band", "derecha", 10, 30, 60, 17);
  B->SetAlignment(taRightJustify);
  B->SetAlignToBand(true);
  Run();
  QImage Page = PageImage(0);
  auto [CutLeft, CutRight] = InkColumns(Page, 5, 22);
  EXPECT_GE(CutLeft, 10);
  EXPECT_LE(CutRight, 50);
  EXPECT_NEAR(InkColumns(Page, 30, 47).second, 399, 2);
}

// Price and Day have masks, so their masks apply. Qty has no mask, so the field's own display
// format applies and prints 2 as "2 uds.". The date's expected text comes from FormatDateTime with
// the same mask, so the test never states a month name.
TEST_F(PrintTest, FieldsPrintUnderTheirMasksAndDisplayFormats) {
  TQuery* Q = Sales();
  Report->SetDataSet(Q);
  auto* D = AddBand("D", 20);
  AddField(D, "Price", Q, "price", 0, 0, 80, 17)->SetMask("#,##0.00");
  AddField(D, "Day", Q, "day", 100, 0, 80, 17)->SetMask("dd 'de' mmmm");
  AddField(D, "Qty", Q, "qty", 200, 0, 80, 17);
  Q->Open();
  // The display format goes on the field of the opened query, so the call comes after Q->Open().
  static_cast<TNumericField*>(Q->FieldByName("qty"))->SetDisplayFormat("0 'uds.'");
  Run();
  std::string Text = PageText(0);
  EXPECT_NE(Text.find("10,50\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("100,00\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("2 uds.\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find(FormatDateTime("dd 'de' mmmm", QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime())))),
            std::string::npos)
      << Text;
}

// Running has no reset, so it adds up over the whole report: 21, then 21 + 12.75 = 33.75, then
// 133.75. Sub resets after each print, so the North footer shows 33.75 over 2 records and the
// South footer shows 100 over 1. Total adds up all three records (133.75), and the largest price
// is 100.
TEST_F(PrintTest, AggregatesCountTheRecordsOfTheirMasterAndResetAfterPrinting) {
  TQuery* Q = Sales();
  Report->SetDataSet(Q);
  auto* G = AddBand<TQRGroup>("G", 20);
  G->SetExpression("region");
  auto* D = AddBand("D", 20);
  AddExpr(D, "Running", "SUM(qty * price)", 0, 0, 100, 17)->SetMask("0.00");
  auto* GF = AddBand("GF", 20, rbGroupFooter);
  G->SetFooterBand(GF);
  auto* Sub = AddExpr(GF, "Sub", "'Subtotal ' + STR(SUM(qty * price)) + ' en ' + STR(COUNT)", 0, 0, 300, 17);
  Sub->SetResetAfterPrint(true);
  auto* S = AddBand("S", 20, rbSummary);
  AddExpr(S, "Total", "'Total ' + FORMATNUMERIC('0.00', SUM(qty * price)) + ' (' + STR(MAX(price)) + ')'", 0, 0, 300,
          17);
  TReportRunResult R = Run();
  // The message streams Errors.front() only when the assertion fails, and the list is not empty
  // then.
  ASSERT_TRUE(R.Errors.empty()) << R.Errors.front();
  // A running total counts the record it prints with.
  EXPECT_EQ(PageText(0), "21,00\n33,75\nSubtotal 33,75 en 2\n133,75\nSubtotal 100 en 1\nTotal 133,75 (100)\n");
}

TEST_F(PrintTest, ASubDetailsSumsItsOwnRecordsForItsMaster) {
  MakeTable("lines", "ord INTEGER, amount REAL", {"1, 5", "1, 7", "2, 9"});
  TQuery* Orders = Table("ords", "id INTEGER", {"1", "2"});
  auto* Source = new TDataSource(Owner.get());
  Source->SetDataSet(Orders);
  TQuery* Lines = NewQuery("SELECT * FROM lines WHERE ord = :id", "qlines");
  Lines->SetDataSource(Source);
  Report->SetDataSet(Orders);
  AddBand("D", 20);
  auto* Sub = AddBand<TQRSubDetail>("Sub", 20);
  Sub->SetDataSet(Lines);
  auto* Footer = AddBand("SF", 20, rbGroupFooter);
  Sub->SetFooterBand(Footer);
  // No Master set: an expression on the sub-detail's footer counts the
  // sub-detail's records.
  AddExpr(Footer, "Order", "SUM(qlines.amount)")->SetResetAfterPrint(true);
  // The master is set to Sub, so the summary adds the sub-detail's records.
  auto* All = AddExpr(AddBand("S", 20, rbSummary), "All", "SUM(qlines.amount)");
  All->SetMaster(Sub);
  Run();
  EXPECT_EQ(PageText(0), "12\n9\n21\n");
}

// Each system data control prints its Text and then its value. The title control has empty text,
// so it prints the bare title. The detail count is 3, the number of rows in Sales. The detail band
// prints the running number of each record: 1, 2, 3.
TEST_F(PrintTest, SystemDataShowsItsValueAfterItsText) {
  Report->SetReportTitle("Ventas");
  Report->SetDataSet(Sales());
  auto* H = AddBand("H", 20, rbPageHeader);
  // Puts a 90 by 17 system data control of the given kind at x = X on the page header. Autosize is
  // turned off so the box stays that size.
  auto Sys = [&](const char* Name, TQRSysDataType Kind, const char* Text, int X) {
    auto* S = Place<TQRSysData>(H, Name, X, 0, 90, 17);
    S->SetData(Kind);
    S->SetText(Text);
    S->SetAutoSize(false);
  };
  Sys("Page", qrsPageNumber, "Página ", 0);
  Sys("Title", qrsReportTitle, "", 100);
  Sys("Count", qrsDetailCount, "de ", 200);
  auto* D = AddBand("D", 20);
  auto* No = Place<TQRSysData>(D, "No", 0, 0, 90, 17);
  No->SetData(qrsDetailNo);
  Run();
  EXPECT_EQ(PageText(0), "P\xC3\xA1gina 1\nVentas\nde 3\n1\n2\n3\n");
}

// The memo's second line is empty unless qty > 2, and RemoveBlankLines drops it then. Record 1 has
// qty 2, so its line goes. Record 2 has qty 3, so it prints "Mucho", and 3 * 4.25 prints as
// "12,75". Record 3 has qty 1, so its line goes.
TEST_F(PrintTest, AnExpressionMemoFillsItsPlaceholdersAndCanDropBlankLines) {
  TQuery* Q = Sales();
  Report->SetDataSet(Q);
  auto* D = AddBand("D", 60);
  auto* M = Place<TQRExprMemo>(D, "Memo", 0, 0, 300, 50);
  M->Lines()->SetText("Zona {UPPER(region)}\n{IF(qty > 2, 'Mucho', '')}\nImporte {qty * price}");
  M->SetRemoveBlankLines(true);
  Run();
  EXPECT_EQ(PageText(0), "Zona NORTH\nImporte 21\nZona NORTH\nMucho\nImporte 12,75\nZona SOUTH\nImporte 100\n");
}

// The child band prints after D for every record. The sub-detail's one-row table has no link to
// the master, so "sub" prints once after each of the three records.
TEST_F(PrintTest, ControlsOnChildAndSubDetailBandsPrintWithThem) {
  TQuery* Q = Sales();
  Report->SetDataSet(Q);
  auto* D = AddBand("D", 20);
  AddField(D, "Id", Q, "id");
  auto* C = AddBand<TQRChildBand>("C", 20);
  C->SetParentBand(D);
  AddField(C, "Region", Q, "region");
  auto* S = AddBand<TQRSubDetail>("S", 20);
  // Table creates the table "one" and returns the query "qone" over it. The field is then bound to
  // that data set.
  S->SetDataSet(Table("one", "word VARCHAR(5)", {"'sub'"}));
  AddField(S, "Word", S->DataSet(), "word");
  Run();
  EXPECT_EQ(PageText(0), "1\nNorth\nsub\n2\nNorth\nsub\n3\nSouth\nsub\n");
}

// The handler gets the caption by reference, and the text it leaves behind is what prints.
TEST_F(PrintTest, ALabelsOnPrintHandlerHasTheLastWord) {
  auto* L = AddLabel(AddBand("D", 20), "Saludo", "hola");
  L->SetOnPrint([](TObject*, std::string& Value) { Value += " mundo"; });
  Run();
  EXPECT_EQ(PageText(0), "hola mundo\n");
}

// Each of the two failing controls gives one entry in Errors, even though they print on all three
// records. Each print draws the marker, so the page holds 2 * 3 = 6 pieces of text.
TEST_F(PrintTest, AFailingExpressionPrintsTheMarkerAndTheRunSaysWhere) {
  Report->SetDataSet(Sales());
  auto* D = AddBand("D", 20);
  AddExpr(D, "Broken", "qty +* 2");
  AddExpr(D, "Unknown", "nosuchfield", 120, 0);
  TReportRunResult R = Run();
  ASSERT_EQ(R.Errors.size(), 2u);
  // Each entry starts with the control's name, then the expression's message.
  EXPECT_NE(R.Errors[0].find("Broken: Error in expression 'qty +* 2' at position"), std::string::npos) << R.Errors[0];
  EXPECT_NE(R.Errors[1].find("Unknown: "), std::string::npos) << R.Errors[1];
  std::optional<TPageText> Marker = FindText(0, "#ERROR");
  ASSERT_TRUE(Marker);
  EXPECT_EQ(Marker->Color, QColor(Qt::red));
  EXPECT_EQ(PageTexts(0).size(), 6u);  // both markers on each of the three records
}

// The report is read from text and names a data set in another module that the run does not have.
// The report and F1 both use "Elsewhere.qryMissing", which gives one warning. The expression names
// plain "qryMissing", which gives the second. The run still makes one page, where only the fixed
// label shows text.
TEST_F(PrintTest, DataSetsTheRunLacksAreOneWarningEachAndPrintEmpty) {
  std::string Text =
      "object Informe2: TQuickRep\n"
      "  DataSet = Elsewhere.qryMissing\n"
      "  object D: TQRBand\n"
      "    Height = 20\n"
      "    BandType = rbDetail\n"
      "    object F1: TQRDBText\n"
      "      Width = 100\n"
      "      Height = 17\n"
      "      DataSet = Elsewhere.qryMissing\n"
      "      DataField = 'name'\n"
      "    end\n"
      "    object E1: TQRExpr\n"
      "      Left = 120\n"
      "      Width = 100\n"
      "      Height = 17\n"
      "      Expression = 'qryMissing.name + ''!'''\n"
      "    end\n"
      "    object L1: TQRLabel\n"
      "      Left = 240\n"
      "      Width = 100\n"
      "      Height = 17\n"
      "      Caption = 'fijo'\n"
      "    end\n"
      "  end\n"
      "end\n";
  // This report is separate from the fixture's Report. It has no owner and lives in the
  // TObjectPtr.
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  ReadReportText(Text, R.get());
  TPageStore Store;
  TReportRunResult Result = RunReport(*R, Store);
  EXPECT_EQ(Result.PageCount, 1);
  EXPECT_TRUE(Result.Errors.empty()) << Result.Errors.front();
  ASSERT_EQ(Result.Warnings.size(), 2u);
  EXPECT_EQ(Result.Warnings[0], "Data set Elsewhere.qryMissing is not available: what it shows prints empty");
  EXPECT_EQ(Result.Warnings[1], "Data set qryMissing is not available: what it shows prints empty");
  // The store moves into Pages so that PageText can replay this run's page.
  Pages = std::move(Store);
  EXPECT_EQ(PageText(0), "fijo\n");
}

// Row 1 holds the PNG bytes of a 10 by 10 green image, row 2 a single byte that is no picture, and
// row 3 NULL. With Stretch on, the green fills the 40 by 40 box at (10, 5). So (30, 25) lies
// inside it on the first band. (30, 75) lies inside the box of the second band, which runs from y
// 50 to 100. The NULL row gives no warning, which leaves one.
TEST_F(PrintTest, APictureFromABlobFieldPrintsInItsBox) {
  QImage Logo(10, 10, QImage::Format_RGB32);
  Logo.fill(QColor(0, 160, 0));
  QByteArray Png;
  QBuffer Buffer(&Png);
  Buffer.open(QIODevice::WriteOnly);
  Logo.save(&Buffer, "PNG");
  Exec("DROP TABLE IF EXISTS pics");
  Exec("CREATE TABLE pics (id INTEGER, pic IMAGE)");
  Exec("INSERT INTO pics VALUES (1, x'" + Png.toHex().toStdString() + "'), (2, x'00'), (3, NULL)");
  TQuery* Q = NewQuery("SELECT * FROM pics ORDER BY id", "qpics");
  Report->SetDataSet(Q);
  auto* D = AddBand("D", 50);
  auto* I = Place<TQRDBImage>(D, "Pic", 10, 5, 40, 40);
  I->SetDataSet(Q);
  I->SetDataField("pic");
  I->SetStretch(true);
  TReportRunResult R = Run();
  QImage Page = PageImage(0);
  EXPECT_EQ(QColor(Page.pixel(30, 25)), QColor(0, 160, 0));
  EXPECT_EQ(QColor(Page.pixel(30, 75)), QColor(Qt::white));  // not a picture: nothing, and a warning
  ASSERT_EQ(R.Warnings.size(), 1u);
  EXPECT_NE(R.Warnings[0].find("Pic: the field pic holds no picture"), std::string::npos);
}

// The fixed text comes from Lines and the bound one from the body field. The bound control sits at
// Top 40, and a piece's y is its baseline, so "Hola" lies below 40.
TEST_F(PrintTest, RichTextPrintsItsFormattingAndADataBoundOneItsField) {
  TQuery* Q = Table("notes", "id INTEGER, body TEXT", {"1, '{\\rtf1 Hola {\\b negrita} fin\\par}'"});
  Report->SetDataSet(Q);
  auto* D = AddBand("D", 80);
  auto* Fixed = Place<TQRRichText>(D, "Fixed", 0, 0, 300, 30);
  Fixed->Lines()->SetText("{\\rtf1 Texto {\\i fijo}\\par}");
  auto* Bound = Place<TQRDBRichText>(D, "Bound", 0, 40, 300, 30);
  Bound->SetDataSet(Q);
  Bound->SetDataField("body");
  Run();
  std::vector<TPageText> T = PageTexts(0);
  // Returns the first piece that contains S. When none does, it records a failure and returns an
  // empty TPageText so the checks can go on.
  auto Find = [&](const std::string& S) {
    for (const TPageText& P : T)
      if (P.Text.find(S) != std::string::npos) return P;
    ADD_FAILURE() << "no " << S << " in " << PageText(0);
    return TPageText{};
  };
  EXPECT_TRUE(Find("fijo").Font.italic());
  EXPECT_TRUE(Find("negrita").Font.bold());
  EXPECT_GT(Find("Hola").At.y(), 40);
}

// The yellow band is 50 pixels high. The opaque blue label covers x 100 to 160 and y 10 to 40. Its
// 2 pixel red left frame takes columns 100 and 101. The vertical line shape in the 10 pixel box at
// x 200 is black at its middle, 205. Row 60 lies below the band, so it stays white.
TEST_F(PrintTest, BandsAndControlsPrintTheirColoursAndFrames) {
  auto* D = AddBand("D", 50);
  D->SetColor(clYellow);
  auto* L = AddLabel(D, "Box", "", 100, 10, 60, 30);
  L->SetColor(clBlue);
  L->SetTransparent(false);
  L->Frame()->SetDrawLeft(true);
  L->Frame()->SetColor(clRed);
  L->Frame()->SetWidth(2);
  auto* S = Place<TQRShape>(D, "Line", 200, 0, 10, 50);
  S->SetShape(qrsVertLine);
  Run();
  QImage Page = PageImage(0);
  EXPECT_EQ(QColor(Page.pixel(20, 20)), QColor(Qt::yellow));
  EXPECT_EQ(QColor(Page.pixel(130, 25)), QColor(Qt::blue));
  EXPECT_EQ(QColor(Page.pixel(100, 25)), QColor(Qt::red));
  EXPECT_EQ(QColor(Page.pixel(101, 25)), QColor(Qt::red));
  EXPECT_EQ(QColor(Page.pixel(205, 25)), QColor(Qt::black));
  EXPECT_EQ(QColor(Page.pixel(20, 60)), QColor(Qt::white));
}

// A control of the designer's kind: a printable of its own that prints a
// temporary rich text in its place, as data-bound rich text is made.
class TOwnRichText : public TQRPrintable {
public:
  explicit TOwnRichText(TComponent* AOwner) : TQRPrintable(AOwner) {}
  // The RTF text that Print puts into the temporary rich text.
  std::string Body;
  // The base Print runs first. Then a rich text made for this call takes the same parent band,
  // bounds and offsets, so its text lands where this control stands.
  void Print(int OfsX, int OfsY) override {
    TQRPrintable::Print(OfsX, OfsY);
    TObjectPtr<TQRRichText> Temp(new TQRRichText(this));
    Temp->SetParent(Parent());
    Temp->SetBounds(Left(), Top(), Width(), Height());
    Temp->Lines()->SetText(Body);
    Temp->Print(OfsX, OfsY);
  }
};

// The control sits at (50, 10) and is 20 pixels high. Its text's baseline must start near x 50 and
// lie between y 10 and 30, in bold as the RTF asks. D2 only adds a second band with nothing on it.
TEST_F(PrintTest, AControlOfAnotherClassPrintsThroughItsPrintAtItsPlace) {
  auto* D = AddBand("D", 40);
  AddBand("D2", 40);
  auto* C = new TOwnRichText(Report->Owner());
  C->SetName("Own");
  C->SetParent(D);
  C->SetBounds(50, 10, 200, 20);
  C->Body = "{\\rtf1 {\\b prestado}\\par}";
  Run();
  std::optional<TPageText> T = FindText(0, "prestado");
  ASSERT_TRUE(T);
  EXPECT_NEAR(T->At.x(), 50, 1);
  EXPECT_GT(T->At.y(), 10);
  EXPECT_LT(T->At.y(), 30);
  EXPECT_TRUE(T->Font.bold());
}

// The five-line memo stretches band D past its 30 pixel design height, to more than 60. V runs
// from the top to the old foot, at 30, so it must reach the new foot. H's bottom edge sits on the
// old foot (26 + 4 = 30), so it must move down to the new foot. Row 28 then stays white.
TEST_F(PrintTest, LinesDrawnToABandsFootReachItsNewFootWhenItStretches) {
  auto* D = AddBand("D", 30);
  auto* M = Place<TQRMemo>(D, "Memo", 0, 0, 100, 17);
  M->Lines()->SetText("1\n2\n3\n4\n5");
  M->SetAutoStretch(true);
  auto* V = Place<TQRShape>(D, "V", 150, 0, 3, 30);
  V->SetShape(qrsVertLine);
  auto* H = Place<TQRShape>(D, "H", 200, 26, 100, 4);
  H->SetShape(qrsHorLine);
  Run();
  int Height = PlacesOf("D").at(0).Height();
  ASSERT_GT(Height, 60);
  QImage Page = PageImage(0);
  EXPECT_EQ(QColor(Page.pixel(151, Height - 2)), QColor(Qt::black));
  EXPECT_EQ(QColor(Page.pixel(250, Height - 2)), QColor(Qt::black));
  EXPECT_EQ(QColor(Page.pixel(250, 28)), QColor(Qt::white));
}

}  // namespace
