// Reading a large result as a report reads it, once from first to last:
// keeping every record (the default) against reading forward only
// (UniDirectional), in records per second and in the memory the data set
// holds at the end of the walk. And a detail query run again for each
// record of its master, over the sample database.
#include "data/DataSources.h"
#include "data/SqlDataSets.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// Order lines as the engine's benchmark prints them: six columns, one a
// 40-character note.
std::string Generated(int Rows) {
  static QTemporaryDir Dir;
  std::string Path = QDir(Dir.path()).filePath(QStringLiteral("lines%1.sqlite").arg(Rows)).toStdString();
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
      Q.bindValue(1, QStringLiteral("Customer %1").arg(I / 40));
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

size_t HeapInUse() {
  struct mallinfo2 M = mallinfo2();
  return M.uordblks + M.hblkhd;
}

void Walk(benchmark::State& State, bool Forward) {
  std::string Path = Generated(static_cast<int>(State.range(0)));
  TObjectPtr<TQuery> Q(new TQuery(nullptr));
  Q->SetDatabaseName(Path);
  Q->SQL()->SetText("SELECT * FROM lines ORDER BY order_id");
  Q->SetUniDirectional(Forward);
  int64_t Records = 0;
  double Sum = 0, Held = 0;
  for (auto _ : State) {
    size_t Before = HeapInUse();
    Q->Open();
    TField* Qty = Q->FieldByName("qty");
    TField* Price = Q->FieldByName("price");
    TField* Note = Q->FieldByName("note");
    for (; !Q->Eof(); Q->Next(), ++Records) {
      Sum += Qty->AsInteger() * Price->AsFloat();
      benchmark::DoNotOptimize(Note->AsString());
    }
    Held = static_cast<double>(HeapInUse() - Before);
    Q->Close();
  }
  benchmark::DoNotOptimize(Sum);
  State.SetItemsProcessed(Records);
  State.counters["held_MiB"] = Held / (1024.0 * 1024.0);
}

void BM_WalkKeepingEveryRecord(benchmark::State& State) { Walk(State, false); }
void BM_WalkForwardOnly(benchmark::State& State) { Walk(State, true); }
BENCHMARK(BM_WalkKeepingEveryRecord)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkForwardOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Orders and, for each, its lines through the detail's DataSource: a
// statement prepared once, run 120 times.
void BM_DetailPerMasterRecord(benchmark::State& State) {
  TObjectPtr<TComponent> Owner(new TComponent(nullptr));
  auto* Orders = new TQuery(Owner.get());
  Orders->SetDatabaseName(OMB_SAMPLE_DB);
  Orders->SQL()->SetText("SELECT id FROM orders ORDER BY id");
  auto* Source = new TDataSource(Owner.get());
  Source->SetDataSet(Orders);
  auto* Lines = new TQuery(Owner.get());
  Lines->SetDatabaseName(OMB_SAMPLE_DB);
  Lines->SQL()->SetText("SELECT amount FROM order_lines WHERE order_id = :id ORDER BY line_no");
  Lines->SetDataSource(Source);
  int64_t Records = 0;
  double Sum = 0;
  for (auto _ : State) {
    Orders->Open();
    Lines->Open();
    for (; !Orders->Eof(); Orders->Next())
      for (; !Lines->Eof(); Lines->Next(), ++Records) Sum += Lines->FieldByName("amount")->AsFloat();
    Lines->Close();
    Orders->Close();
  }
  benchmark::DoNotOptimize(Sum);
  State.SetItemsProcessed(Records);
}
BENCHMARK(BM_DetailPerMasterRecord)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt SQL finds its drivers through the application object.
  QCoreApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
