// The look of reports on screen, checked on grabbed pixels: the white page
// and its margin guides, bands with their names, and every printable as
// its properties say. The sample reports are painted whole as well; with
// OMB_WRITE_SCREENSHOTS naming a folder, their pages are written there as
// PNG images (docs/screenshots/README.md).
#include "../controls/GuiTest.h"
#include "SampleReports.h"
#include "reports/ReportPainting.h"

#include <QDir>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// A report shown on a form of its size. The report goes first: freeing
// the form would free it as a child.
struct TShownReport {
  TObjectPtr<TForm> Form;
  TObjectPtr<TQuickRep> Report;
};

class Painting : public GuiTest {
protected:
  void SetUp() override {
    RegisterReportClasses();
    // Painting runs inside Qt's paint events, which hand errors here.
    Application->SetOnException([this](TObject*, Exception& E) { Errors.push_back(E.Message()); });
  }
  void TearDown() override {
    QApplication::processEvents();
    EXPECT_TRUE(Errors.empty()) << "painting failed: " << Errors.front();
    GuiTest::TearDown();
  }

  static TShownReport Show(TQuickRep* Report) {
    TShownReport S{nullptr, TObjectPtr<TQuickRep>(Report)};
    S.Form.reset(new TForm(nullptr));
    S.Form->SetClientWidth(Report->Width());
    S.Form->SetClientHeight(Report->Height());
    Report->SetParent(S.Form.get());
    Report->SetBounds(0, 0, Report->Width(), Report->Height());
    S.Form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(S.Form->Widget()));
    return S;
  }

  // A report of the default page with one band of the given colour.
  static TQRBand* NewBand(TQuickRep* R, int Height, TColor Color = clWhite, const char* Name = "Banda") {
    auto* B = new TQRBand(R);
    B->SetName(Name);
    B->SetParent(R);
    B->SetHeight(Height);
    B->SetColor(Color);
    return B;
  }

  template <class T>
  static T* Put(TQRCustomBand* Band, int L, int T_, int W, int H) {
    auto* P = new T(Band->Owner());
    P->SetParent(Band);
    P->SetBounds(L, T_, W, H);
    return P;
  }

  static QImage Grab(TControl* C) { return C->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  static bool IsWhite(QColor C) { return C == QColor(Qt::white); }
  // Text pixels, whatever the antialiasing left of them.
  static bool IsDark(QColor C) { return C.lightness() < 128; }

  // Pixels of Img inside R (clipped to the image) for which Test holds.
  static int Count(const QImage& Img, const TRect& R, const std::function<bool(QColor)>& Test) {
    int N = 0;
    for (int Y = std::max(0, R.Top); Y < std::min(Img.height(), R.Bottom); ++Y)
      for (int X = std::max(0, R.Left); X < std::min(Img.width(), R.Right); ++X)
        if (Test(Img.pixelColor(X, Y))) ++N;
    return N;
  }

  // The columns (or rows) of R that hold a pixel for which Test holds.
  static std::pair<int, int> Extent(const QImage& Img, const TRect& R, const std::function<bool(QColor)>& Test,
                                    bool Rows = false) {
    int First = -1, Last = -1;
    for (int Y = R.Top; Y < R.Bottom; ++Y)
      for (int X = R.Left; X < R.Right; ++X)
        if (Img.valid(X, Y) && Test(Img.pixelColor(X, Y))) {
          int V = Rows ? Y : X;
          if (First < 0 || V < First) First = V;
          if (V > Last) Last = V;
        }
    return {First, Last};
  }

  // Where a band's caption lies, in band coordinates, when a corner is
  // free of its controls: bottom left, bottom right, top left, top right.
  static std::optional<TRect> FreeCaptionCorner(TQRCustomBand* B) {
    TBitmap Probe;
    TCanvas& C = *Probe.Canvas();
    ReportPainting::UseAidFont(C);
    std::string Kind = BandTypeName(B->BandType());
    if (auto* G = dynamic_cast<TQRGroup*>(B); G && !G->Expression().empty()) Kind += ": " + G->Expression();
    std::string Caption = B->Name() + " (" + Kind + ")";
    int W = C.TextWidth(Caption), H = C.TextHeight(Caption);
    int Bottom = B->Height() - H - 1;
    if (Bottom < 1) return std::nullopt;
    for (TPoint P : {TPoint{2, Bottom}, TPoint{B->Width() - 2 - W, Bottom}, TPoint{2, 1}, TPoint{B->Width() - 2 - W, 1}}) {
      TRect T(P.X, P.Y, P.X + W, P.Y + H);
      bool Free = true;
      for (int I = 0; I < B->ControlCount(); ++I) {
        TRect C = B->Controls(I)->BoundsRect();
        if (C.Left < T.Right && C.Right > T.Left && C.Top < T.Bottom && C.Bottom > T.Top) Free = false;
      }
      if (Free) return T;
    }
    return std::nullopt;
  }

  std::vector<std::string> Errors;
};

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

