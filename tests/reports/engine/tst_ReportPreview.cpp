// The preview window: opened by the report's Preview, modal, showing the
// run's pages on Qt's print preview widget; moving between pages, zooming,
// saving as PDF, the status line, and the report's preview settings.
#include "EngineFixtures.h"

#include "reports/engine/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class PreviewTest : public ReportFixture {
public:
  void SetUp() override {
    ReportFixture::SetUp();
    InstallReportEngine();
    SetPage(400, 300, 20);
    auto* D = AddBand("D", 100);
    auto* N = Place<TQRSysData>(D, "Number", 10, 10, 200, 20);
    N->SetData(qrsDetailNo);
    Report->SetDataSet(Table("seven", "id INTEGER", {"1", "2", "3", "4", "5", "6", "7"}));
  }
  // Lets queued close and delete events run first, so a preview that was just rejected no longer
  // counts as a visible top-level window when the loop checks for windows left open.
  void TearDown() override {
    QApplication::processEvents();
    for (QWidget* W : QApplication::topLevelWidgets())
      EXPECT_FALSE(W->isVisible()) << "window left open: " << W->windowTitle().toStdString();
  }

  // Opens the preview through the report and runs Check on it once it is
  // shown; the preview is closed afterwards.
  void WithPreview(const std::function<void(TReportPreview&)>& Check) {
    // Report->Preview() is modal and does not return until the window closes. The zero-delay timer
    // therefore fires inside the preview's own event loop. Seen is set only there and checked once
    // Preview() has returned.
    bool Seen = false;
    QTimer::singleShot(0, [&] {
      TReportPreview* P = nullptr;
      for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* Found = dynamic_cast<TReportPreview*>(W); Found && Found->isVisible()) P = Found;
      if (P) {
        Seen = true;
        // Waits until the window is exposed so the print preview widget has its pages before Check
        // looks at counts, zoom or the status line.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(P));
        Check(*P);
        // Rejecting ends the modal loop, so Preview() returns and WithPreview can go on.
        P->reject();
      }
    });
    Report->Preview();
    EXPECT_TRUE(Seen) << "no preview was shown";
  }

  // Finds an action by its object name. When none matches, it records a failure naming it and
  // returns findChild's result.
  static QAction* Action(TReportPreview& P, const char* Name) {
    auto* A = P.findChild<QAction*>(QString::fromLatin1(Name));
    EXPECT_TRUE(A) << Name;
    return A;
  }
};

// The page is 400 by 300 with margins of 20, leaving 260 tall. Detail bands of 100 fit two to a
// page, since 300 > 260. Seven records make pages of 2, 2, 2 and 1: four pages. nextPage on the
// last page stays at 4.
TEST_F(PreviewTest, ShowsThePagesAndMovesBetweenThem) {
  WithPreview([&](TReportPreview& P) {
    EXPECT_EQ(P.PageCount(), 4);
    EXPECT_EQ(P.View()->pageCount(), 4);
    EXPECT_EQ(P.windowTitle(), QStringLiteral("Vista previa: Informe"));
    auto* Status = P.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_TRUE(Status);
    EXPECT_EQ(Status->text(), QStringLiteral("P\u00e1gina 1 de 4"));
    Action(P, "nextPage")->trigger();
    EXPECT_EQ(P.CurrentPage(), 2);
    EXPECT_EQ(Status->text(), QStringLiteral("P\u00e1gina 2 de 4"));
    Action(P, "lastPage")->trigger();
    EXPECT_EQ(P.CurrentPage(), 4);
    Action(P, "nextPage")->trigger();
    EXPECT_EQ(P.CurrentPage(), 4);
    Action(P, "firstPage")->trigger();
    EXPECT_EQ(P.CurrentPage(), 1);
    Action(P, "fitWidth")->trigger();
    EXPECT_EQ(P.View()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    Action(P, "actualSize")->trigger();
    EXPECT_EQ(P.View()->zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(P.View()->zoomFactor(), 1.0);
    Action(P, "fitPage")->trigger();
    EXPECT_EQ(P.View()->zoomMode(), QPrintPreviewWidget::FitInView);
  });
}

// Needs the PDF command-line tools. It is skipped when pdftotext gives nothing. "7" is the detail
// number of the last record.
TEST_F(PreviewTest, SavesWhatItShowsAsAPdf) {
  QTemporaryDir Dir;
  std::string Pdf = Dir.filePath(QStringLiteral("preview.pdf")).toStdString();
  WithPreview([&](TReportPreview& P) { P.SavePdf(QString::fromStdString(Pdf)); });
  std::optional<std::string> Text = PdfTool("pdftotext", Pdf);
  if (!Text) GTEST_SKIP() << "no pdftotext";
  EXPECT_NE(Text->find("7"), std::string::npos);
  EXPECT_NE(PdfTool("pdfinfo", Pdf)->find("Pages:           4"), std::string::npos);
}

// "1 +" is an incomplete expression. The run still previews, and the error reaches the status
// text. The second opening checks the maximized initial state.
TEST_F(PreviewTest, TakesTheReportsPreviewSettingsAndShowsTheRunsErrors) {
  Report->SetPreviewWidth(640);
  Report->SetPreviewHeight(480);
  Report->SetPrevInitialZoom(qrZoomToWidth);
  AddExpr(Report->BandList().front(), "Bad", "1 +", 220, 10);
  WithPreview([&](TReportPreview& P) {
    EXPECT_EQ(P.size(), QSize(640, 480));
    EXPECT_EQ(P.View()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(P.StatusText().contains(QStringLiteral("1 error: Bad: Error in expression")))
        << P.StatusText().toStdString();
  });
  Report->SetPreviewInitialState(wsMaximized);
  WithPreview([&](TReportPreview& P) { EXPECT_TRUE(P.windowState() & Qt::WindowMaximized); });
}

TEST_F(PreviewTest, RunsTheReportsPreviewEvents) {
  std::vector<std::string> Events;
  // OnPreview runs while the preview is showing. AfterPreview runs once ShowingPreview() is false
  // again.
  Report->SetOnPreview([&](TObject*) { Events.push_back(Report->ShowingPreview() ? "showing" : "not yet"); });
  Report->SetAfterPreview([&](TObject*) { Events.push_back(Report->ShowingPreview() ? "still" : "closed"); });
  WithPreview([](TReportPreview&) {});
  EXPECT_EQ(Events, (std::vector<std::string>{"showing", "closed"}));
}

}  // namespace
