// Walking data sets over the sample database: what a report does for each
// detail band, in records per second.
#include "data/SqlDataSets.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// The order lines read as a report reads them: every field of every record,
// looked up by name.
void ReadLine(TDataSet* Q, double& Sum) {
  Sum += Q->FieldByName("amount")->AsFloat() * Q->FieldByName("quantity")->AsInteger();
  benchmark::DoNotOptimize(Q->FieldByName("description")->AsString());
  benchmark::DoNotOptimize(Q->FieldByName("unit_price")->DisplayText());
}

// Opening included: the statement runs and every record is fetched.
void BM_OpenAndWalkOrderLines(benchmark::State& State) {
  TObjectPtr<TQuery> Q(new TQuery(nullptr));
  Q->SetDatabaseName(OMB_SAMPLE_DB);
  Q->SQL()->SetText("SELECT * FROM order_lines ORDER BY order_id, line_no");
  int64_t Records = 0;
  double Sum = 0;
  for (auto _ : State) {
    Q->Open();
    for (; !Q->Eof(); Q->Next(), ++Records) ReadLine(Q.get(), Sum);
    Q->Close();
  }
  benchmark::DoNotOptimize(Sum);
  State.SetItemsProcessed(Records);
}
BENCHMARK(BM_OpenAndWalkOrderLines);

// Records already fetched: a second pass over the data set, as a report's
// second pass for page totals.
void BM_WalkFetchedOrderLines(benchmark::State& State) {
  TObjectPtr<TQuery> Q(new TQuery(nullptr));
  Q->SetDatabaseName(OMB_SAMPLE_DB);
  Q->SQL()->SetText("SELECT * FROM order_lines ORDER BY order_id, line_no");
  Q->Open();
  Q->Last();
  int64_t Records = 0;
  double Sum = 0;
  for (auto _ : State) {
    for (Q->First(); !Q->Eof(); Q->Next(), ++Records) ReadLine(Q.get(), Sum);
  }
  benchmark::DoNotOptimize(Sum);
  State.SetItemsProcessed(Records);
}
BENCHMARK(BM_WalkFetchedOrderLines);

}  // namespace

int main(int argc, char** argv) {
  // Qt SQL finds its drivers through the application object.
  QCoreApplication App(argc, argv);
  InitDataLayer();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
