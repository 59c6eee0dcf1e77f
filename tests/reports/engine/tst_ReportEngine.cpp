// The engine from the outside: the real report files of ../shared printed
// without their data, the samples printed over the sample database, and
// Preview and Print of the report library going through the engine.
#include "EngineFixtures.h"

#include "classes/ObjectText.h"
#include "controls/Forms.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPainting.h"
#include "support/RealReports.h"

#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// The words of Text, whatever spaces and lines lie between them.
std::vector<std::string> Words(const std::string& Text) {
  // Splitting on any run of whitespace makes the comparison independent of how pdftotext breaks
  // lines or spaces columns.
  std::vector<std::string> R;
  for (const QString& W :
       QString::fromStdString(Text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
    R.push_back(W.toStdString());
  return R;
}

class RealReports : public ::testing::TestWithParam<std::string> {};

TEST_P(RealReports, PrintWithoutTheirDataShowingEveryCaption) {
  std::string Path = RealReportPath(GetParam());
  if (!FileExists(Path)) GTEST_SKIP() << Path << " is not here";
  // The report classes are registered before the import reads the file.
  RegisterReportClasses();
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  ImportReportText(ReadFileBytes(Path), Report.get());
  QTemporaryDir Dir;
  std::string Pdf = Dir.filePath(QStringLiteral("real.pdf")).toStdString();
  // The trace collects every band the run placed, so only captions that were actually printed are
  // looked for in the PDF.
  std::vector<TPlacedBand> Trace;
  TPdfSink Sink(Pdf);
  TReportRunOptions Options;
  Options.Trace = &Trace;
  TReportRunResult R = RunReport(*Report, Sink, Options);
  EXPECT_GE(R.PageCount, 1);
  // Data sets a file keeps of its own cannot be opened here: those are
  // the only errors a run without data may have.
  for (const std::string& E : R.Errors) EXPECT_NE(E.find("cannot be opened"), std::string::npos) << E;
  std::optional<std::string> Text = PdfTool("pdftotext", Pdf);
  if (!Text) GTEST_SKIP() << "no pdftotext";
  std::string All = *Text;
  int Checked = 0;
  for (TQRCustomBand* B : Report->BandList()) {
    // A band that never printed has no text in the PDF, so its labels are skipped.
    bool Printed = std::any_of(Trace.begin(), Trace.end(), [&](const TPlacedBand& P) { return P.Band == B->Name(); });
    for (int I = 0; Printed && I < B->ControlCount(); ++I) {
      auto* L = dynamic_cast<TQRLabel*>(B->Controls(I));
      if (!L || !L->Enabled()) continue;
      // Captions are converted through the label font's charset, as they would be shown on screen,
      // before being split into words and searched for.
      for (const std::string& W : Words(ReportPainting::ScreenText(L->Caption(), L->Font()->Charset()))) {
        EXPECT_NE(All.find(W), std::string::npos) << L->Name() << ": " << W;
        ++Checked;
      }
    }
  }
  // This keeps a report whose printed bands hold no enabled labels from passing while checking
  // nothing.
  EXPECT_GT(Checked, 0);
}

// Each instance is named by TRealReportName from its file name.
INSTANTIATE_TEST_SUITE_P(ReportEngine, RealReports, ::testing::ValuesIn(RealReportFileNames()), TRealReportName());

// The samples over the sample database.
class Samples : public ::testing::Test {
public:
  // Every TQuery in the loaded data module is pointed at the sample database. Decimal comma and
  // thousands dot are set so amounts print as, for example, 1.234,50.
  void SetUp() override {
    RegisterReportClasses();
    RegisterDataSetClasses();
    RegisterClass(TDataModule::StaticClass());
    Module.reset(new TDataModule(nullptr));
    TextToComponent(ReadFileBytes(std::string(OMB_SAMPLES_DIR) + "/sample-data.dfm"), Module.get());
    for (int I = 0; I < Module->ComponentCount(); ++I)
      if (auto* Q = dynamic_cast<TQuery*>(Module->Components(I))) Q->SetDatabaseName(OMB_SAMPLE_DB);
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ThousandSeparator = '.';
  }
  // These separators are put back so later tests format numbers with a decimal point again.
  void TearDown() override {
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
  }
  // Each call replaces and frees the previous report, so a pointer returned earlier must not be
  // used after the next Load.
  TQuickRep* Load(const char* Name) {
    Report.reset(new TQuickRep(nullptr));
    ReadReportText(ReadFileBytes(std::string(OMB_SAMPLES_DIR) + "/" + Name), Report.get());
    return Report.get();
  }
  // Opens its own connection named "check", beside the report's queries. Returns the first column
  // of the first row, or 0 when the query gives no row.
  double Scalar(const char* Sql) {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    Db.setDatabaseName(QStringLiteral(OMB_SAMPLE_DB));
    Db.open();
    double R = 0;
    {
      QSqlQuery Q(QString::fromLatin1(Sql), Db);
      if (Q.next()) R = Q.value(0).toDouble();
    }
    // The handle is dropped before removeDatabase so the connection is no longer in use when Qt
    // removes it.
    Db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return R;
  }

  TObjectPtr<TDataModule> Module;
  TObjectPtr<TQuickRep> Report;
  QTemporaryDir Dir;
};

TEST_F(Samples, OrdersPrintEachCustomerWithItsOrdersLinesAndTotals) {
  std::string Pdf = Dir.filePath(QStringLiteral("orders.pdf")).toStdString();
  TReportRunResult R = ExportReportToPdf(*Load("orders.rpt"), Pdf);
  EXPECT_TRUE(R.Errors.empty()) << R.Errors.front();
  EXPECT_TRUE(R.Warnings.empty()) << R.Warnings.front();
  EXPECT_GT(R.PageCount, 5);
  std::optional<std::string> Text = PdfTool("pdftotext", Pdf);
  if (!Text) GTEST_SKIP() << "no pdftotext";
  std::string T = *Text;
  // The grand total is every line's amount; the first customer comes
  // before its first order, its lines, and its total.
  std::string Total = FormatFloat("#,##0.00 \xE2\x82\xAC", Scalar("SELECT SUM(amount) FROM order_lines"));
  size_t General = T.find("Total general");
  ASSERT_NE(General, std::string::npos);
  // The search starts at "Total general" so that an equal amount printed earlier does not count.
  EXPECT_NE(T.find(Total, General), std::string::npos) << Total;
  size_t Customer = T.find("Almacenes La Mancha e Hijos"), Order = T.find("Pedido n\xC2\xBA 5"),
         Line = T.find("Sidra natural asturiana"), CustomerTotal = T.find("Total del cliente");
  EXPECT_LT(Customer, Order);
  EXPECT_LT(Order, Line);
  EXPECT_LT(Line, CustomerTotal);
  std::string First = FormatFloat("#,##0.00 \xE2\x82\xAC",
                                  Scalar("SELECT SUM(l.amount) FROM order_lines l JOIN orders o ON o.id = l.order_id "
                                         "JOIN customers c ON c.id = o.customer_id "
                                         "WHERE c.name = 'Almacenes La Mancha e Hijos'"));
  // The first customer's sum must appear after "Total del cliente", not merely somewhere on the
  // pages.
  EXPECT_NE(T.find(First, CustomerTotal), std::string::npos) << First;
  EXPECT_NE(T.find("120 pedidos"), std::string::npos);
}

TEST_F(Samples, TheCustomerListShowsLogosAndTheLabelsGoInThreeColumns) {
  std::string Folder = Dir.filePath(QStringLiteral("customers")).toStdString();
  TReportRunResult R = ExportReportToPng(*Load("customers.rpt"), Folder, 96);
  EXPECT_TRUE(R.Errors.empty() && R.Warnings.empty());
  QImage Page(QString::fromStdString(Folder + "/page-001.png"));
  ASSERT_FALSE(Page.isNull());
  // The first row's logo: colour in the square where it prints.
  int Coloured = 0;
  // This is the square where the first row's logo prints. A saturation above 80 counts colour and
  // ignores greys and black text.
  for (int Y = 140; Y < 200; ++Y)
    for (int X = 40; X < 95; ++X) {
      QColor C(Page.pixel(X, Y));
      if (C.saturation() > 80) ++Coloured;
    }
  EXPECT_GT(Coloured, 300);

  TPageStore Store;
  std::vector<TPlacedBand> Trace;
  TReportRunOptions Options;
  Options.Trace = &Trace;
  RunReport(*Load("labels.rpt"), Store, Options);
  std::set<int> Columns;
  // Bands in separate columns differ only in their left edge, so three distinct edges mean three
  // columns.
  for (const TPlacedBand& B : Trace) Columns.insert(B.Rect.Left);
  EXPECT_EQ(Columns.size(), 3u);
  // The trace is expected to hold exactly one placed band for each customer row.
  EXPECT_EQ(Trace.size(), static_cast<size_t>(Scalar("SELECT COUNT(*) FROM customers")));
}

TEST(ReportEngine, PrintingWithoutAPrinterIsAClearError) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  // The engine is installed first so the error comes from the missing printer, not from a missing
  // runner.
  InstallReportEngine();
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  Report->SetName("Sin");
  try {
    Report->Print();
    ADD_FAILURE() << "printed";
  } catch (const EReportError& E) {
    EXPECT_EQ(E.Message(), "No printer is installed: the report Sin cannot be printed");
  }
}

TEST(ReportEngine, WithoutAnEnginePreviewAndPrintSaySo) {
  // The current runner is kept and restored at the end. EXPECT_THROW does not stop the test, so
  // the restore runs even when a check fails.
  TQRReportRunner* Was = ReportRunner();
  SetReportRunner(nullptr);
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  EXPECT_THROW(Report->Preview(), EInvalidOperation);
  EXPECT_THROW(Report->Print(), EInvalidOperation);
  SetReportRunner(Was);
}

}  // namespace
