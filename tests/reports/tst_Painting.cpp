// The look of reports on screen, checked on grabbed pixels: the white page
// and its margin guides, bands with their names, and every printable as
// its properties say. The sample reports are painted whole as well; with
// OMB_WRITE_SCREENSHOTS naming a folder, their pages are written there as
// PNG images (docs/screenshots/README.md).
#include "support/GuiTest.h"
#include "support/RealReports.h"
#include "support/SampleReports.h"
#include "data/SqlDataSets.h"
#include "reports/ReportPainting.h"

#include <QDir>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

namespace {

// A report shown on a form of its size. The report is freed first (members
// go in reverse): freeing the form would free it as a child.
struct TShownReport {
  TObjectPtr<TForm> Form;
  TObjectPtr<TQuickRep> Report;
};

class Painting : public GuiTest {
protected:
  void SetUp() override {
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

  // A band of the given height and colour on R.
  static TQRBand* NewBand(TQuickRep* R, int Height, TColor Color = clWhite, const char* Name = "Banda") {
    auto* B = new TQRBand(R);
    B->SetName(Name);
    B->SetParent(R);
    B->SetHeight(Height);
    B->SetColor(Color);
    return B;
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
    for (TPoint P :
         {TPoint{2, Bottom}, TPoint{B->Width() - 2 - W, Bottom}, TPoint{2, 1}, TPoint{B->Width() - 2 - W, 1}}) {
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

QColor Q(TColor C) { return ColorToQColor(C); }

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
  for (int X :
       {M.Left + Width - 1, M.Left + Width + Space, M.Left + 2 * Width + Space - 1, M.Left + 2 * (Width + Space)})
    EXPECT_GT(Count(Img, TRect(X, M.Top + 2, X + 1, M.Bottom - 1), Guide), 0) << X;
  EXPECT_EQ(Count(Img, TRect(M.Left + Width, Mid, M.Left + Width + Space, Mid + 1), Guide), 0);
}

// ---------------------------------------------------------------------------
// Bands
// ---------------------------------------------------------------------------

TEST_F(Painting, BandsShowInTheirOrderAndColourWithTheirNamesSmallAndGrey) {
  auto S = Show(new TQuickRep(nullptr));
  TQuickRep* R = S.Report.get();
  // Made out of order; laid out as the band types go.
  TQRBand* Footer = NewBand(R, 30, RGB(255, 230, 230), "Pie");
  Footer->SetBandType(rbPageFooter);
  TQRBand* Detail = NewBand(R, 30, RGB(230, 255, 230), "D");
  Detail->SetBandType(rbDetail);
  TQRBand* Title = NewBand(R, 40, RGB(230, 230, 255), "UnTituloDeNombreLargo");
  QImage Img = Grab(R);
  // Down the page at the middle: the title's colour, the detail's, the footer's.
  std::vector<QColor> Runs;
  for (int Y = 0; Y < Img.height(); ++Y) {
    QColor C = Img.pixelColor(Img.width() / 2, Y);
    if (C.saturation() > 0 && (Runs.empty() || Runs.back() != C)) Runs.push_back(C);
  }
  EXPECT_EQ(Runs, (std::vector<QColor>{QColor(230, 230, 255), QColor(230, 255, 230), QColor(255, 230, 230)}));
  // Each name in its band's bottom-left corner, light grey on the band, its
  // length showing in the width it takes.
  std::map<std::string, int> Widths;
  for (TQRBand* B : {Title, Detail, Footer}) {
    QImage BI = Grab(B);
    QColor Back = Q(B->Color());
    TRect Corner(0, B->Height() - 13, B->Width() / 2, B->Height() - 1);
    auto Ink = [&](QColor C) { return C != Back && C.saturation() < 40; };
    auto [First, Last] = Extent(BI, Corner, Ink);
    EXPECT_GE(First, 1) << B->Name();
    EXPECT_LE(First, 4) << B->Name();
    EXPECT_EQ(Count(BI, Corner, [](QColor C) { return C.lightness() < 100; }), 0) << B->Name();
    EXPECT_EQ(Count(BI, TRect(0, 0, B->Width(), B->Height() - 13), Ink), 0) << B->Name() << ": only in the corner";
    Widths[B->Name()] = Last - First;
  }
  EXPECT_GT(Widths["UnTituloDeNombreLargo"], Widths["D"] + 50);
  EXPECT_GT(Widths["Pie"], Widths["D"]);
}

TEST_F(Painting, ABandNameMovesToAFreeCornerAndAFrameEdgesTheBand) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 40, clWhite, "Detalle");
  auto* L = Put<TQRLabel>(B, 0, 20, 200, 20);
  L->SetCaption("Cliente");
  B->Frame()->SetDrawTop(true);
  B->Frame()->SetColor(clRed);
  QImage Img = Grab(B);
  auto Grey = [](QColor C) { return C.saturation() < 40 && C.lightness() > 100 && C.lightness() < 230; };
  EXPECT_GT(Count(Img, TRect(B->Width() - 100, 26, B->Width(), 40), Grey), 10) << "bottom right, the label on the left";
  EXPECT_EQ(Count(Img, TRect(200, 0, B->Width() - 100, 39), Grey), 0) << "above the dotted line at its bottom";
  EXPECT_EQ(Count(Img, TRect(0, 0, B->Width(), 1), [](QColor C) { return C == QColor(Qt::red); }), B->Width());
  EXPECT_EQ(Count(Img, TRect(0, 1, B->Width(), 40), [](QColor C) { return C == QColor(Qt::red); }), 0);
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

struct TShapeCase {
  TQRShapeType Shape;
  int PenWidth;
  std::vector<int> PenRows, PenCols;  // rows and columns wholly in the pen's colour
  std::vector<TPoint> Inside;         // points in the brush's colour
  std::vector<TPoint> Clear;          // points inside the bounds where the band shows
};

void PrintTo(const TShapeCase& K, std::ostream* Os) {
  *Os << GetEnumName(TypeInfo<TQRShapeType>(), static_cast<int>(K.Shape)) << " pen " << K.PenWidth;
}

class Shapes : public Painting, public ::testing::WithParamInterface<TShapeCase> {};

// A 40 x 30 shape with a navy pen and a yellow brush on a white band.
TEST_P(Shapes, DrawWithTheirPenAndBrushInsideTheirBounds) {
  const TShapeCase& K = GetParam();
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  auto* Sh = Put<TQRShape>(B, 100, 15, 40, 30);
  Sh->SetShape(K.Shape);
  Sh->Pen()->SetColor(clNavy);
  Sh->Pen()->SetWidth(K.PenWidth);
  Sh->Brush()->SetColor(clYellow);
  QImage Img = Grab(B);
  auto Navy = [](QColor C) { return C == QColor(0, 0, 128); };
  auto At = [&](int X, int Y) { return Img.pixelColor(100 + X, 15 + Y); };
  for (int Y : K.PenRows) EXPECT_EQ(Count(Img, TRect(100, 15 + Y, 140, 16 + Y), Navy), 40) << "row " << Y;
  for (int X : K.PenCols) EXPECT_EQ(Count(Img, TRect(100 + X, 15, 101 + X, 45), Navy), 30) << "column " << X;
  for (TPoint P : K.Inside) EXPECT_EQ(At(P.X, P.Y), QColor(Qt::yellow)) << P.X << "," << P.Y;
  for (TPoint P : K.Clear) EXPECT_EQ(At(P.X, P.Y), QColor(Qt::white)) << P.X << "," << P.Y;
  int All = Count(Img, TRect(0, 0, Img.width(), Img.height()), Navy);
  EXPECT_EQ(Count(Img, TRect(100, 15, 140, 45), Navy), All) << "nothing outside the bounds";
  int Expected = static_cast<int>(K.PenRows.size()) * 40 + static_cast<int>(K.PenCols.size()) * 30 -
                 static_cast<int>(K.PenRows.size() * K.PenCols.size());
  if (K.Shape != qrsCircle) {
    EXPECT_EQ(All, Expected) << "the pen draws nothing else";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Shapes,
    ::testing::Values(TShapeCase{qrsRectangle, 1, {0, 29}, {0, 39}, {{1, 1}, {20, 15}, {38, 28}}, {}},
                      TShapeCase{qrsRectangle, 3, {0, 1, 2, 27, 28, 29}, {0, 1, 2, 37, 38, 39}, {{3, 3}, {36, 26}}, {}},
                      TShapeCase{qrsCircle, 1, {}, {}, {{20, 15}, {10, 15}}, {{0, 0}, {39, 0}, {0, 29}, {39, 29}}},
                      TShapeCase{qrsCircle, 4, {}, {}, {{20, 15}}, {{0, 0}, {39, 29}}},
                      TShapeCase{qrsVertLine, 1, {}, {20}, {}, {{19, 15}, {21, 15}, {0, 0}}},
                      TShapeCase{qrsVertLine, 3, {}, {19, 20, 21}, {}, {{18, 15}, {22, 15}}},
                      TShapeCase{qrsHorLine, 1, {15}, {}, {}, {{20, 14}, {20, 16}}},
                      TShapeCase{qrsHorLine, 2, {14, 15}, {}, {}, {{20, 13}, {20, 16}}},
                      TShapeCase{qrsTopAndBottom, 1, {0, 29}, {}, {}, {{20, 1}, {20, 15}, {0, 15}, {39, 15}}},
                      TShapeCase{qrsTopAndBottom, 2, {0, 1, 28, 29}, {}, {}, {{20, 2}, {20, 27}}},
                      TShapeCase{qrsRightAndLeft, 1, {}, {0, 39}, {}, {{1, 15}, {20, 0}, {38, 29}}},
                      TShapeCase{qrsRightAndLeft, 2, {}, {0, 1, 38, 39}, {}, {{2, 15}, {37, 15}}}),
    [](const auto& Info) {
      return GetEnumName(TypeInfo<TQRShapeType>(), static_cast<int>(Info.param.Shape)) + "Pen" +
             std::to_string(Info.param.PenWidth);
    });

TEST_F(Painting, ACircleTouchesEverySideOfItsBounds) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  for (int Width : {1, 3}) {
    auto* Sh = Put<TQRShape>(B, 100, 15, 40, 30);
    Sh->SetShape(qrsCircle);
    Sh->Pen()->SetColor(clNavy);
    Sh->Pen()->SetWidth(Width);
    QImage Img = Grab(B);
    auto Navy = [](QColor C) { return C == QColor(0, 0, 128); };
    EXPECT_GT(Count(Img, TRect(100, 15, 140, 16), Navy), 0) << Width;
    EXPECT_GT(Count(Img, TRect(100, 44, 140, 45), Navy), 0) << Width;
    EXPECT_GT(Count(Img, TRect(100, 15, 101, 45), Navy), 0) << Width;
    EXPECT_GT(Count(Img, TRect(139, 15, 140, 45), Navy), 0) << Width;
    Sh->Free();
  }
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

// The height of a line of text in a control's font.
int LineHeight(TFont* Font) {
  TBitmap Probe;
  Probe.Canvas()->Font()->Assign(Font);
  return Probe.Canvas()->TextHeight("Xg");
}

TEST_F(Painting, ALabelWritesItsCaptionInsideItsBoundsOnItsColour) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60, clYellow);
  auto* L = Put<TQRLabel>(B, 50, 10, 120, 30);
  L->SetCaption("Mmmm Wwww Mmmm Wwww Mmmm");
  L->SetColor(clAqua);
  L->Font()->SetColor(clBlack);
  QImage Img = Grab(B);
  TRect In(50, 10, 170, 40);
  EXPECT_GT(Count(Img, In, IsDark), 50);
  EXPECT_EQ(Count(Img, TRect(0, 0, Img.width(), Img.height()), IsDark), Count(Img, In, IsDark)) << "cut at its bounds";
  EXPECT_EQ(Img.pixelColor(168, 38), QColor(Qt::cyan)) << "its own colour";
  // One line high: the line runs to the edge rather than wrap out of sight.
  L->SetHeight(LineHeight(L->Font()));
  Img = Grab(B);
  EXPECT_GE(Extent(Img, TRect(50, 10, 170, 40), IsDark).second, 160);
}

TEST_F(Painting, TransparentTextShowsTheBandAndTheShapesBehindIt) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60, clYellow);
  auto* Sh = Put<TQRShape>(B, 100, 0, 100, 60);
  Sh->Brush()->SetColor(clLime);
  Sh->Pen()->SetStyle(psClear);
  auto* L = Put<TQRLabel>(B, 50, 10, 120, 30);
  L->SetCaption("x");
  L->SetColor(clAqua);
  QImage Img = Grab(B);
  EXPECT_EQ(Img.pixelColor(80, 35), QColor(Qt::cyan));
  EXPECT_EQ(Img.pixelColor(150, 35), QColor(Qt::cyan));
  L->SetTransparent(true);
  Img = Grab(B);
  EXPECT_EQ(Img.pixelColor(80, 35), QColor(Qt::yellow));
  EXPECT_EQ(Img.pixelColor(150, 35), QColor(Qt::green));
  EXPECT_GT(Count(Img, TRect(50, 10, 100, 40), IsDark), 0) << "the text itself still shows";
}

