/*
 * Turns a report into output by choosing a page sink (a PDF file, a folder of PNG images, a
 * printer) and handing it to RunReport, which builds a TReportRun and executes it. PrintReport
 * makes its own printer from the report's printer settings when the caller gives none. A runner
 * object, registered through SetReportRunner, sends the report's Preview and Print requests and
 * each control's print request to these functions. InitEngineLayer starts the reports layer and
 * installs the runner, and a static flag makes later calls return at once.
 */
#include "reports/engine/ReportEngine.h"

#include "reports/engine/PageOutput.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportRun_p.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

TReportRunResult RunReport(TCustomQuickRep& Report, TPageSink& Sink, const TReportRunOptions& Options) {
  // Controls print through the runner: a run needs one, even in a program
  // that never asked for previews.
  if (!ReportRunner()) InstallReportEngine();
  TReportRun Run(Report, Sink, Options);
  return Run.Execute();
}

TReportRunResult ExportReportToPdf(TCustomQuickRep& Report, const std::string& FileName) {
  TPdfSink Sink(FileName);
  return RunReport(Report, Sink);
}

TReportRunResult ExportReportToPng(TCustomQuickRep& Report, const std::string& Folder, int DotsPerInch) {
  TPngSink Sink(Folder, DotsPerInch);
  return RunReport(Report, Sink);
}

std::unique_ptr<QPrinter> NewReportPrinter(const TCustomQuickRep& Report) {
  QPrinterInfo Info = QPrinterInfo::defaultPrinter();
  if (Info.isNull()) {
    QList<QPrinterInfo> All = QPrinterInfo::availablePrinters();
    if (All.isEmpty())
      throw EReportError("No printer is installed: the report " + Report.Name() + " cannot be printed");
    Info = All.front();
  }
  auto Printer = std::make_unique<QPrinter>(Info, QPrinter::HighResolution);
  const TQRPrinterSettings& S = *Report.PrinterSettings();
  // A copy setting below 1 still prints once: 0 or -2 both give a copy count of 1.
  Printer->setCopyCount(std::max(1, S.Copies()));
  if (S.Duplex()) Printer->setDuplex(QPrinter::DuplexAuto);
  return Printer;
}

TReportRunResult PrintReport(TCustomQuickRep& Report, QPrinter* Printer) {
  // Own holds a printer made here until the run returns; a printer passed in stays the caller's.
  std::unique_ptr<QPrinter> Own;
  if (!Printer) {
    Own = NewReportPrinter(Report);
    Printer = Own.get();
  }
  const TQRPrinterSettings& S = *Report.PrinterSettings();
  // Negative page limits become 0 before the sink sees them, so -1 and 0 reach it alike.
  TPrinterSink Sink(*Printer, std::max(0, S.FirstPage()), std::max(0, S.LastPage()));
  return RunReport(Report, Sink);
}

namespace {

class TEngineRunner final : public TQRReportRunner {
public:
  void Preview(TCustomQuickRep* Report) override { PreviewReport(*Report); }
  void Print(TCustomQuickRep* Report) override { PrintReport(*Report); }
  void PrintControl(TQRPrintable* Control, int OfsX, int OfsY) override {
    // Only a run registered for the control's report receives the request; with none active the
    // call does nothing.
    if (TReportRun* Run = TReportRun::Active(Control->ParentReport())) Run->PrintControl(Control, OfsX, OfsY);
  }
};

}  // namespace

void InstallReportEngine() {
  // A function-local static lives for the rest of the program, so the pointer given to
  // SetReportRunner stays valid, and repeated installs register the same object.
  static TEngineRunner Runner;
  SetReportRunner(&Runner);
}

void InitEngineLayer() {
  static bool Started = false;
  if (Started) return;
  Started = true;
  InitReportsLayer();
  InstallReportEngine();
}
