/*
 * Shows the pages of a finished run in a dialog built on a QPrintPreviewWidget, which drives the
 * drawing: whenever it asks, every stored page is replayed onto the widget's printer at that
 * printer's resolution. The constructor lays out the toolbar row, the view and a status bar, then
 * applies the report's zoom, size, position and window state. UpdateStatus refreshes the status
 * line after page moves and preview changes. Printing and saving use the stored pages through
 * PrintPages and WritePdf, so neither runs the report again. PreviewReport runs the report into a
 * page store and shows the dialog modally between the report's preview events.
 */
#include "reports/engine/ReportPreview.h"

#include "reports/Reports.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QHBoxLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// Counted(3, "aviso", "avisos") gives "3 avisos"; an N of 1 gives "1 aviso".
QString Counted(int N, const char* One, const char* Many) {
  return N == 1 ? QStringLiteral("1 %1").arg(QString::fromUtf8(One))
                : QStringLiteral("%1 %2").arg(N).arg(QString::fromUtf8(Many));
}

}  // namespace

TReportPreview::TReportPreview(const TCustomQuickRep& Report, TPageStore Pages, TReportRunResult Result,
                               QWidget* Parent)
    : QDialog(Parent), FPages(std::move(Pages)), FResult(std::move(Result)) {
  // A report without a title is named by its component name, in the window title and in the
  // suggested PDF file name.
  FName = Report.ReportTitle().empty() ? Report.Name() : Report.ReportTitle();
  // A copy setting below 1 becomes 1; it is only the starting copy count of the print dialog.
  FCopies = std::max(1, Report.PrinterSettings()->Copies());
  setWindowTitle(QStringLiteral("Vista previa: %1").arg(Q(FName)));
  setObjectName(QStringLiteral("reportPreview"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

  // The preview draws the pages as a printer would, on paper of the
  // report's size; 96 dots to the inch are the pages' own.
  FPrinter = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  FPrinter->setOutputFormat(QPrinter::PdfFormat);
  // Full page puts the painter's origin at the paper's corner rather than at the printable area,
  // matching pages recorded from the paper edge.
  FPrinter->setFullPage(true);
  // Paper size and orientation come from the stored run, so the preview pages have the report's
  // shape.
  FPrinter->setPageLayout(FPages.Paper().Layout());
  FView = new QPrintPreviewWidget(FPrinter.get(), this);
  FView->setObjectName(QStringLiteral("pages"));
  // The widget asks for the pages again whenever it rebuilds its preview; each request replays
  // every stored page, starting a new sheet between pages but not before the first, and PlayPage
  // scales report pixels to the printer's resolution.
  QObject::connect(FView, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* Printer) {
    QPainter P(Printer);
    const auto& All = FPages.Pages();
    for (size_t I = 0; I < All.size(); ++I) {
      if (I > 0) Printer->newPage();
      PlayPage(All[I], P, Printer->resolution());
    }
  });
  // Changes the widget makes itself, such as scrolling to another page or zooming, keep the status
  // line in step.
  QObject::connect(FView, &QPrintPreviewWidget::previewChanged, this, [this] { UpdateStatus(); });

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  // BuildActions appends its toolbar row to layout(), so it must run after the layout exists and
  // before the view is added, which puts the tools above the pages.
  BuildActions();
  Layout->addWidget(FView, 1);
  auto* Bar = new QStatusBar(this);
  FStatus = new QLabel(Bar);
  FStatus->setObjectName(QStringLiteral("status"));
  Bar->addWidget(FStatus, 1);
  Layout->addWidget(Bar);

  // Zoom to width fits the page width, the other setting shows actual size, and every remaining
  // value fits the whole page.
  switch (Report.PrevInitialZoom()) {
    case qrZoomToWidth: FView->fitToWidth(); break;
    case qrZoomOther:
      FView->setZoomMode(QPrintPreviewWidget::CustomZoom);
      FView->setZoomFactor(1.0);
      break;
    default: FView->fitInView(); break;
  }

  // The report's own settings for its preview: a size and position of its
  // own, or the whole screen.
  resize(std::max(300, Report.PreviewWidth()), std::max(300, Report.PreviewHeight()));
  // The size above is at least 300 pixels each way, an unset 0 included; a position of 0, 0 counts
  // as unset and leaves placement to the window system.
  if (Report.PreviewLeft() != 0 || Report.PreviewTop() != 0) move(Report.PreviewLeft(), Report.PreviewTop());
  if (Report.PreviewInitialState() == wsMaximized) setWindowState(windowState() | Qt::WindowMaximized);
  // Sets the first status text once every widget, the label included, exists.
  UpdateStatus();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::BuildActions() {
  // Moving and zooming show their icons; what leaves the preview says so
  // in words as well, at the other end.
  auto* Row = new QHBoxLayout;
  Row->setContentsMargins(0, 0, 0, 0);
  auto* View = new QToolBar(this);
  View->setObjectName(QStringLiteral("viewTools"));
  auto* Out = new QToolBar(this);
  Out->setObjectName(QStringLiteral("outputTools"));
  Out->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Row->addWidget(View);
  Row->addStretch(1);
  Row->addWidget(Out);
  static_cast<QVBoxLayout*>(layout())->addLayout(Row);
  QStyle* S = style();
  // Each action gets an object name to be found by, an optional shortcut (none by default) and the
  // given slot on triggered.
  auto Add = [&](QToolBar* Bar, const char* Name, const char* Text, QStyle::StandardPixmap Icon, auto Slot,
                 QKeySequence Key = {}) {
    QAction* A = Bar->addAction(S->standardIcon(Icon), QString::fromUtf8(Text));
    A->setObjectName(QString::fromLatin1(Name));
    if (!Key.isEmpty()) A->setShortcut(Key);
    QObject::connect(A, &QAction::triggered, this, Slot);
    return A;
  };
  // Go clamps to 1 through PageCount, so going back on page 1 or forward on the last page stays
  // put; with no pages the widget is still sent to page 1.
  auto Go = [this](int Page) {
    FView->setCurrentPage(std::clamp(Page, 1, std::max(1, PageCount())));
    UpdateStatus();
  };
  Add(
      View, "firstPage", "Primera página", QStyle::SP_MediaSkipBackward, [Go] { Go(1); }, Qt::Key_Home);
  Add(
      View, "previousPage", "Página anterior", QStyle::SP_ArrowLeft, [this, Go] { Go(CurrentPage() - 1); },
      Qt::Key_PageUp);
  Add(
      View, "nextPage", "Página siguiente", QStyle::SP_ArrowRight, [this, Go] { Go(CurrentPage() + 1); },
      Qt::Key_PageDown);
  Add(
      View, "lastPage", "Última página", QStyle::SP_MediaSkipForward, [this, Go] { Go(PageCount()); }, Qt::Key_End);
  View->addSeparator();
  Add(View, "fitPage", "Página entera", QStyle::SP_TitleBarMaxButton, [this] { FView->fitInView(); });
  Add(View, "fitWidth", "Ancho de página", QStyle::SP_ToolBarHorizontalExtensionButton,
      [this] { FView->fitToWidth(); });
  Add(View, "actualSize", "Tamaño real (100 %)", QStyle::SP_FileDialogContentsView, [this] {
    FView->setZoomMode(QPrintPreviewWidget::CustomZoom);
    FView->setZoomFactor(1.0);
  });
  Add(
      Out, "print", "Imprimir…", QStyle::SP_DialogYesButton, [this] { AskPrint(); }, QKeySequence::Print);
  Add(
      Out, "savePdf", "Guardar como PDF…", QStyle::SP_DialogSaveButton, [this] { AskSavePdf(); }, QKeySequence::Save);
  Add(Out, "close", "Cerrar", QStyle::SP_DialogCloseButton, [this] { reject(); });
}

// With no pages the answer is 0 whatever the widget reports, which StatusText relies on.
int TReportPreview::CurrentPage() const { return PageCount() == 0 ? 0 : FView->currentPage(); }

// Example: page 2 of 5 with one warning and two errors reads Página 2 de 5 · 1 aviso · 2 errores:
// followed by the first error's text.
QString TReportPreview::StatusText() const {
  QString Text = PageCount() == 0 ? QStringLiteral("Sin páginas")
                                  : QStringLiteral("Página %1 de %2").arg(CurrentPage()).arg(PageCount());
  if (!FResult.Warnings.empty())
    Text += QStringLiteral(" · ") + Counted(static_cast<int>(FResult.Warnings.size()), "aviso", "avisos");
  if (!FResult.Errors.empty())
    Text += QStringLiteral(" · ") + Counted(static_cast<int>(FResult.Errors.size()), "error", "errores") +
            QStringLiteral(": ") + Q(FResult.Errors.front());
  return Text;
}

void TReportPreview::UpdateStatus() {
  // Signals connected before the label is built can reach this early; without the label there is
  // nothing to update.
  if (!FStatus) return;
  FStatus->setText(StatusText());
  // The tooltip lists every error, then every warning, one per line, while the status line names
  // only the first error.
  QStringList All;
  for (const std::string& E : FResult.Errors) All << Q(E);
  for (const std::string& W : FResult.Warnings) All << Q(W);
  FStatus->setToolTip(All.join(QLatin1Char('\n')));
}

void TReportPreview::SavePdf(const QString& FileName) {
  WritePdf(FPages.Pages(), FPages.Paper(), FileName.toStdString());
}

void TReportPreview::PrintOn(QPrinter& Printer, int FromPage, int ToPage) {
  PrintPages(FPages.Pages(), FPages.Paper(), Printer, FromPage, ToPage);
}

void TReportPreview::AskSavePdf() {
  QString Name =
      QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"), Q(FName) + QStringLiteral(".pdf"),
                                   QStringLiteral("Documentos PDF (*.pdf)"), nullptr, QFileDialog::DontUseNativeDialog);
  // An empty name means the dialog was cancelled.
  if (Name.isEmpty()) return;
  // Example: informe becomes informe.pdf, while Informe.PDF is kept as it is.
  if (!Name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) Name += QStringLiteral(".pdf");
  // A failure to write is shown in a message box and the preview stays open.
  try {
    SavePdf(Name);
  } catch (const Exception& E) {
    QMessageBox::warning(this, QStringLiteral("Guardar como PDF"), Q(E.Message()));
  }
}

void TReportPreview::AskPrint() {
  // Checked before a printer is built, so a system without printers gets a message instead of a
  // print dialog.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    QMessageBox::warning(this, QStringLiteral("Imprimir"),
                         QStringLiteral("No hay ninguna impresora instalada: el informe no se puede imprimir."));
    return;
  }
  QPrinter Printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  // FCopies is only the starting value; the user can change it in the dialog.
  Printer.setCopyCount(FCopies);
  QPrintDialog Dialog(&Printer, this);
  // The range offered is the report's pages; with none, 1 to 1.
  Dialog.setMinMax(1, std::max(1, PageCount()));
  if (Dialog.exec() != QDialog::Accepted) return;
  // Only an explicit page range gives limits; any other choice in the dialog gives 0 and 0, which
  // PrintOn takes as no limit.
  int From = Printer.printRange() == QPrinter::PageRange ? Printer.fromPage() : 0;
  int To = Printer.printRange() == QPrinter::PageRange ? Printer.toPage() : 0;
  try {
    PrintOn(Printer, From, To);
  } catch (const Exception& E) {
    QMessageBox::warning(this, QStringLiteral("Imprimir"), Q(E.Message()));
  }
}

void PreviewReport(TCustomQuickRep& Report) {
  TPageStore Pages;
  // The report runs before any window exists, so a run that raises shows no preview and leaves the
  // report's preview flag unchanged.
  TReportRunResult Result = RunReport(Report, Pages);
  TReportPreview Preview(Report, std::move(Pages), std::move(Result), QApplication::activeWindow());
  // The flag is set only while the dialog is open; OnPreview runs after the dialog is built and
  // before it shows.
  Report.SetShowingPreview(true);
  if (Report.OnPreview()) Report.OnPreview()(&Report);
  // exec blocks until the dialog closes; the pages live in the dialog and go with it when this
  // function returns.
  Preview.exec();
  Report.SetShowingPreview(false);
  if (Report.AfterPreview()) Report.AfterPreview()(&Report);
}