TEST_F(Painting, ThePageIsWhiteWithDottedGuidesOnItsMargins) {
  auto S = Show(new TQuickRep(nullptr));
  TQuickRep* R = S.Report.get();
  R->Page()->SetTopMargin(15);
  R->Page()->SetLeftMargin(20);
  R->Page()->SetRightMargin(25);
  R->Page()->SetBottomMargin(30);
  QImage Img = Grab(R);
  ASSERT_EQ(Img.size(), QSize(R->PageWidthPixels(), R->PageLengthPixels()));
  TRect M = R->PrintableRect();
  auto NotWhite = [](QColor C) { return !IsWhite(C); };
  // Guides on the margin pixels, dotted, and nothing on either side of them.
  for (int X : {M.Left, M.Right - 1}) {
    int N = Count(Img, TRect(X, 0, X + 1, Img.height()), NotWhite);
    EXPECT_GT(N, Img.height() / 3) << X;
    EXPECT_LT(N, Img.height()) << "dotted, not solid: " << X;
    EXPECT_EQ(Count(Img, TRect(X - 1, M.Top + 1, X, M.Bottom - 1), NotWhite), 0) << X;
    EXPECT_EQ(Count(Img, TRect(X + 1, M.Top + 1, X + 2, M.Bottom - 1), NotWhite), 0) << X;
  }
  for (int Y : {M.Top, M.Bottom - 1}) {
    EXPECT_GT(Count(Img, TRect(0, Y, Img.width(), Y + 1), NotWhite), Img.width() / 3) << Y;
    EXPECT_EQ(Count(Img, TRect(M.Left + 1, Y - 1, M.Right - 1, Y), NotWhite), 0) << Y;
    EXPECT_EQ(Count(Img, TRect(M.Left + 1, Y + 1, M.Right - 1, Y + 2), NotWhite), 0) << Y;
  }
  // Guides are design aids: light grey, never black.
  EXPECT_EQ(Count(Img, TRect(0, 0, Img.width(), Img.height()), IsDark), 0);
  // Everything else is white paper.
  int Lines = 2 * Img.height() + 2 * Img.width() - 4;
  EXPECT_GE(Count(Img, TRect(0, 0, Img.width(), Img.height()), IsWhite), Img.width() * Img.height() - Lines);
}

TEST_F(Painting, TheReportFrameLiesOnTheMarginsAndColumnsAreMarked) {
  auto S = Show(new TQuickRep(nullptr));
  TQuickRep* R = S.Report.get();
  R->Frame()->SetDrawTop(true);
  R->Frame()->SetDrawLeft(true);
  R->Frame()->SetColor(clRed);
  R->Frame()->SetWidth(2);
  R->Page()->SetColumns(3);
  R->Page()->SetColumnSpace(10);
  QImage Img = Grab(R);
  TRect M = R->PrintableRect();
  auto Red = [](QColor C) { return C == QColor(Qt::red); };
  EXPECT_EQ(Count(Img, TRect(M.Left, M.Top, M.Right, M.Top + 2), Red), 2 * M.Width());
  EXPECT_EQ(Count(Img, TRect(M.Left, M.Top, M.Left + 2, M.Bottom), Red), 2 * M.Height());
  EXPECT_EQ(Count(Img, TRect(0, 0, Img.width(), Img.height()), Red), 2 * M.Width() + 2 * M.Height() - 4);
  // The columns' edges: between the first and second column a gap of 10 mm.
  int Space = TenthsToPixels(100, 100), Width = (M.Width() - 2 * Space) / 3;
  int Mid = M.Top + M.Height() / 2;
  auto Guide = [](QColor C) { return !IsWhite(C); };
  for (int X : {M.Left + Width - 1, M.Left + Width + Space, M.Left + 2 * Width + Space - 1, M.Left + 2 * (Width + Space)})
    EXPECT_GT(Count(Img, TRect(X, M.Top + 2, X + 1, M.Bottom - 1), Guide), 0) << X;
  EXPECT_EQ(Count(Img, TRect(M.Left + Width, Mid, M.Left + Width + Space, Mid + 1), Guide), 0);
}

