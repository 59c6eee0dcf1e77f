// Pages recorded once and replayed: the same pixels as drawing directly,
// at any scale, with clips, transforms, pictures and text; and text that
// stays text in a PDF.
#include "reports/engine/PageOutput.h"
#include "reports/engine/PageRecorder.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TDrawing = std::function<void(QPainter&)>;

// A bit of everything a page holds.
void DrawSample(QPainter& P) {
  P.fillRect(QRect(10, 10, 100, 40), QColor(200, 220, 255));
  P.setPen(QPen(Qt::darkRed, 3, Qt::DashLine));
  P.drawLine(10, 70, 190, 70);
  P.setBrush(Qt::darkGreen);
  P.setPen(Qt::NoPen);
  P.drawEllipse(QRect(120, 10, 60, 40));
  QImage Picture(8, 8, QImage::Format_RGB32);
  Picture.fill(Qt::magenta);
  P.drawImage(QRect(150, 80, 32, 32), Picture);
  QFont F(QStringLiteral("Arial"));
  F.setPixelSize(16);
  F.setBold(true);
  P.setFont(F);
  P.setPen(Qt::black);
  P.drawText(QPoint(10, 100), QStringLiteral("Ca\u00f1a 12,50 \u20ac"));
  // Cut by a clip, then moved by a transform.
  P.save();
  P.setClipRect(QRect(10, 110, 40, 30));
  P.fillRect(QRect(0, 100, 200, 100), Qt::blue);
  P.restore();
  P.save();
  P.translate(60, 120);
  P.scale(2, 2);
  P.fillRect(QRect(0, 0, 10, 10), Qt::red);
  P.restore();
  QPainterPath Path;
  Path.moveTo(100, 180);
  Path.lineTo(140, 140);
  Path.lineTo(180, 180);
  P.strokePath(Path, QPen(Qt::darkBlue, 2));
}

QImage Draw(const TDrawing& Drawing, double Scale) {
  QImage Image(qRound(200 * Scale), qRound(200 * Scale), QImage::Format_RGB32);
  Image.fill(Qt::white);
  QPainter P(&Image);
  P.scale(Scale, Scale);
  Drawing(P);
  return Image;
}

QImage Replayed(const TDrawing& Drawing, double Scale) {
  TRecordedPage Page(200, 200);
  {
    TPageRecorder Recorder(Page);
    QPainter P(&Recorder);
    Drawing(P);
  }
  EXPECT_FALSE(Page.Empty());
  return Draw([&](QPainter& P) { Page.Play(P); }, Scale);
}

// The share of pixels that differ by more than a little.
double Differing(const QImage& A, const QImage& B) {
  if (A.size() != B.size()) return 1;
  int N = 0;
  for (int Y = 0; Y < A.height(); ++Y)
    for (int X = 0; X < A.width(); ++X) {
      QRgb P = A.pixel(X, Y), Q = B.pixel(X, Y);
      if (std::abs(qRed(P) - qRed(Q)) + std::abs(qGreen(P) - qGreen(Q)) + std::abs(qBlue(P) - qBlue(Q)) > 60) ++N;
    }
  return static_cast<double>(N) / (A.width() * A.height());
}

class Replays : public ::testing::TestWithParam<double> {};

TEST_P(Replays, ShowWhatDrawingDirectlyShows) {
  double Scale = GetParam();
  QImage Direct = Draw(DrawSample, Scale), Again = Replayed(DrawSample, Scale);
  // Text may land a pixel apart where glyphs are laid out again.
  EXPECT_LT(Differing(Direct, Again), 0.002) << "at scale " << Scale;
  // The clip held: blue only inside it.
  auto At = [&](int X, int Y) { return QColor(Again.pixel(qRound(X * Scale), qRound(Y * Scale))); };
  EXPECT_EQ(At(20, 120), QColor(Qt::blue));
  EXPECT_EQ(At(80, 180), QColor(Qt::white));
  EXPECT_EQ(At(75, 135), QColor(Qt::red));  // scaled twice
  EXPECT_EQ(At(165, 95), QColor(Qt::magenta));
}

INSTANTIATE_TEST_SUITE_P(PageRecorder, Replays, ::testing::Values(1.0, 2.0, 1200.0 / 96 / 8));

TEST(PageRecorder, TextKeepsItsSizeOnADeviceOfAnotherResolution) {
  // Fonts are given in pixels at 96 to the inch; on a page of 300 dots to
  // the inch scaled to fit, text is as tall as the rest of the page.
  auto Text = [](QPainter& P) {
    QFont F(QStringLiteral("Arial"));
    F.setPointSize(24);  // points too, not only pixels
    P.setFont(F);
    P.setPen(Qt::black);
    P.drawText(QPoint(10, 60), QStringLiteral("HHHH"));
  };
  TRecordedPage Page(200, 100);
  {
    TPageRecorder Recorder(Page);
    QPainter P(&Recorder);
    Text(P);
  }
  QImage Image(625, 313, QImage::Format_RGB32);
  Image.setDotsPerMeterX(11811);  // 300 dots to the inch
  Image.setDotsPerMeterY(11811);
  Image.fill(Qt::white);
  {
    QPainter P(&Image);
    PlayPage(Page, P, 300);
  }
  int Top = -1, Bottom = -1;
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      if (qGray(Image.pixel(X, Y)) < 128) {
        if (Top < 0) Top = Y;
        Bottom = Y;
        break;
      }
  // A capital of 24 points is about 17 pixels at 96 to the inch: 54 here.
  int Expected = qRound(QFontMetrics(QFont(QStringLiteral("Arial"), 24)).capHeight() * 300.0 / 96);
  EXPECT_NEAR(Bottom - Top + 1, Expected, 4);
}

TEST(PageRecorder, TextStaysTextInAPdf) {
  if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0) GTEST_SKIP() << "no pdftotext";
  QTemporaryDir Dir;
  QString Pdf = Dir.filePath(QStringLiteral("page.pdf"));
  TRecordedPage Page(794, 1123);
  {
    TPageRecorder Recorder(Page);
    QPainter P(&Recorder);
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(13);
    P.setFont(F);
    P.drawText(QPoint(40, 60), QStringLiteral("Se\u00f1ores clientes"));
    P.drawText(QPoint(40, 90), QStringLiteral("Total 1.234,56 \u20ac"));
  }
  WritePdf({}, TPaper{}, Pdf.toStdString());  // an empty run still makes a valid file
  std::vector<TRecordedPage> Pages;
  Pages.push_back(std::move(Page));
  WritePdf(Pages, TPaper{}, Pdf.toStdString());
  QProcess P;
  P.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
  ASSERT_TRUE(P.waitForFinished());
  QString Text = QString::fromUtf8(P.readAllStandardOutput());
  EXPECT_TRUE(Text.contains(QStringLiteral("Se\u00f1ores clientes"))) << Text.toStdString();
  EXPECT_TRUE(Text.contains(QStringLiteral("Total 1.234,56 \u20ac"))) << Text.toStdString();
  EXPECT_LT(Text.indexOf(QStringLiteral("Se\u00f1ores")), Text.indexOf(QStringLiteral("Total")));
}

}  // namespace
