// Not public API: one run of a report, shared by the units of the engine
// that set it up (ReportRun.cpp), print its bands (BandPrinting.cpp) and
// offer it to the outside (ReportEngine.cpp).
#pragma once

#include "reports/Bands.h"
#include "reports/Pictures.h"
#include "reports/Printables.h"
#include "reports/engine/Expressions.h"
#include "reports/engine/PageOutput.h"
#include "reports/engine/ReportEngine.h"
#include "reports/engine/ReportLayout.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QPainter;
class TReportRun;
struct TLevel;

// What expressions see of the run from the bands of one level: its data
// sets first, then its masters'.
class TRunContext final : public TQRExprContext {
public:
  TRunContext(TReportRun& Run, const TLevel* Level) : FRun(Run), FLevel(Level) {}
  TDataSet* FindDataSet(std::string_view Name) const override;
  std::vector<TDataSet*> DefaultDataSets() const override;
  std::string MissingDefaultDataSet() const override;
  bool FindVariable(std::string_view Name, TQRValue& Value) const override;
  int PageNumber() const override;
  int ColumnNumber() const override;
  std::string ReportTitle() const override;
  TDateTime Now() const override;

private:
  TReportRun& FRun;
  const TLevel* FLevel;
};

enum class TItemKind {
  Label,
  DBText,
  Expr,
  SysData,
  Memo,
  ExprMemo,
  Shape,
  Image,
  DBImage,
  RichText,
  DBRichText,
  Other
};

// A printable as the run knows it, its expressions compiled once.
struct TPrintItem {
  TQRPrintable* Control = nullptr;
  TItemKind Kind = TItemKind::Other;
  TLevel* Level = nullptr;  // whose records it reads
  TQRExpression Expression;
  std::vector<TQRExprTemplate> Templates;  // an expression memo's lines
  std::string Failure;                     // why it prints the error marker
};

// What one printing of a band shows of a printable, in band pixels.
struct TItemShot {
  TPrintItem* Item = nullptr;
  TRect R;  // grown and pushed down by the text above it
  std::vector<std::string> Lines;
  int LineHeight = 0;
  std::string Rich;
  std::shared_ptr<TGraphic> Picture;
  bool Error = false;
  bool Text() const { return LineHeight > 0; }
};

// One printing of a band: its height once its texts have grown.
struct TBandShot {
  TQRCustomBand* Band = nullptr;
  int Height = 0;
  std::vector<TItemShot> Items;
};

struct TGroupState {
  TQRGroup* Band = nullptr;
  TQRExpression Expression;
  std::string Failure;
  TQRValue Value;
  bool Active = false;  // its header printed and its footer not yet
};

// A band printed per record, loop or item, with what belongs to it: the
// report's detail bands over the report's data set, or a sub-detail, loop
// or strings band under its master.
struct TLevel {
  enum TKind { Report, SubDetail, Loop, Strings };
  TKind Kind = Report;
  TComponent* Owner = nullptr;
  std::vector<TQRCustomBand*> Bands;  // printed once per record
  TDataSet* DataSet = nullptr;
  std::string MissingDataSet;  // named but not in the run
  TLevel* Master = nullptr;
  TQRCustomBand* Header = nullptr;
  TQRCustomBand* Footer = nullptr;
  std::vector<TGroupState> Groups;  // outer first
  std::vector<TLevel*> Children;
  std::vector<TPrintItem*> Aggregates;  // expressions counting its records
  std::unique_ptr<TRunContext> Context;
  bool PrintBefore = false;
  bool PrintIfEmpty = true;
  int Count = 0;  // loop count; strings band item; records printed
  std::string Item;
};

// How a band is placed: body bands break to the next column or page;
// headers (of pages, columns and reprinted groups) never do.
enum class TPlacing { Body, Header, Footer };

class TReportRun {
public:
  TReportRun(TCustomQuickRep& Report, TPageSink& Sink, const TReportRunOptions& Options);
  ~TReportRun();
  TReportRunResult Execute();

  // The run of Report while it runs.
  static TReportRun* Active(const TCustomQuickRep* Report);
  // Draws Control (a printable of the band being drawn, or one made in its
  // place) at the offsets of its band.
  void PrintControl(TQRPrintable* Control, int OfsX, int OfsY);

