/*
 * Turns finished pages into output: one PDF file, one PNG image per page, or pages on a printer.
 * The PDF and printer sinks take Begin, then one page per call numbered from 1, then End. Each
 * creates its painter on the first page it draws, and later pages start with newPage. The PDF goes
 * through a QSaveFile, so the target file is replaced only when End commits it. PlayPage is the
 * shared drawing step: it scales the page's 96-per-inch coordinates to the device's resolution.
 * WritePdf and PrintPages drive the same two sinks over pages the preview already holds.
 */
#include "reports/engine/PageOutput.h"

#include "reports/Reports.h"

#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <cstdio>

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// Report pixels are 96 to the inch.
void ScaleTo(QPainter& Painter, double DotsPerInch) { Painter.scale(DotsPerInch / 96.0, DotsPerInch / 96.0); }

}  // namespace

// The page values are divided by 10 to give millimetres, so a width value of 2100 gives 210 mm.
TPaper TPaper::OfReport(const TCustomQuickRep& Report) {
  TPaper P;
  P.WidthMM = Report.Page()->Values(TQRPage::vWidth) / 10.0;
  P.HeightMM = Report.Page()->Values(TQRPage::vLength) / 10.0;
  P.Title = Report.ReportTitle();
  return P;
}

// Sizes below 1 mm are raised to 1 so the page size is never empty. A paper wider than tall is
// passed with its sides swapped and the orientation set to landscape: 297 × 210 gives a 210 × 297
// size, landscape. Margins are zero, so drawing starts at the paper's corner.
QPageLayout TPaper::Layout() const {
  double W = std::max(1.0, WidthMM), H = std::max(1.0, HeightMM);
  bool Landscape = W > H;
  QPageSize Size(Landscape ? QSizeF(H, W) : QSizeF(W, H), QPageSize::Millimeter, QString(),
                 QPageSize::FuzzyOrientationMatch);
  return QPageLayout(Size, Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The save and restore keep the scale from piling up when the same painter draws page after page.
void PlayPage(const TRecordedPage& Page, QPainter& Painter, double DotsPerInch) {
  Painter.save();
  ScaleTo(Painter, DotsPerInch);
  Page.Play(Painter);
  Painter.restore();
}

// ---------------------------------------------------------------------------
// PDF
// ---------------------------------------------------------------------------

TPdfSink::TPdfSink(std::string FileName) : FFileName(std::move(FileName)) {}

// The painter and writer go first so that nothing writes to the file after it is cancelled. After
// a successful End, FFile is already null, so the existing file is left untouched.
TPdfSink::~TPdfSink() {
  // A run that did not end leaves no file behind.
  FPainter.reset();
  FWriter.reset();
  if (FFile) FFile->cancelWriting();
}

// Must come before any page. With a resolution of 1200, PlayPage scales by 1200 / 96 = 12.5.
void TPdfSink::Begin(const TPaper& Paper) {
  FPaper = Paper;
  FFile = std::make_unique<QSaveFile>(Q(FFileName));
  if (!FFile->open(QIODevice::WriteOnly))
    throw EReportOutputError("Cannot write " + FFileName + ": " + FFile->errorString().toStdString());
  FWriter = std::make_unique<QPdfWriter>(FFile.get());
  FWriter->setCreator(QStringLiteral("Ombrel"));
  FWriter->setTitle(Q(Paper.Title));
  FWriter->setResolution(1200);
  FWriter->setPageLayout(Paper.Layout());
}

// Beginning the painter opens the first page, so only the later pages need newPage. The page
// number is not used.
void TPdfSink::WritePage(const TRecordedPage& Page, int) {
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(FWriter.get())) throw EReportOutputError("Cannot write the PDF file " + FFileName);
  } else {
    FWriter->newPage();
  }
  PlayPage(Page, *FPainter, FWriter->resolution());
  ++FPages;
}

// A painter begun and ended with nothing drawn gives the one blank page.
void TPdfSink::End() {
  // A PDF holds at least one page: a run without any gives a blank one.
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>();
    FPainter->begin(FWriter.get());
  }
  FPainter->end();
  FPainter.reset();
  FWriter.reset();
  // Only the commit replaces FFileName; if it fails, the error text comes from the save file.
  if (!FFile->commit())
    throw EReportOutputError("Cannot write " + FFileName + ": " + FFile->errorString().toStdString());
  FFile.reset();
}

// ---------------------------------------------------------------------------
// PNG
// ---------------------------------------------------------------------------