TEST_F(Painting, TextGrowsWithTheReportZoom) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 80);
  auto* L = Put<TQRLabel>(B, 10, 10, 100, 30);
  L->SetCaption("Mmm");
  auto* T = Put<TQRRichText>(B, 150, 10, 100, 30);
  T->Lines()->Add("Mmm");
  auto Size = [&](TControl* C) {
    QImage Img = Grab(C);
    TRect All(0, 0, Img.width(), Img.height());
    auto [Left, Right] = Extent(Img, All, IsDark);
    auto [Top, Bottom] = Extent(Img, All, IsDark, true);
    return std::pair<int, int>{Right - Left + 1, Bottom - Top + 1};
  };
  auto Label100 = Size(L), Rich100 = Size(T);
  S.Report->SetZoom(200);
  auto Label200 = Size(L), Rich200 = Size(T);
  for (auto [At100, At200] : {std::pair{Label100, Label200}, std::pair{Rich100, Rich200}}) {
    EXPECT_NEAR(At200.first, 2 * At100.first, 4);
    EXPECT_NEAR(At200.second, 2 * At100.second, 4);
  }
}

struct TAlignCase {
  TAlignment Align;
  TQRVerticalAlignment Vertical;
};

void PrintTo(const TAlignCase& K, std::ostream* Os) {
  *Os << GetEnumName(TypeInfo<TAlignment>(), static_cast<int>(K.Align)) << " "
      << GetEnumName(TypeInfo<TQRVerticalAlignment>(), static_cast<int>(K.Vertical));
}

