// ReportPreview: the window that shows the pages of a run, on Qt's print
// preview widget: moving between pages, zooming (whole page, page width,
// actual size), printing, saving as PDF, and a status line with the page
// and what the run had to say.
#pragma once

#include "reports/engine/PageOutput.h"
#include "reports/engine/ReportEngine.h"

#include <QDialog>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class TCustomQuickRep;

class TReportPreview : public QDialog {
public:
  // Shows Pages, as Report's preview settings say (size, position, state,
  // first zoom). Report is only read here.
  TReportPreview(const TCustomQuickRep& Report, TPageStore Pages, TReportRunResult Result, QWidget* Parent = nullptr);
  ~TReportPreview() override;

  QPrintPreviewWidget* View() const { return FView; }
  int PageCount() const { return static_cast<int>(FPages.Pages().size()); }
  int CurrentPage() const;
  // The status line's text: the page and what the run had to say.
  QString StatusText() const;
  const TReportRunResult& Result() const { return FResult; }

  // What the buttons do after asking: the whole report into FileName, and
  // onto Printer (pages FromPage to ToPage; 0 for no limit).
  void SavePdf(const QString& FileName);
  void PrintOn(QPrinter& Printer, int FromPage = 0, int ToPage = 0);

private:
  void BuildActions();
  void UpdateStatus();
  void AskSavePdf();
  void AskPrint();

  TPageStore FPages;
  TReportRunResult FResult;
  std::string FName;
  std::unique_ptr<QPrinter> FPrinter;
  QPrintPreviewWidget* FView = nullptr;
  QLabel* FStatus = nullptr;
  int FCopies = 1;
};
