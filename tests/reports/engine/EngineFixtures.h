// Reports built in code for the engine's tests: bands and controls placed
// in pixels at zoom 100 on a page of a chosen size, data in an in-memory
// database, and the run's layout as text ("1: Title Detail Detail | 2: ...").
#pragma once

#include "data/DataFixtures.h"
#include "data/DataSources.h"
#include "reports/Bands.h"
#include "reports/Pictures.h"
#include "reports/Printables.h"
#include "reports/engine/PageOutput.h"
#include "reports/engine/ReportEngine.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>

#include <optional>
#include <string>
#include <vector>

// What a poppler tool says of a PDF file (pdftotext, pdfinfo, pdffonts);
// nothing when the tool is not installed.
inline std::optional<std::string> PdfTool(const char* Tool, const std::string& Pdf, QStringList Args = {}) {
  QProcess P;
  Args << QString::fromStdString(Pdf);
  if (QLatin1String(Tool) == QLatin1String("pdftotext")) Args << QStringLiteral("-");
  P.start(QString::fromLatin1(Tool), Args);
  if (!P.waitForStarted()) return std::nullopt;
  P.waitForFinished(60000);
  return P.readAllStandardOutput().toStdString();
}

// The text a page shows, with where each piece starts (its baseline).
struct TPageText {
  QPointF At;
  std::string Text;
  QFont Font;
  QColor Color;
};

// Catches the text of a replayed page.
class TTextCatcher : public QPaintDevice {
public:
  std::vector<TPageText> Texts;
  QPaintEngine* paintEngine() const override { return &FEngine; }

protected:
  int metric(PaintDeviceMetric M) const override {
    switch (M) {
      case PdmWidth: return 2000;
      case PdmHeight: return 2000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 1000;
    }
  }

private:
  struct TEngine : QPaintEngine {
    TTextCatcher& Owner;
    QColor Pen;
    explicit TEngine(TTextCatcher& O) : QPaintEngine(AllFeatures), Owner(O) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& S) override {
      if (S.state() & DirtyPen) Pen = S.pen().color();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& P, const QTextItem& Item) override {
      Owner.Texts.push_back({painter()->transform().map(P), Item.text().toStdString(), Item.font(), Pen});
    }
  };
  mutable TEngine FEngine{*this};
};

class ReportFixture : public MemoryDataTest {
public:
  using MemoryDataTest::Exec;
  using MemoryDataTest::NewQuery;
  using MemoryDataTest::Open;

  void SetUp() override {
    RegisterReportClasses();
    Report = new TQuickRep(Owner.get());
    Report->SetName("Informe");
  }

  // The page in pixels, margins all round.
  void SetPage(int Width, int Height, int Margin = 0, int Columns = 1, int ColumnSpace = 0) {
    auto T = [](int Px) { return Px * 254.0 / 96.0; };
    TQRPage* P = Report->Page();
    P->SetPaperSize(TQRPaperSize::Custom);
    P->SetValues(TQRPage::vWidth, T(Width));
    P->SetValues(TQRPage::vLength, T(Height));
    for (int I : {TQRPage::vTopMargin, TQRPage::vBottomMargin, TQRPage::vLeftMargin, TQRPage::vRightMargin})
      P->SetValues(I, T(Margin));
    P->SetValues(TQRPage::vColumnSpace, T(ColumnSpace));
    P->SetColumns(Columns);
  }

  template <class TBand = TQRBand>
  TBand* AddBand(const std::string& Name, int Height, TQRBandType Type = rbDetail) {
    auto* B = new TBand(Report->Owner());
    B->SetName(Name);
    B->SetParent(Report);
    B->SetHeight(Height);
    if constexpr (std::is_same_v<TBand, TQRBand>) B->SetBandType(Type);
    return B;
  }

  template <class TControl>
  TControl* Place(TQRCustomBand* Band, const std::string& Name, int Left, int Top, int Width, int Height) {
    auto* C = new TControl(Report->Owner());
    C->SetName(Name);
    C->SetParent(Band);
    C->SetBounds(Left, Top, Width, Height);
    return C;
  }