TPngSink::TPngSink(std::string Folder, int DotsPerInch) : FFolder(std::move(Folder)), FDpi(DotsPerInch) {
  // The range is checked before any folder is made, so a bad resolution leaves nothing on disk.
  if (FDpi < 10 || FDpi > 1200)
    throw EReportOutputError(Format("A resolution of %d dots per inch is out of range", {FDpi}));
  if (!QDir().mkpath(Q(FFolder))) throw EReportOutputError("Cannot make the folder " + FFolder);
}

// For a page of 794 × 1123 at 300 dpi, the scale is 3.125 and the image is 2481 × 3509. The
// resolution is stored as 300 / 0.0254 ≈ 11811 dots per metre.
void TPngSink::AddPage(TRecordedPage&& Page, int Number) {
  double Scale = FDpi / 96.0;
  QImage Image(qRound(Page.Width() * Scale), qRound(Page.Height() * Scale), QImage::Format_RGB32);
  int DotsPerMeter = qRound(FDpi / 0.0254);
  Image.setDotsPerMeterX(DotsPerMeter);
  Image.setDotsPerMeterY(DotsPerMeter);
  // RGB32 has no transparency, so the page is painted white before anything is drawn on it.
  Image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is saved.
    QPainter P(&Image);
    P.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    PlayPage(Page, P, FDpi);
  }
  char Name[32];
  // Page 7 gives page-007.png; from page 1000 on, the name has more digits.
  std::snprintf(Name, sizeof Name, "page-%03d.png", Number);
  std::string Path = (QDir(Q(FFolder)).filePath(QString::fromLatin1(Name))).toStdString();
  QSaveFile File(Q(Path));
  // Writing through a save file means a failed save leaves no half-written image under that name.
  if (!File.open(QIODevice::WriteOnly) || !Image.save(&File, "PNG") || !File.commit())
    throw EReportOutputError("Cannot write " + Path + ": " + File.errorString().toStdString());
  FFiles.push_back(Path);
}

// ---------------------------------------------------------------------------
// Printer
// ---------------------------------------------------------------------------

TPrinterSink::TPrinterSink(QPrinter& Printer, int FromPage, int ToPage)
    : FPrinter(Printer), FFrom(FromPage), FTo(ToPage) {}

TPrinterSink::~TPrinterSink() {
  // An active painter here means End never ran, so the print job is aborted rather than finished.
  if (FPainter && FPainter->isActive()) {
    FPrinter.abort();
    FPainter->end();
  }
}

void TPrinterSink::Begin(const TPaper& Paper) {
  // Pages are drawn from the corner of the paper, margins included.
  FPrinter.setFullPage(true);
  FPrinter.setPageLayout(Paper.Layout());
  FPrinter.setDocName(Q(Paper.Title.empty() ? std::string("Report") : Paper.Title));
}

// Pages outside the range return before the painter begins. With FromPage 3, the job therefore
// starts on page 3 and page 3 is the first sheet. A limit of 0 on either side means no limit on
// that side.
void TPrinterSink::WritePage(const TRecordedPage& Page, int Number) {
  if ((FFrom > 0 && Number < FFrom) || (FTo > 0 && Number > FTo)) return;
  if (!FPainter) {
    FPainter = std::make_unique<QPainter>();
    if (!FPainter->begin(&FPrinter))
      throw EReportOutputError("The printer " + FPrinter.printerName().toStdString() + " cannot be printed on");
  } else {
    FPrinter.newPage();
  }
  PlayPage(Page, *FPainter, FPrinter.resolution());
  ++FPrinted;
}

// When no page fell inside the range, there is no painter and no job was started.
void TPrinterSink::End() {
  if (FPainter) FPainter->end();
  FPainter.reset();
}

void WritePdf(const std::vector<TRecordedPage>& Pages, const TPaper& Paper, const std::string& FileName) {
  TPdfSink Sink(FileName);
  Sink.Begin(Paper);
  // Pages are numbered by their index plus one, just as a run numbers them.
  for (size_t I = 0; I < Pages.size(); ++I) Sink.WritePage(Pages[I], static_cast<int>(I) + 1);
  Sink.End();
}

void PrintPages(const std::vector<TRecordedPage>& Pages, const TPaper& Paper, QPrinter& Printer, int FromPage,
                int ToPage) {
  TPrinterSink Sink(Printer, FromPage, ToPage);
  Sink.Begin(Paper);
  for (size_t I = 0; I < Pages.size(); ++I) Sink.WritePage(Pages[I], static_cast<int>(I) + 1);
  Sink.End();
}