class TextAlignment : public Painting, public ::testing::WithParamInterface<TAlignCase> {};

// Where the dark pixels of a short caption lie in a 200 x 60 label.
TEST_P(TextAlignment, PlacesTheTextInItsBox) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 80);
  auto* L = Put<TQRLabel>(B, 20, 10, 200, 60);
  L->SetCaption("Mmm");
  L->SetAlignment(GetParam().Align);
  L->SetVerticalAlignment(GetParam().Vertical);
  QImage Img = Grab(B);
  TRect In(20, 10, 220, 70);
  auto [Left, Right] = Extent(Img, In, IsDark);
  auto [Top, Bottom] = Extent(Img, In, IsDark, true);
  ASSERT_GE(Left, 0);
  switch (GetParam().Align) {
    case taLeftJustify: EXPECT_LE(Left, 24); break;
    case taRightJustify: EXPECT_GE(Right, 214); break;
    case taCenter: EXPECT_NEAR((Left + Right) / 2.0, 120, 3); break;
  }
  switch (GetParam().Vertical) {
    case tlTop: EXPECT_LE(Top, 16); break;
    case tlBottom: EXPECT_GE(Bottom, 62); break;
    case tlCenter: EXPECT_NEAR((Top + Bottom) / 2.0, 40, 4); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, TextAlignment,
                         ::testing::Values(TAlignCase{taLeftJustify, tlTop}, TAlignCase{taRightJustify, tlTop},
                                           TAlignCase{taCenter, tlTop}, TAlignCase{taLeftJustify, tlCenter},
                                           TAlignCase{taRightJustify, tlBottom}, TAlignCase{taCenter, tlCenter}));