  TQRLabel* AddLabel(TQRCustomBand* Band, const std::string& Name, const std::string& Caption, int Left = 0,
                     int Top = 0, int Width = 100, int Height = 17) {
    auto* L = Place<TQRLabel>(Band, Name, Left, Top, Width, Height);
    L->SetCaption(Caption);
    L->SetAutoSize(false);
    return L;
  }

  TQRDBText* AddField(TQRCustomBand* Band, const std::string& Name, TDataSet* DataSet, const std::string& Field,
                      int Left = 0, int Top = 0, int Width = 100, int Height = 17) {
    auto* T = Place<TQRDBText>(Band, Name, Left, Top, Width, Height);
    T->SetDataSet(DataSet);
    T->SetDataField(Field);
    T->SetAutoSize(false);
    return T;
  }

  TQRExpr* AddExpr(TQRCustomBand* Band, const std::string& Name, const std::string& Expression, int Left = 0,
                   int Top = 0, int Width = 100, int Height = 17) {
    auto* E = Place<TQRExpr>(Band, Name, Left, Top, Width, Height);
    E->SetExpression(Expression);
    E->SetAutoSize(false);
    return E;
  }

  // Runs the report; the pages stay in Pages, the bands' places in Trace.
  TReportRunResult Run() {
    Trace.clear();
    Pages = TPageStore();
    TReportRunOptions Options;
    Options.Trace = &Trace;
    return RunReport(*Report, Pages, Options);
  }

  // The bands of each page in the order they were placed:
  // "1: Title Detail | 2: Detail Footer".
  std::string Layout() {
    std::string R;
    int Page = 0;
    for (const TPlacedBand& B : Trace) {
      if (B.Page != Page) {
        R += (Page ? " | " : "") + std::to_string(B.Page) + ":";
        Page = B.Page;
      }
      R += " " + B.Band;
    }
    return R;
  }

  // The rectangles the run gave the band called Name, in order.
  std::vector<TRect> PlacesOf(const std::string& Name) const {
    std::vector<TRect> R;
    for (const TPlacedBand& B : Trace)
      if (B.Band == Name) R.push_back(B.Rect);
    return R;
  }

  // Page Index (from 0) drawn at 96 dots to the inch on white.
  QImage PageImage(size_t Index, double Scale = 1.0) const {
    const TRecordedPage& P = Pages.Pages().at(Index);
    QImage Image(qRound(P.Width() * Scale), qRound(P.Height() * Scale), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.scale(Scale, Scale);
    P.Play(Painter);
    return Image;
  }

  // The text of page Index (from 0), piece by piece in the order drawn.
  std::vector<TPageText> PageTexts(size_t Index) const {
    TTextCatcher Catcher;
    {
      QPainter P(&Catcher);
      Pages.Pages().at(Index).Play(P);
    }
    return Catcher.Texts;
  }
  // All of it, a piece a line.
  std::string PageText(size_t Index) const {
    std::string R;
    for (const TPageText& T : PageTexts(Index)) R += T.Text + "\n";
    return R;
  }
  // The first piece of text that is Text, or nothing.
  std::optional<TPageText> FindText(size_t Index, const std::string& Text) const {
    for (const TPageText& T : PageTexts(Index))
      if (T.Text == Text) return T;
    return std::nullopt;
  }

  // A table Name with the rows given as SQL values.
  void MakeTable(const std::string& Name, const std::string& Columns, const std::vector<std::string>& Rows) {
    Exec("DROP TABLE IF EXISTS " + Name);
    Exec("CREATE TABLE " + Name + " (" + Columns + ")");
    for (const std::string& Row : Rows) Exec("INSERT INTO " + Name + " VALUES (" + Row + ")");
  }
  // The same, and a query "q" + Name over it in the order of its rows.
  TQuery* Table(const std::string& Name, const std::string& Columns, const std::vector<std::string>& Rows) {
    MakeTable(Name, Columns, Rows);
    return NewQuery("SELECT * FROM " + Name + " ORDER BY rowid", "q" + Name);
  }

  TQuickRep* Report = nullptr;
  std::vector<TPlacedBand> Trace;
  TPageStore Pages;
};