  // For the expression contexts.
  TCustomQuickRep& Report() const { return FReport; }
  TDataSet* FindDataSet(std::string_view Name) const;
  bool FindVariable(std::string_view Name, TQRValue& Value) const;
  int PageNumber() const { return FPageNumber; }
  int ColumnNumber() const { return FFlow.Column() + 1; }
  TDateTime Started() const { return FStarted; }

private:
  // Setting up (ReportRun.cpp).
  void Prepare();
  void BuildLevels();
  TLevel* LevelOf(TComponent* Owner) const;
  void CheckLayout();
  void AddItems(TQRCustomBand* Band, TLevel* Level);
  void CompileItem(TPrintItem& Item);
  // The context an item's expressions read in: its master's for TQRExpr.
  TRunContext& ContextOf(const TPrintItem& Item) const;
  void OpenData();
  // Opens D unless it is open; a data set that cannot be opened is an error
  // of the run, and what it shows prints empty.
  bool OpenDataSet(TDataSet* D, bool Forward);

  // The walk over the data (ReportRun.cpp).
  void RunLevel(TLevel& Level);
  void PrintRecord(TLevel& Level);
  TQRValue GroupValue(TLevel& Level, TGroupState& Group);
  void PrintGroupHeaders(TLevel& Level, size_t From);
  void PrintGroupFooters(TLevel& Level, size_t From);
  void RecordAggregates(TLevel& Level);

  // Pages (ReportRun.cpp).
  void StartPage();
  void FinishPage(bool Last);
  void NextColumnOrPage(bool ColumnWise);
  void PrintColumnHeader();
  void ReprintGroupHeaders();

  // Bands (BandPrinting.cpp).
  bool PrintBand(TQRCustomBand* Band, TPlacing Placing = TPlacing::Body);
  TBandShot Shoot(TQRCustomBand* Band);
  void ShootItem(TItemShot& Shot, int BandWidth);
  std::string ItemText(TPrintItem& Item, bool& Error);
  void Place(TBandShot& Shot, TPlacing Placing);
  int Cut(const TBandShot& Shot, int From, int Room) const;
  void DrawPart(const TBandShot& Shot, const TRect& OnPage, int From, int To);
  void DrawItem(const TItemShot& Shot, int OfsX, int OfsY);
  void ResetAfterPrint(TQRCustomBand* Band);

  void Warn(const std::string& Message);
  void Fail(const TQRPrintable* Control, const std::string& Message);
  QPainter& Painter();

  TCustomQuickRep& FReport;
  TPageSink& FSink;
  TReportRunOptions FOptions;
  TReportRunResult FResult;
  TPageFlow FFlow;
  TDateTime FStarted = 0;

  std::vector<std::unique_ptr<TLevel>> FLevels;  // the report's first
  std::map<const TQRCustomBand*, TLevel*> FBandLevel;
  std::map<const TQRCustomBand*, std::vector<TQRChildBand*>> FChildren;
  std::map<const TQRPrintable*, std::unique_ptr<TPrintItem>> FItems;
  std::vector<TQRCustomBand*> FTitles, FPageHeaders, FPageFooters, FColumnHeaders, FSummaries;
  std::set<std::string> FSaid;  // warnings and errors given, each once
  mutable std::map<std::string, TDataSet*> FDataSetsByName;
  TQRSimpleExprContext FFunctions;                  // the report's named values
  std::vector<std::pair<TDataSet*, bool>> FOpened;  // closed again when the run ends
  std::set<TDataSet*> FUnopened;
  TLevel* FPendingRecord = nullptr;  // whose record its band is about to print

  // The page being drawn.
  int FPageNumber = 0;
  std::unique_ptr<TRecordedPage> FPage;
  std::unique_ptr<TPageRecorder> FRecorder;
  std::unique_ptr<QPainter> FPainter;
  int FFreshTop = 0;                    // where bands start on this page, below its headers
  int FFooterTop = 0;                   // the page footers placed so far
  const TBandShot* FDrawing = nullptr;  // the band whose controls print
  int FDrawFrom = 0, FDrawTo = 0;       // the part of it on this page
  TRect FDrawArea;                      // where that part lies on the page
};

// The item kind of a control.
TItemKind ItemKindOf(const TQRPrintable* Control);
// The name a reference of Component names when the component is not there.
std::string MissingReference(const TComponent* Component, const char* Property);
