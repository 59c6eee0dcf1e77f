// PageOutput: where the pages of a run go as each is finished: kept in
// memory (the preview), or replayed at once into a PDF file, PNG images or
// a printer, so that printing a long report holds one page at a time.
#pragma once

#include "classes/SysUtils.h"
#include "reports/engine/PageRecorder.h"

#include <QPageLayout>

#include <memory>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QSaveFile;
class TCustomQuickRep;

OMB_EXCEPTION(EReportOutputError, Exception)

// The paper a report prints on: its size in millimetres as oriented.
struct TPaper {
  double WidthMM = 210;
  double HeightMM = 297;
  std::string Title;  // the report's title, for documents that keep one

  static TPaper OfReport(const TCustomQuickRep& Report);
  // Portrait size and orientation, as printers and PDF writers take them.
  QPageLayout Layout() const;
};

class TPageSink {
public:
  virtual ~TPageSink() = default;
  // Before the first page.
  virtual void Begin(const TPaper&) {}
  // Each page as it is finished, numbered from 1.
  virtual void AddPage(TRecordedPage&& Page, int Number) = 0;
  // After the last page, when the run went through: the output is made
  // final only then.
  virtual void End() {}
};

// Draws Page onto a paged device's painter at the device's resolution.
void PlayPage(const TRecordedPage& Page, QPainter& Painter, double DotsPerInch);

// Keeps every page, for the preview.
class TPageStore : public TPageSink {
public:
  void Begin(const TPaper& Paper) override { FPaper = Paper; }
  void AddPage(TRecordedPage&& Page, int) override { FPages.push_back(std::move(Page)); }
  const std::vector<TRecordedPage>& Pages() const { return FPages; }
  const TPaper& Paper() const { return FPaper; }

private:
  TPaper FPaper;
  std::vector<TRecordedPage> FPages;
};

// A PDF file, written whole when the run ends or not at all. Fonts are
// embedded and text stays text.
class TPdfSink : public TPageSink {
public:
  explicit TPdfSink(std::string FileName);
  ~TPdfSink() override;
  void Begin(const TPaper& Paper) override;
  void AddPage(TRecordedPage&& Page, int Number) override { WritePage(Page, Number); }
  void WritePage(const TRecordedPage& Page, int Number);
  void End() override;

private:
  std::string FFileName;
  std::unique_ptr<QSaveFile> FFile;
  std::unique_ptr<QPdfWriter> FWriter;
  std::unique_ptr<QPainter> FPainter;
  TPaper FPaper;
  int FPages = 0;
};

// One PNG image per page in a folder: page-001.png, page-002.png, ...
class TPngSink : public TPageSink {
public:
  TPngSink(std::string Folder, int DotsPerInch);
  void AddPage(TRecordedPage&& Page, int Number) override;
  const std::vector<std::string>& Files() const { return FFiles; }

private:
  std::string FFolder;
  int FDpi;
  std::vector<std::string> FFiles;
};

// A printer; pages outside FromPage..ToPage (0 for no limit) are left out.
class TPrinterSink : public TPageSink {
public:
  TPrinterSink(QPrinter& Printer, int FromPage = 0, int ToPage = 0);
  ~TPrinterSink() override;
  void Begin(const TPaper& Paper) override;
  void AddPage(TRecordedPage&& Page, int Number) override { WritePage(Page, Number); }
  void WritePage(const TRecordedPage& Page, int Number);
  void End() override;

private:
  QPrinter& FPrinter;
  int FFrom, FTo;
  std::unique_ptr<QPainter> FPainter;
  int FPrinted = 0;
};

// Replays stored pages into a PDF file or onto a printer, as the preview
// saves and prints what it shows.
void WritePdf(const std::vector<TRecordedPage>& Pages, const TPaper& Paper, const std::string& FileName);
void PrintPages(const std::vector<TRecordedPage>& Pages, const TPaper& Paper, QPrinter& Printer, int FromPage = 0,
                int ToPage = 0);