TEST_F(Painting, WordWrapBreaksWhatDoesNotFitIntoLines) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 100);
  auto* L = Put<TQRLabel>(B, 20, 10, 90, 80);
  L->SetCaption("Uno dos tres cuatro cinco seis");
  int H = LineHeight(L->Font());
  auto LinesWithInk = [&] {
    QImage Img = Grab(B);
    int N = 0;
    for (int I = 0; I < 80 / H; ++I) N += Count(Img, TRect(20, 10 + I * H, 110, 10 + (I + 1) * H), IsDark) > 0;
    return N;
  };
  EXPECT_GE(LinesWithInk(), 3);
  L->SetWordWrap(false);
  EXPECT_EQ(LinesWithInk(), 1);
  // Line breaks in the text always break.
  L->SetCaption("Uno\nDos");
  EXPECT_EQ(LinesWithInk(), 2);
  // A word wider than the box is cut into pieces that fit.
  L->SetWordWrap(true);
  L->SetCaption("Abcdefghijklmnopqrstuvwxyz");
  EXPECT_GE(LinesWithInk(), 2);
  QImage Img = Grab(B);
  EXPECT_LE(Extent(Img, TRect(20, 10, 200, 90), IsDark).second, 109);
}

// Each kind of text printable shows what it stands for: the same pixels as
// a label with that caption.
struct TDesignTextCase {
  const char* Title;
  std::function<TQRPrintable*(TComponent* Owner)> Make;
  std::string Caption;
};

