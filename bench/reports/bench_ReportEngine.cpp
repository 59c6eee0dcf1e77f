// A list report over generated order lines, run by the engine into PDF and
// PNG, against the same pages of the same text drawn directly with QPainter
// into QPdfWriter: the most this machine can do. Pages per second, and the
// peak memory of each run (the process's high-water mark, reset before it).
//
// The report: A4 portrait; a page header with the title and the page
// number; a group per customer, its header naming the customer and its
// footer holding SUM(qty * price); a detail row per line showing order id,
// customer, product, quantity, price and a 40-character note; a summary
// with the grand total.
#include "data/SqlDataSets.h"
#include "reports/Bands.h"
#include "reports/Printables.h"
#include "reports/engine/PageOutput.h"
#include "reports/engine/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// One temporary folder holds the generated databases and every output for the whole run. It is
// made on first use and removed when the program ends.
QTemporaryDir& Scratch() {
  static QTemporaryDir Dir;
  return Dir;
}

// Order lines, forty to a customer, stored in the report's order: sorting
// them in the query would have the database hold the whole result, which
// is the database's memory, not the report's.
std::string Generated(int Rows) {
  // A database is generated once per row count and reused by every benchmark with the same Arg.
  std::string Path = QDir(Scratch().path()).filePath(QStringLiteral("lines%1.sqlite").arg(Rows)).toStdString();
  if (FileExists(Path)) return Path;
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generate"));
    Db.setDatabaseName(QString::fromStdString(Path));
    Db.open();
    QSqlQuery Q(Db);
    Q.exec(
        QStringLiteral("CREATE TABLE lines (order_id INTEGER, customer VARCHAR(40), product VARCHAR(40), qty INTEGER,"
                       " price CURRENCY, note VARCHAR(40))"));
    Db.transaction();
    Q.prepare(QStringLiteral("INSERT INTO lines VALUES (?, ?, ?, ?, ?, ?)"));
    for (int I = 0; I < Rows; ++I) {
      Q.bindValue(0, I / 4);
      Q.bindValue(1, QStringLiteral("Customer %1").arg(I / 40, 5, 10, QLatin1Char('0')));
      Q.bindValue(2, QStringLiteral("Product %1").arg(I % 97));
      Q.bindValue(3, 1 + I % 12);
      Q.bindValue(4, 0.5 + (I % 200) * 1.25);
      Q.bindValue(5, QStringLiteral("Note for line %1 of the order lines").arg(I, 6, 10, QLatin1Char('0')));
      Q.exec();
    }
    Db.commit();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("generate"));
  return Path;
}

// The process's peak resident memory, and its reset (Linux).
double PeakMiB() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::stod(Line.substr(6)) / 1024.0;
  return 0;
}
// Resets the high-water mark, so a later PeakMiB reports that run's peak and not an earlier
// benchmark's.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Geometry shared by the report and the direct drawing, in report pixels.
constexpr int Left = 38, Top = 38, Width = 718, Bottom = 1123 - 38;
constexpr int HeaderH = 40, GroupH = 22, RowH = 16, FooterH = 22, SummaryH = 26;
struct TColumn {
  const char* Field;
  int X, W;
  bool Right;
};
// X is measured from the left margin. The last column ends at 450 + 268 = 718, the printable
// Width. Right marks right-aligned text.
constexpr TColumn Columns[] = {{"order_id", 0, 50, true}, {"customer", 60, 130, false}, {"product", 200, 110, false},
                               {"qty", 320, 40, true},    {"price", 370, 70, true},     {"note", 450, 268, false}};

struct TReportFixture {
  // Owner owns the query, the report and every band and control, so they are freed together;
  // Report is a plain pointer into that tree.
  TObjectPtr<TComponent> Owner{new TComponent(nullptr)};
  TQuickRep* Report = nullptr;

