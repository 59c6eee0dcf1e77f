// Where pages go: a PDF file written whole or not at all, with its fonts
// embedded; PNG images at a resolution; a printer that takes a range of
// pages.
#include "EngineFixtures.h"

#include <QPrinter>
#include <QTemporaryDir>

namespace {

class OutputTest : public ReportFixture {
public:
  void SetUp() override {
    ReportFixture::SetUp();
    SetPage(400, 300, 20);
    auto* D = AddBand("D", 100);
    auto* L = Place<TQRSysData>(D, "Number", 10, 10, 200, 20);
    // The field prints its text followed by the detail number, so each record shows up as
    // "Registro 1", "Registro 2" and so on, which the PDF and printer tests search for.
    L->SetData(qrsDetailNo);
    L->SetText("Registro ");
    // Five records fill the 100-high detail band five times: pages of two, two and one.
    Report->SetDataSet(Table("five", "id INTEGER", {"1", "2", "3", "4", "5"}));
  }
  // Builds a path inside the fixture's temporary directory, which is removed with the fixture, so
  // each test writes its output fresh.
  std::string File(const char* Name) const { return Dir.filePath(QString::fromLatin1(Name)).toStdString(); }
  QTemporaryDir Dir;
};

TEST_F(OutputTest, APdfHoldsEveryPageWithItsTextAndFonts) {
  std::string Pdf = File("out.pdf");
  TReportRunResult R = ExportReportToPdf(*Report, Pdf);
  EXPECT_EQ(R.PageCount, 3);  // two records of 100 to a page of 260
  std::optional<std::string> Info = PdfTool("pdfinfo", Pdf);
  if (!Info) GTEST_SKIP() << "no poppler tools";
  EXPECT_NE(Info->find("Pages:           3"), std::string::npos) << *Info;
  // The page is 400 by 300 pixels at 96 to the inch, which is 400 * 72 / 96 = 300 points wide and
  // 225 points high.
  EXPECT_NE(Info->find("300 x 225 pts"), std::string::npos) << *Info;  // 400 x 300 pixels
  std::string Text = *PdfTool("pdftotext", Pdf);
  for (int I = 1; I <= 5; ++I) EXPECT_NE(Text.find("Registro " + std::to_string(I)), std::string::npos) << Text;
  EXPECT_LT(Text.find("Registro 2"), Text.find("Registro 3"));
  std::string Fonts = *PdfTool("pdffonts", Pdf);
  // Every font embedded, and mapped to Unicode so that text can be
  // selected: the columns "emb" and "uni" of each font's line.
  QStringList Lines = QString::fromStdString(Fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GT(Lines.size(), 2);
  // pdffonts prints a header and a rule of dashes first, so fonts start on the third line. Columns
  // are counted from the end because a font's name and type may hold spaces, while the object
  // number and generation fill the last two places: uni sits third from the end and emb fifth.
  for (int I = 2; I < Lines.size(); ++I) {
    QStringList Columns = Lines[I].split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_GE(Columns.size(), 6) << Fonts;
    EXPECT_EQ(Columns[Columns.size() - 5], QStringLiteral("yes")) << Fonts;
    EXPECT_EQ(Columns[Columns.size() - 3], QStringLiteral("yes")) << Fonts;
  }
}

TEST_F(OutputTest, ARunThatFailsLeavesTheFileAsItWas) {
  std::string Pdf = File("kept.pdf");
  WriteFileBytes(Pdf, "what was there");
  // Throwing from the detail band's BeforePrint aborts the run partway, after some output may have
  // been produced.
  Report->BandList().front()->SetBeforePrint([](TQRCustomBand*, bool&) { throw EAbort("stopped"); });
  EXPECT_THROW(ExportReportToPdf(*Report, Pdf), EAbort);
  EXPECT_EQ(ReadFileBytes(Pdf), "what was there");
  // Only the original file may be in the directory, so no partial or side file survives the failed
  // run.
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(OutputTest, ARunWithoutPagesStillMakesAReadablePdf) {
  // Refusing to print in the report's BeforePrint yields a run of zero pages. The file is still
  // expected to open, with pdfinfo reporting one page.
  Report->SetBeforePrint([](TCustomQuickRep*, bool& Print) { Print = false; });
  std::string Pdf = File("empty.pdf");
  EXPECT_EQ(ExportReportToPdf(*Report, Pdf).PageCount, 0);
  std::optional<std::string> Info = PdfTool("pdfinfo", Pdf);
  if (!Info) GTEST_SKIP() << "no poppler tools";
  EXPECT_NE(Info->find("Pages:           1"), std::string::npos) << *Info;
}

TEST_F(OutputTest, PngPagesAtTheResolutionAsked) {
  std::string Folder = File("pages");
  ExportReportToPng(*Report, Folder, 192);
  QStringList Files = QDir(QString::fromStdString(Folder)).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(Files, (QStringList{"page-001.png", "page-002.png", "page-003.png"}));
  QImage First(QString::fromStdString(Folder + "/page-001.png"));
  // At 192 to the inch, each 96-to-the-inch pixel becomes two: 400 x 300 turns into 800 x 600.
  EXPECT_EQ(First.size(), QSize(800, 600));
  // 192 dots to the inch is 192 / 0.0254, about 7559 dots to the meter.
  EXPECT_NEAR(First.dotsPerMeterX(), 7559, 2);
  // Text where the first record's number is, at twice the pixels.
  bool Ink = false;
  // The label sits at (10, 10) inside a band that starts at the margin of 20, so (30, 30) to (230,
  // 50). At twice the pixels that is (60, 60) to (460, 100), which this window covers.
  for (int Y = 60; Y < 100 && !Ink; ++Y)
    for (int X = 60; X < 300 && !Ink; ++X) Ink = qGray(First.pixel(X, Y)) < 100;
  EXPECT_TRUE(Ink);
  // The test expects a resolution as low as 5 to be refused with EReportOutputError.
  EXPECT_THROW(ExportReportToPng(*Report, Folder, 5), EReportOutputError);
}

TEST_F(OutputTest, APrinterTakesTheCopiesAndThePagesTheSettingsAsk) {
  std::string Pdf = File("printed.pdf");
  QPrinter Printer(QPrinter::HighResolution);
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(QString::fromStdString(Pdf));
  Report->PrinterSettings()->SetFirstPage(2);
  Report->PrinterSettings()->SetLastPage(3);
  // PageCount is the run's three pages, even though only pages 2 and 3 are sent to the printer.
  EXPECT_EQ(PrintReport(*Report, &Printer).PageCount, 3);
  std::optional<std::string> Text = PdfTool("pdftotext", Pdf);
  if (!Text) GTEST_SKIP() << "no poppler tools";
  // Page 1 holds records 1 and 2, so its text must be missing. Page 2 holds records 3 and 4, and
  // page 3 holds record 5.
  EXPECT_EQ(Text->find("Registro 1"), std::string::npos) << *Text;
  EXPECT_NE(Text->find("Registro 3"), std::string::npos) << *Text;
  EXPECT_NE(Text->find("Registro 5"), std::string::npos) << *Text;
}

}  // namespace