// ---------------------------------------------------------------------------
// The sample reports, whole
// ---------------------------------------------------------------------------

// The page on a grey desk with a shadow, as the designer shows it.
QImage OnDesk(const QImage& Page) {
  const int Margin = 16, Shadow = 4;
  QImage Desk(Page.width() + 2 * Margin, Page.height() + 2 * Margin, QImage::Format_RGB32);
  Desk.fill(QColor(160, 160, 160));
  QPainter P(&Desk);
  P.fillRect(Margin + Shadow, Margin + Shadow, Page.width(), Page.height(), QColor(110, 110, 110));
  P.drawImage(Margin, Margin, Page);
  return Desk;
}

const char* const BuiltInCode = "built-in-code";

std::vector<std::string> SampleNames() {
  std::vector<std::string> R{BuiltInCode};
  for (const std::string& F : SampleReports::RealReportFiles()) R.push_back(F.substr(0, F.rfind('.')));
  return R;
}

class SamplePages : public Painting, public ::testing::WithParamInterface<std::string> {};

TEST_P(SamplePages, PaintAsDesignedWithEveryBandNamed) {
  auto* Report = new TQuickRep(nullptr);
  if (GetParam() == BuiltInCode) {
    Report->Free();
    Report = SampleReports::BuildSampleReport();
  } else {
    TObjectPtr<TQuickRep> Hold(Report);
    ImportReportText(ReadFileBytes(SampleReports::RealReportPath(GetParam() + ".dfm")), Report);
    Hold.release();
  }
  auto S = Show(Report);
  QImage Img = Grab(Report);
  ASSERT_FALSE(Img.isNull());
  EXPECT_TRUE(IsWhite(Img.pixelColor(1, 1)));
  EXPECT_TRUE(IsWhite(Img.pixelColor(Img.width() - 2, Img.height() - 2)));

  // Each band's name, small and grey, in the first corner its controls
  // leave free.
  int Named = 0;
  for (TQRCustomBand* B : Report->BandList()) {
    // Bands a design lets run off its page are not seen.
    if (B->Top() + B->Height() > Img.height()) continue;
    std::optional<TRect> Corner = FreeCaptionCorner(B);
    if (!Corner) continue;
    ++Named;
    Corner->Left += B->Left();
    Corner->Right += B->Left();
    Corner->Top += B->Top();
    Corner->Bottom += B->Top();
    EXPECT_GT(Count(Img, *Corner, [](QColor C) { return !IsWhite(C) && C.lightness() < 230; }), 10) << B->Name();
    EXPECT_EQ(Count(Img, *Corner, [](QColor C) { return C.lightness() < 100; }), 0)
        << B->Name() << ": design aids stay light";
  }
  if (GetParam() == BuiltInCode) {
    EXPECT_EQ(Named, 9);
  }

  if (const char* Dir = std::getenv("OMB_WRITE_SCREENSHOTS"); Dir && *Dir) {
    QDir().mkpath(QString::fromUtf8(Dir));
    QString File = QDir(QString::fromUtf8(Dir)).filePath(QString::fromStdString(GetParam() + ".png"));
    EXPECT_TRUE(OnDesk(Img).save(File, "PNG")) << File.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePages, ::testing::ValuesIn(SampleNames()), [](const auto& Info) {
  std::string N = Info.param;
  for (char& C : N)
    if (!std::isalnum(static_cast<unsigned char>(C))) C = '_';
  return "s" + N;
});

}  // namespace