  explicit TReportFixture(const std::string& Database) {
    auto* Q = new TQuery(Owner.get());
    Q->SetName("lines");
    Q->SetDatabaseName(Database);
    Q->SQL()->SetText("SELECT * FROM lines");
    Report = new TQuickRep(Owner.get());
    Report->SetName("LineReport");
    Report->SetDataSet(Q);
    // The fonts are set to go with the direct drawing: a height of -12 here and a pixel size of 12
    // for its Body font.
    Report->Font()->SetHeight(-12);
    auto Band = [&](TQRCustomBand* B, const char* Name, int H) {
      B->SetName(Name);
      B->SetParent(Report);
      B->SetHeight(H);
      return B;
    };
    auto Put = [&](auto* C, TQRCustomBand* B, int X, int Y, int W, int H) {
      C->SetParent(B);
      C->SetBounds(X, Y, W, H);
      // AutoSize is off, so each control keeps the box it was given, the same boxes the direct
      // drawing uses.
      C->SetAutoSize(false);
      C->SetTransparent(true);
      return C;
    };
    auto* PH = static_cast<TQRBand*>(Band(new TQRBand(Owner.get()), "Header", HeaderH));
    PH->SetBandType(rbPageHeader);
    auto* Title = Put(new TQRLabel(Owner.get()), PH, 0, 4, 400, 24);
    Title->SetCaption("Order lines by customer");
    Title->SetParentFont(false);
    Title->Font()->SetHeight(-20);
    Title->Font()->SetStyle({fsBold});
    auto* Page = Put(new TQRSysData(Owner.get()), PH, 518, 10, 200, 16);
    Page->SetData(qrsPageNumber);
    Page->SetText("Page ");
    Page->SetAlignment(taRightJustify);
    // The group follows lines.customer. Because rows are stored in customer order, each customer
    // forms one group.
    auto* G = static_cast<TQRGroup*>(Band(new TQRGroup(Owner.get()), "Customer", GroupH));
    G->SetExpression("lines.customer");
    auto* Name = Put(new TQRDBText(Owner.get()), G, 0, 3, 300, 16);
    Name->SetDataSet(Q);
    Name->SetDataField("customer");
    Name->SetParentFont(false);
    Name->Font()->SetHeight(-13);
    Name->Font()->SetStyle({fsBold});
    auto* D = static_cast<TQRBand*>(Band(new TQRBand(Owner.get()), "Line", RowH));
    D->SetBandType(rbDetail);
    for (const TColumn& C : Columns) {
      auto* T = Put(new TQRDBText(Owner.get()), D, C.X, 1, C.W, 15);
      T->SetDataSet(Q);
      T->SetDataField(C.Field);
      if (C.Right) T->SetAlignment(taRightJustify);
      if (std::string(C.Field) == "price") T->SetMask("#,##0.00");
    }
    auto* GF = static_cast<TQRBand*>(Band(new TQRBand(Owner.get()), "CustomerTotal", FooterH));
    GF->SetBandType(rbGroupFooter);
    G->SetFooterBand(GF);
    auto* Sum = Put(new TQRExpr(Owner.get()), GF, 370, 3, 150, 16);
    Sum->SetExpression("SUM(lines.qty * lines.price)");
    Sum->SetMask("#,##0.00");
    Sum->SetAlignment(taRightJustify);
    // Resetting after print starts each customer's total at zero. The summary's sum below is never
    // reset, so it totals every line.
    Sum->SetResetAfterPrint(true);
    auto* S = static_cast<TQRBand*>(Band(new TQRBand(Owner.get()), "Total", SummaryH));
    S->SetBandType(rbSummary);
    auto* All = Put(new TQRExpr(Owner.get()), S, 370, 4, 150, 18);
    All->SetExpression("SUM(lines.qty * lines.price)");
    All->SetMask("#,##0.00");
    All->SetAlignment(taRightJustify);
  }
};

void Report(benchmark::State& State, bool Png) {
  std::string Database = Generated(static_cast<int>(State.range(0)));
  TReportFixture F(Database);
  std::string Out = QDir(Scratch().path()).filePath(QStringLiteral("engine")).toStdString();
  int Pages = 0;
  // The peak is reset once, before the timed loop; with Iterations(1) it covers exactly one run.
  ResetPeak();
  for (auto _ : State) {
    // PNG pages go to the engine folder at 96 dpi, one dot per report pixel; the PDF goes to
    // engine.pdf beside that folder.
    TReportRunResult R = Png ? ExportReportToPng(*F.Report, Out, 96) : ExportReportToPdf(*F.Report, Out + ".pdf");
    Pages += R.PageCount;
    // A run with errors is still counted, but the benchmark is marked as skipped with the first
    // error's text.
    if (!R.Errors.empty()) State.SkipWithError(R.Errors.front().c_str());
  }
  State.counters["pages_per_s"] = benchmark::Counter(Pages, benchmark::Counter::kIsRate);
  State.counters["pages"] = Pages / static_cast<double>(State.iterations());
  State.counters["peak_MiB"] = PeakMiB();
}

void BM_EngineToPdf(benchmark::State& State) { Report(State, false); }
void BM_EngineToPng(benchmark::State& State) { Report(State, true); }

// The same pages drawn directly: the rows read and formatted beforehand,
// then only the drawing into the PDF is timed.
struct TRow {
  QString Cells[6];
  QString Customer;
  double Amount;
};