void PrintTo(const TDesignTextCase& K, std::ostream* Os) { *Os << K.Title; }

class DesignTexts : public Painting, public ::testing::WithParamInterface<TDesignTextCase> {};

TEST_P(DesignTexts, ShowWhatTheyStandFor) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  TQRPrintable* P = GetParam().Make(S.Report.get());
  P->SetParent(B);
  P->SetBounds(10, 10, 240, 20);
  auto* L = Put<TQRLabel>(B, 10, 35, 240, 20);
  L->SetCaption(GetParam().Caption);
  QImage Shown = Grab(P), Label = Grab(L);
  EXPECT_GT(Count(Label, TRect(0, 0, 240, 20), IsDark), 0);
  EXPECT_TRUE(Shown == Label) << GetParam().Title;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DesignTexts,
                         ::testing::Values(TDesignTextCase{"field",
                                                           [](TComponent* O) {
                                                             auto* T = new TQRDBText(O);
                                                             T->SetDataField("nombre");
                                                             return T;
                                                           },
                                                           "nombre"},
                                           TDesignTextCase{"field of a named data set",
                                                           [](TComponent* O) {
                                                             auto* Q = new TQuery(O);
                                                             Q->SetName("Clientes");
                                                             auto* T = new TQRDBText(O);
                                                             T->SetDataSet(Q);
                                                             T->SetDataField("nombre");
                                                             return T;
                                                           },
                                                           "Clientes.nombre"},
                                           TDesignTextCase{"expression",
                                                           [](TComponent* O) {
                                                             auto* E = new TQRExpr(O);
                                                             E->SetExpression("SUM(pedidos.total) * 2");
                                                             return E;
                                                           },
                                                           "SUM(pedidos.total) * 2"},
                                           TDesignTextCase{"system data",
                                                           [](TComponent* O) {
                                                             auto* D = new TQRSysData(O);
                                                             D->SetData(qrsPageNumber);
                                                             D->SetText("P\xc3\xa1gina ");
                                                             return D;
                                                           },
                                                           "P\xc3\xa1gina (Page number)"},
                                           TDesignTextCase{"system data without text",
                                                           [](TComponent* O) {
                                                             auto* D = new TQRSysData(O);
                                                             D->SetData(qrsDate);
                                                             return D;
                                                           },
                                                           "(Date)"},
                                           TDesignTextCase{"memo",
                                                           [](TComponent* O) {
                                                             auto* M = new TQRMemo(O);
                                                             M->Lines()->Add("Una l\xc3\xadnea");
                                                             return M;
                                                           },
                                                           "Una l\xc3\xadnea"}),
                         [](const auto& Info) {
                           std::string N = Info.param.Title;
                           for (char& C : N)
                             if (C == ' ') C = '_';
                           return N;
                         });

TEST_F(Painting, AnEmptyTextShowsTheNameInGrey) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  for (TQRPrintable* P : std::initializer_list<TQRPrintable*>{
           Put<TQRLabel>(B, 10, 10, 150, 20), Put<TQRDBText>(B, 10, 10, 150, 20), Put<TQRMemo>(B, 10, 10, 150, 20)}) {
    P->SetName("qrVacio");
    QImage Img = Grab(P);
    EXPECT_GT(Count(Img, TRect(0, 0, 150, 20), [](QColor C) { return !IsWhite(C); }), 20) << P->ClassName();
    EXPECT_EQ(Count(Img, TRect(0, 0, 150, 20), [](QColor C) { return C.lightness() < 100; }), 0) << P->ClassName();
    P->Free();
  }
}

TEST_F(Painting, AMemoShowsAllItsLines) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 100);
  auto* M = Put<TQRMemo>(B, 10, 10, 300, 80);
  M->Lines()->SetText("Primera\nSegunda\n\nCuarta");
  int H = LineHeight(M->Font());
  QImage Img = Grab(M);
  std::vector<bool> Ink;
  for (int I = 0; I < 5; ++I) Ink.push_back(Count(Img, TRect(0, I * H, 300, (I + 1) * H), IsDark) > 0);
  EXPECT_EQ(Ink, (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(Painting, RichTextShowsItsLinesWithTheirFormatting) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 100);
  auto* T = Put<TQRRichText>(B, 10, 10, 300, 80);
  T->Lines()->SetText(
      "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}Negro {\\cf1 rojo}\\par\\par "
      "{\\b Tercera} l\\'ednea\\par}");
  int H = LineHeight(T->Font());
  QImage Img = Grab(T);
  auto Red = [](QColor C) { return C.red() > 150 && C.green() < 100 && C.blue() < 100; };
  EXPECT_GT(Count(Img, TRect(0, 0, 300, H), IsDark), 0);
  EXPECT_GT(Count(Img, TRect(0, 0, 300, H), Red), 0) << "coloured as the text says";
  EXPECT_EQ(Count(Img, TRect(0, H + 2, 300, 2 * H - 2), IsDark), 0) << "an empty paragraph";
  EXPECT_GT(Count(Img, TRect(0, 2 * H, 300, 3 * H + 2), IsDark), 0);
  // Plain lines show as they are.
  T->Lines()->SetText("Uno\nDos");
  Img = Grab(T);
  EXPECT_GT(Count(Img, TRect(0, 0, 300, H), IsDark), 0);
  EXPECT_GT(Count(Img, TRect(0, H, 300, 2 * H), IsDark), 0);
  EXPECT_EQ(Count(Img, TRect(0, 2 * H + 2, 300, 80), IsDark), 0);
}

// ---------------------------------------------------------------------------
// Frames and pictures
// ---------------------------------------------------------------------------

struct TFrameCase {
  bool Top, Bottom, Left, Right;
  int Width;
  TPenStyle Style;
};

void PrintTo(const TFrameCase& K, std::ostream* Os) {
  *Os << (K.Top ? "top " : "") << (K.Bottom ? "bottom " : "") << (K.Left ? "left " : "") << (K.Right ? "right " : "")
      << "width " << K.Width << " " << GetEnumName(TypeInfo<TPenStyle>(), static_cast<int>(K.Style));
}

class Frames : public Painting, public ::testing::WithParamInterface<TFrameCase> {};