void BM_DirectToPdf(benchmark::State& State) {
  std::string Database = Generated(static_cast<int>(State.range(0)));
  std::vector<TRow> Rows;
  {
    QSqlDatabase Db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
    Db.setDatabaseName(QString::fromStdString(Database));
    Db.open();
    QSqlQuery Q(QStringLiteral("SELECT * FROM lines"), Db);
    while (Q.next()) {
      TRow R;
      for (int I = 0; I < 6; ++I) R.Cells[I] = Q.value(I).toString();
      // Reading and formatting happen before the loop. Price becomes two decimals in the C locale,
      // and Amount = qty x price, e.g. 3 x 4.25 = 12.75.
      R.Cells[4] = QLocale::c().toString(Q.value(4).toDouble(), 'f', 2);
      R.Customer = R.Cells[1];
      R.Amount = Q.value(3).toDouble() * Q.value(4).toDouble();
      Rows.push_back(R);
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("direct"));
  QFont Title(QStringLiteral("Arial")), Body(QStringLiteral("Arial")), Bold(QStringLiteral("Arial"));
  Title.setPixelSize(20);
  Title.setBold(true);
  Body.setPixelSize(12);
  Bold.setPixelSize(13);
  Bold.setBold(true);
  QString Out = QDir(Scratch().path()).filePath(QStringLiteral("direct.pdf"));
  int Pages = 0;
  ResetPeak();
  for (auto _ : State) {
    QPdfWriter W(Out);
    // At 1200 dpi, scaling by 1200 / 96 = 12.5 lets all the drawing below use report pixels.
    W.setResolution(1200);
    W.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter P(&W);
    P.scale(1200 / 96.0, 1200 / 96.0);
    // Y starts at Bottom, so the first Need opens page 1. Page++ yields 0 then, so no page break
    // comes before it.
    int Page = 0, Y = Bottom;
    auto Text = [&](const QFont& F, int X, int Y0, int Wd, const QString& S, bool Right) {
      P.setFont(F);
      QFontMetrics M(F);
      // Right-aligned text ends at X + Wd: a 30-pixel string in the 70-wide price column starts at
      // 370 + 40 = 410.
      int TX = Right ? X + Wd - M.horizontalAdvance(S) : X;
      P.drawText(QPoint(Left + TX, Y0 + M.ascent()), S);
    };
    auto Need = [&](int H) {
      // A band that would cross Bottom starts a new page, headed first. After the 78-pixel header
      // and a 684-pixel customer block, the next group header ends at 784, leaving room for 18
      // rows.
      if (Y + H <= Bottom) return;
      if (Page++) W.newPage();
      Text(Title, 0, Top + 4, 400, QStringLiteral("Order lines by customer"), false);
      Text(Body, 518, Top + 10, 200, QStringLiteral("Page %1").arg(Page), true);
      Y = Top + HeaderH;
    };
    double Sum = 0, All = 0;
    for (size_t I = 0; I < Rows.size(); ++I) {
      const TRow& R = Rows[I];
      // A group header is drawn at the first row and whenever the customer differs from the
      // previous row's.
      if (I == 0 || Rows[I - 1].Customer != R.Customer) {
        Need(GroupH);
        Text(Bold, 0, Y + 3, 300, R.Customer, false);
        Y += GroupH;
      }
      Need(RowH);
      for (int C = 0; C < 6; ++C) Text(Body, Columns[C].X, Y + 1, Columns[C].W, R.Cells[C], Columns[C].Right);
      Y += RowH;
      Sum += R.Amount;
      // The footer follows the last row of each customer; its total is added to All, and Sum
      // starts over.
      if (I + 1 == Rows.size() || Rows[I + 1].Customer != R.Customer) {
        Need(FooterH);
        Text(Body, 370, Y + 3, 150, QLocale::c().toString(Sum, 'f', 2), true);
        Y += FooterH;
        All += Sum;
        Sum = 0;
      }
    }
    Need(SummaryH);
    Text(Body, 370, Y + 4, 150, QLocale::c().toString(All, 'f', 2), true);
    P.end();
    Pages += Page;
  }
  State.counters["pages_per_s"] = benchmark::Counter(Pages, benchmark::Counter::kIsRate);
  State.counters["pages"] = Pages / static_cast<double>(State.iterations());
  State.counters["peak_MiB"] = PeakMiB();
}

// Each case runs once, so the peak covers a single run. PNG is measured only at 10000 lines.
BENCHMARK(BM_DirectToPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineToPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EngineToPng)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Offscreen is chosen when no platform is set, so the benchmark runs without a display. Report
  // classes and the engine are set up before any benchmark builds a report.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);
  RegisterReportClasses();
  InstallReportEngine();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