// A 50 x 20 printable on a white band, framed in red.
TEST_P(Frames, DrawEachSideInsideTheBoundsInTheFrameColour) {
  const TFrameCase& K = GetParam();
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  auto* L = Put<TQRLabel>(B, 100, 20, 50, 20);
  TQRFrame* F = L->Frame();
  F->SetColor(clRed);
  F->SetWidth(K.Width);
  F->SetStyle(K.Style);
  F->SetDrawTop(K.Top);
  F->SetDrawBottom(K.Bottom);
  F->SetDrawLeft(K.Left);
  F->SetDrawRight(K.Right);
  QImage Img = Grab(B);
  auto Red = [](QColor C) { return C == QColor(Qt::red); };
  auto RowRed = [&](int Y) { return Count(Img, TRect(100, 20 + Y, 150, 21 + Y), Red); };
  auto ColRed = [&](int X) { return Count(Img, TRect(100 + X, 20, 101 + X, 40), Red); };
  int Full = K.Style == psSolid ? 50 : -1;
  for (int I = 0; I < K.Width; ++I) {
    if (K.Top) {
      if (Full > 0) {
        EXPECT_EQ(RowRed(I), Full) << "top row " << I;
      } else
        EXPECT_GT(RowRed(I), 10) << "top row " << I;
    }
    if (K.Bottom) {
      EXPECT_EQ(RowRed(19 - I), 50) << "bottom row " << I;
    }
    if (K.Left) {
      EXPECT_EQ(ColRed(I), 20) << "left column " << I;
    }
    if (K.Right) {
      EXPECT_EQ(ColRed(49 - I), 20) << "right column " << I;
    }
  }
  if (K.Style != psSolid) {
    EXPECT_LT(RowRed(0), 50) << "dashes leave gaps";
  }
  if (!K.Left && !K.Right) {
    EXPECT_EQ(RowRed(K.Width), 0) << "no more than Width rows";
  }
  int All = Count(Img, TRect(0, 0, Img.width(), Img.height()), Red);
  EXPECT_EQ(Count(Img, TRect(100, 20, 150, 40), Red), All) << "nothing outside the bounds";
  if (!K.Top && !K.Bottom && !K.Left && !K.Right) {
    EXPECT_EQ(All, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, Frames,
                         ::testing::Values(TFrameCase{true, false, false, false, 1, psSolid},
                                           TFrameCase{false, true, false, false, 1, psSolid},
                                           TFrameCase{false, false, true, false, 1, psSolid},
                                           TFrameCase{false, false, false, true, 1, psSolid},
                                           TFrameCase{true, true, true, true, 2, psSolid},
                                           TFrameCase{true, false, false, false, 3, psSolid},
                                           TFrameCase{true, false, false, false, 1, psDash},
                                           TFrameCase{false, false, false, false, 1, psSolid}));

// A red 10 x 8 picture in a 40 x 30 image.
TEST_F(Painting, APictureIsStretchedCentredOrAtTheCorner) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  auto* I = Put<TQRImage>(B, 20, 10, 40, 30);
  TObjectPtr<TBitmap> Pic(new TBitmap);
  Pic->SetWidth(10);
  Pic->SetHeight(8);
  Pic->Canvas()->Brush()->SetColor(clRed);
  Pic->Canvas()->FillRect(Rect(0, 0, 10, 8));
  I->Picture()->SetGraphic(Pic.get());
  auto Red = [](QColor C) { return C == QColor(Qt::red); };
  auto RedIn = [&](const TRect& R) { return Count(Grab(I), R, Red); };
  EXPECT_EQ(RedIn(TRect(0, 0, 10, 8)), 80) << "at the corner";
  EXPECT_EQ(RedIn(TRect(0, 0, 40, 30)), 80);
  I->SetCenter(true);
  EXPECT_EQ(RedIn(TRect(15, 11, 25, 19)), 80) << "centred";
  EXPECT_EQ(RedIn(TRect(0, 0, 40, 30)), 80);
  I->SetStretch(true);
  EXPECT_EQ(RedIn(TRect(0, 0, 40, 30)), 40 * 30) << "stretched over the whole control";
  EXPECT_EQ(Count(Grab(B), TRect(0, 0, B->Width(), B->Height()), Red), 40 * 30);
  // Larger than the control: cut at its bounds.
  Pic->SetWidth(100);
  Pic->SetHeight(100);
  Pic->Canvas()->FillRect(Rect(0, 0, 100, 100));
  I->Picture()->SetGraphic(Pic.get());
  I->SetStretch(false);
  I->SetCenter(false);
  EXPECT_EQ(Count(Grab(B), TRect(0, 0, B->Width(), B->Height()), Red), 40 * 30);
}

TEST_F(Painting, WithoutAPictureImagesShowAPlaceholder) {
  auto S = Show(new TQuickRep(nullptr));
  TQRBand* B = NewBand(S.Report.get(), 60);
  auto* I = Put<TQRImage>(B, 20, 10, 80, 40);
  I->SetName("imLogo");
  auto* D = Put<TQRDBImage>(B, 120, 10, 80, 40);
  D->SetDataField("foto");
  for (TControl* C : std::initializer_list<TControl*>{I, D}) {
    QImage Img = Grab(C);
    EXPECT_GT(Count(Img, TRect(0, 0, 80, 40), [](QColor C) { return !IsWhite(C); }), 20) << C->ClassName();
    EXPECT_EQ(Count(Img, TRect(0, 0, 80, 40), [](QColor C) { return C.lightness() < 100; }), 0) << C->ClassName();
  }
}

// ---------------------------------------------------------------------------
// Odd data
// ---------------------------------------------------------------------------

TEST_F(Painting, OddDataPaintsWithoutErrors) {
  auto S = Show(new TQuickRep(nullptr));
  TQuickRep* R = S.Report.get();
  TQRBand* B = NewBand(R, 60);
  Put<TQRLabel>(B, 0, 0, 0, 0)->SetCaption("nothing to show it on");
  Put<TQRLabel>(B, 5, 5, 3, 2)->SetCaption("Abcdefghijklmnopqrstuvwxyz abc");
  auto* Long = Put<TQRLabel>(B, 10, 10, 40, 40);
  Long->SetCaption(std::string(5000, 'w'));
  Long->SetWrapStyle(TQRWrapStyle::BreakOnChars);
  auto* Bytes = Put<TQRLabel>(B, 60, 10, 40, 20);
  Bytes->SetCaption("caf\xe9 \xff\xfe");
  auto* Big = Put<TQRLabel>(B, 100, 0, 30, 30);
  Big->Frame()->SetDrawTop(true);
  Big->Frame()->SetDrawRight(true);
  Big->Frame()->SetWidth(500);
  auto* Thin = Put<TQRShape>(B, 140, 0, 1, 1);
  Thin->SetShape(qrsCircle);
  Thin->Pen()->SetWidth(20);
  auto* Flat = Put<TQRShape>(B, 150, 0, 50, 0);
  Flat->SetShape(qrsTopAndBottom);
  Put<TQRShape>(B, 200, 0, 20, 20)->Pen()->SetWidth(0);
  Put<TQRImage>(B, 220, 0, 0, 0);
  Put<TQRDBImage>(B, 230, 0, 1, 1);
  auto* Rich = Put<TQRRichText>(B, 240, 0, 50, 50);
  Rich->Lines()->SetText("{\\rtf1 {{{\\'zz \\u-99999999999 \\b\\fs-4 \\cf99 x}}}}}}\\");
  auto* Rich2 = Put<TQRRichText>(B, 300, 0, 50, 50);
  Rich2->Lines()->SetText("{\\rtf1 \\uc0\\u20013\\u25991");
  Put<TQRMemo>(B, 360, 0, 50, 50)->Lines()->SetText("\n\n\r\n");
  auto* Group = new TQRGroup(R);
  Group->SetParent(R);
  Group->SetHeight(2);
  Group->SetExpression(std::string(300, 'x'));
  R->Page()->SetLeftMargin(0);
  R->Page()->SetRightMargin(200);
  R->Page()->SetColumns(50);
  R->SetZoom(3);
  Grab(R);
  R->SetZoom(300);
  Grab(R);
  QApplication::processEvents();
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
  for (const std::string& F : RealReportFileNames()) R.push_back(F.substr(0, F.rfind('.')));
  return R;
}

class SamplePages : public Painting, public ::testing::WithParamInterface<std::string> {};

TEST_P(SamplePages, PaintAsDesignedWithEveryBandNamed) {
  TQuickRep* Report = nullptr;
  if (GetParam() == BuiltInCode) {
    Report = SampleReports::BuildSampleReport();
  } else {
    std::string Path = RealReportPath(GetParam() + ".dfm");
    if (!FileExists(Path)) GTEST_SKIP() << "real report files are not here";
    TObjectPtr<TQuickRep> Read(new TQuickRep(nullptr));
    ImportReportText(ReadFileBytes(Path), Read.get());
    Report = Read.release();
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
