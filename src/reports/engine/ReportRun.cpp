// One run of a report: what belongs to what (levels of data, groups, child
// bands), the guards that refuse a report that cannot be laid out, the walk
// over the data and the pages.
#include "reports/engine/ReportRun_p.h"

#include "controls/Forms.h"
#include "reports/ReportPainting.h"

#include <QDateTime>
#include <QPainter>

#include <algorithm>

namespace {

// A loop band prints at most this many times for each record of its master.
constexpr int MaxPrintCount = 100000;

// One entry per report being run; Execute adds it after Prepare, and the destructor removes it
// only when the entry is its own, so a refused second run does not unregister the first.
std::map<const TCustomQuickRep*, TReportRun*>& ActiveRuns() {
  static std::map<const TCustomQuickRep*, TReportRun*> Runs;
  return Runs;
}

bool Contains(const std::vector<TQRCustomBand*>& Bands, const TQRCustomBand* B) {
  return std::find(Bands.begin(), Bands.end(), B) != Bands.end();
}

}  // namespace

// The first type that matches wins, and dynamic_cast also matches base classes, so the order
// decides the kind of a control that derives from more than one listed class; anything else is
// Other.
TItemKind ItemKindOf(const TQRPrintable* C) {
  if (dynamic_cast<const TQRDBText*>(C)) return TItemKind::DBText;
  if (dynamic_cast<const TQRExpr*>(C)) return TItemKind::Expr;
  if (dynamic_cast<const TQRSysData*>(C)) return TItemKind::SysData;
  if (dynamic_cast<const TQRCustomLabel*>(C)) return TItemKind::Label;
  if (dynamic_cast<const TQRExprMemo*>(C)) return TItemKind::ExprMemo;
  if (dynamic_cast<const TQRCustomMemo*>(C)) return TItemKind::Memo;
  if (dynamic_cast<const TQRShape*>(C)) return TItemKind::Shape;
  if (dynamic_cast<const TQRDBImage*>(C)) return TItemKind::DBImage;
  if (dynamic_cast<const TQRImage*>(C)) return TItemKind::Image;
  if (dynamic_cast<const TQRDBRichText*>(C)) return TItemKind::DBRichText;
  if (dynamic_cast<const TQRCustomRichText*>(C)) return TItemKind::RichText;
  return TItemKind::Other;
}

std::string MissingReference(const TComponent* Component, const char* Property) {
  return PendingReference(Component, Property);
}

// ---------------------------------------------------------------------------
// The expression context
// ---------------------------------------------------------------------------

TDataSet* TRunContext::FindDataSet(std::string_view Name) const { return FRun.FindDataSet(Name); }

// Walks from this level up through its masters, nearest first, listing each data set once even
// when levels share one.
std::vector<TDataSet*> TRunContext::DefaultDataSets() const {
  std::vector<TDataSet*> R;
  for (const TLevel* L = FLevel; L; L = L->Master)
    if (L->DataSet && std::find(R.begin(), R.end(), L->DataSet) == R.end()) R.push_back(L->DataSet);
  return R;
}

// Gives the nearest level's missing data set name, or an empty string when no level up the chain
// has one.
std::string TRunContext::MissingDefaultDataSet() const {
  for (const TLevel* L = FLevel; L; L = L->Master)
    if (!L->MissingDataSet.empty()) return L->MissingDataSet;
  return {};
}

bool TRunContext::FindVariable(std::string_view Name, TQRValue& Value) const { return FRun.FindVariable(Name, Value); }

int TRunContext::PageNumber() const { return FRun.PageNumber(); }
int TRunContext::ColumnNumber() const { return FRun.ColumnNumber(); }
std::string TRunContext::ReportTitle() const { return FRun.Report().ReportTitle(); }
// The run's start time, taken once in Execute, so every page and expression sees the same moment.
TDateTime TRunContext::Now() const { return FRun.Started(); }

// ---------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------

TReportRun::TReportRun(TCustomQuickRep& Report, TPageSink& Sink, const TReportRunOptions& Options)
    : FReport(Report), FSink(Sink), FOptions(Options), FFlow(TPageGeometry::OfReport(Report)) {}

// Also runs when Execute raises: it ends a page painter left open and closes only the data sets
// this run opened, restoring each one's previous one-way setting.
TReportRun::~TReportRun() {
  auto& Runs = ActiveRuns();
  if (auto It = Runs.find(&FReport); It != Runs.end() && It->second == this) Runs.erase(It);
  if (FPainter && FPainter->isActive()) FPainter->end();
  for (auto [D, WasForward] : FOpened) {
    if (D->Active()) D->Close();
    D->SetUniDirectional(WasForward);
  }
}

TReportRun* TReportRun::Active(const TCustomQuickRep* Report) {
  auto& Runs = ActiveRuns();
  auto It = Runs.find(Report);
  return It == Runs.end() ? nullptr : It->second;
}

void TReportRun::Warn(const std::string& Message) {
  // FSaid holds every message once; the W and E prefixes keep a warning and an error of the same
  // text apart, and a second Warn with the same text adds nothing.
  if (FSaid.insert("W" + Message).second) FResult.Warnings.push_back(Message);
}

void TReportRun::Fail(const TQRPrintable* Control, const std::string& Message) {
  // Errors carry the control's name when it has one: a failure in a control named Total reads
  // Total: followed by the message.
  std::string Text = Control && !Control->Name().empty() ? Control->Name() + ": " + Message : Message;
  if (FSaid.insert("E" + Text).second) FResult.Errors.push_back(Text);
}

QPainter& TReportRun::Painter() { return *FPainter; }

TReportRunResult TReportRun::Execute() {
  // Refuses a second run of the same report while one is active, for example one started from an
  // event of the first; nothing is opened or drawn before this.
  if (Active(&FReport)) throw EReportError("The report " + FReport.Name() + " is already running");
  FStarted = QDateTimeToDateTime(QDateTime::currentDateTime());
  Prepare();
  // Registered only after Prepare succeeded, so a layout error leaves no entry behind.
  ActiveRuns()[&FReport] = this;

  bool PrintIt = true;
  // BeforePrint may clear PrintIt; the sink still gets Begin and End, giving a run of no pages.
  if (FReport.BeforePrint()) FReport.BeforePrint()(&FReport, PrintIt);
  FSink.Begin(TPaper::OfReport(FReport));
  if (PrintIt) {
    TLevel& Root = *FLevels.front();
    // Empty only with an open root data set that has no records; a report without a data set is
    // never empty here.
    bool Empty = Root.DataSet && Root.DataSet->Active() && Root.DataSet->IsEmpty();
    if (Empty && !FReport.PrintIfEmpty()) {
      // No page is started, so the result has a PageCount of 0 and this warning.
      Warn("The report has no records to print");
    } else {
      StartPage();
      for (TQRCustomBand* B : FTitles) PrintBand(B);
      PrintColumnHeader();
      // On an empty report with PrintIfEmpty set, titles, the column header and summaries still
      // print; only the records are skipped.
      if (!Empty) RunLevel(Root);
      for (TQRCustomBand* B : FSummaries) PrintBand(B);
      // Closes the last page; its page footers print only with the LastPageFooter option.
      FinishPage(true);
    }
  }
  // Reached only when nothing above raised, so a failed run never tells the sink it ended.
  FSink.End();
  if (FReport.AfterPrint()) FReport.AfterPrint()(&FReport);
  // FPageNumber counts pages started, which matches the pages handed to the sink once the last one
  // is finished.
  FResult.PageCount = FPageNumber;
  return FResult;
}

// ---------------------------------------------------------------------------
// Setting up
// ---------------------------------------------------------------------------

void TReportRun::Prepare() {
  // The layout is checked before anything is opened, so a page with no room fails with no data set
  // touched.
  CheckLayout();
  BuildLevels();
  if (TQRFunctions* F = FReport.Functions()) {
    try {
      FFunctions.AddFunctions(*F);
    } catch (const Exception& E) {
      // The named values are optional: a failure to add them only warns, and the run goes on.
      Warn("The report's named values are left out: " + E.Message());
    }
  }
  // Contexts must exist before items and groups compile, since both compile against a level's
  // context.
  for (auto& L : FLevels) L->Context = std::make_unique<TRunContext>(*this, L.get());
  OpenData();
  // Items are gathered only for bands that have a level, so a band with none, such as an overlay
  // or a group band no group owns, never has its controls compiled.
  for (auto& [Band, Level] : FBandLevel) AddItems(const_cast<TQRCustomBand*>(Band), Level);
  for (auto& L : FLevels)
    for (TGroupState& G : L->Groups) try {
        G.Expression = TQRExpression::Compile(G.Band->Expression(), *L->Context);
        for (const std::string& Name : G.Expression.MissingDataSets())
          Warn("Data set " + Name + " is not available: what it shows prints empty");
      } catch (const Exception& E) {
        // A group whose expression does not compile keeps the message in Failure; GroupValue then
        // gives an empty value for it on every record.
        G.Failure = E.Message();
        Fail(nullptr, G.Band->Name() + ": " + E.Message());
      }
}

void TReportRun::CheckLayout() {
  const TPageGeometry& G = FFlow.Page();
  // Margins that meet or cross leave no printable width or height.
  if (G.Printable.Width() <= 0 || G.Printable.Height() <= 0)
    throw EReportError(Format("The page of %s leaves no room to print: its margins take the whole %.1f x %.1f mm",
                              {FReport.Name(), FReport.Page()->Values(TQRPage::vWidth) / 10.0,
                               FReport.Page()->Values(TQRPage::vLength) / 10.0}));
  // Columns and their spacing can use up the width even when the margins leave room: a ColumnWidth
  // of 0 or less is refused.
  if (G.ColumnWidth() <= 0)
    throw EReportError(Format("The page of %s leaves no room for %d columns", {FReport.Name(), G.Columns}));
}

TLevel* TReportRun::LevelOf(TComponent* Owner) const {
  for (const auto& L : FLevels)
    if (L->Owner == Owner) return L.get();
  return nullptr;
}

void TReportRun::BuildLevels() {
  // The stable sort keeps bands with equal Top in their list order.
  std::vector<TQRCustomBand*> Bands = FReport.BandList();
  // Top to bottom, as designed: that is the order of bands of one kind.
  std::stable_sort(Bands.begin(), Bands.end(), [](TQRCustomBand* A, TQRCustomBand* B) { return A->Top() < B->Top(); });

  // The report's own level is always first; later code reaches it as FLevels.front() and loops
  // from index 1 to skip it.
  auto* Root = FLevels.emplace_back(std::make_unique<TLevel>()).get();
  Root->Owner = &FReport;
  Root->DataSet = FReport.DataSet();
  if (!Root->DataSet) Root->MissingDataSet = MissingReference(&FReport, "DataSet");
  Root->PrintIfEmpty = FReport.PrintIfEmpty();

  // Bands another band prints: a sub-detail's header and footer, a group's footer.
  std::set<const TQRCustomBand*> Owned;
  // Bands in Owned print through their owner, so they are kept out of the title, header, detail
  // and other lists below.
  for (TQRCustomBand* B : Bands) {
    if (auto* S = dynamic_cast<TQRSubDetail*>(B)) {
      if (S->HeaderBand()) Owned.insert(S->HeaderBand());
      if (S->FooterBand()) Owned.insert(S->FooterBand());
    } else if (auto* G = dynamic_cast<TQRGroup*>(B); G && G->FooterBand()) {
      Owned.insert(G->FooterBand());
    }
  }

  std::vector<TQRGroup*> Groups;
  std::vector<TQRChildBand*> Children;
  for (TQRCustomBand* B : Bands) {
    if (auto* Ch = dynamic_cast<TQRChildBand*>(B)) {
      Children.push_back(Ch);
    } else if (auto* G = dynamic_cast<TQRGroup*>(B)) {
      Groups.push_back(G);
    } else if (dynamic_cast<TQRSubDetail*>(B) || dynamic_cast<TQRLoopBand*>(B) || dynamic_cast<TQRStringsBand*>(B)) {
      auto* L = FLevels.emplace_back(std::make_unique<TLevel>()).get();
      L->Owner = B;
      L->Bands = {B};
      if (auto* S = dynamic_cast<TQRSubDetail*>(B)) {
        L->Kind = TLevel::SubDetail;
        L->DataSet = S->DataSet();
        if (!L->DataSet) L->MissingDataSet = MissingReference(S, "DataSet");
        L->Header = S->HeaderBand();
        L->Footer = S->FooterBand();
        L->PrintBefore = S->PrintBefore();
        L->PrintIfEmpty = S->PrintIfEmpty();
      } else if (auto* Loop = dynamic_cast<TQRLoopBand*>(B)) {
        L->Kind = TLevel::Loop;
        L->PrintBefore = Loop->PrintBefore();
        // Refused while levels are built, before any page: a loop band asking for more than
        // MaxPrintCount prints per master record raises EReportError.
        if (Loop->PrintCount() > MaxPrintCount)
          throw EReportError(Format("%s would print %d times for each record; a loop band prints at most %d times",
                                    {B->Name(), Loop->PrintCount(), MaxPrintCount}));
      } else {
        L->Kind = TLevel::Strings;
        L->PrintBefore = static_cast<TQRStringsBand*>(B)->PrintBefore();
      }
    } else if (!Owned.count(B)) {
      switch (B->BandType()) {
        case rbTitle: FTitles.push_back(B); break;
        case rbPageHeader: FPageHeaders.push_back(B); break;
        case rbPageFooter: FPageFooters.push_back(B); break;
        case rbColumnHeader: FColumnHeaders.push_back(B); break;
        case rbSummary: FSummaries.push_back(B); break;
        case rbDetail:
        // A band of detail or sub-detail type that is not a TQRSubDetail object prints as a detail
        // of the report's records.
        case rbSubDetail: Root->Bands.push_back(B); break;
        default: break;  // group bands no group owns, overlays
      }
    }
  }

  // Masters: the report when none is set. A sub-detail under itself, even
  // through others, would print for ever.
  auto MasterOf = [&](TLevel* L) -> TComponent* {
    if (auto* S = dynamic_cast<TQRSubDetail*>(L->Owner)) return S->Master();
    if (auto* Loop = dynamic_cast<TQRLoopBand*>(L->Owner)) return Loop->Master();
    if (auto* Str = dynamic_cast<TQRStringsBand*>(L->Owner)) return Str->Master();
    return nullptr;
  };
  // Masters are looked up once every level exists; a master that owns no level, or none at all,
  // makes the report's level the master.
  for (size_t I = 1; I < FLevels.size(); ++I) {
    TLevel* L = FLevels[I].get();
    TLevel* M = LevelOf(MasterOf(L));
    L->Master = M ? M : Root;
  }
  for (size_t I = 1; I < FLevels.size(); ++I) {
    std::vector<const TLevel*> Seen;
    // Follows the master chain remembering each level; meeting one again means a loop. Example: A
    // under B and B under A raises "The sub-detail A is its own master (A -> B -> A)".
    for (const TLevel* L = FLevels[I].get(); L; L = L->Master) {
      if (std::find(Seen.begin(), Seen.end(), L) != Seen.end()) {
        std::string Chain;
        for (const TLevel* S : Seen) Chain += (Chain.empty() ? "" : " -> ") + S->Owner->Name();
        throw EReportError("The sub-detail " + FLevels[I]->Owner->Name() + " is its own master (" + Chain + " -> " +
                           L->Owner->Name() + ")");
      }
      Seen.push_back(L);
    }
  }
  // Child lists are filled only after every chain was shown to end at the root, so RunLevel's
  // recursion through Children ends.
  for (size_t I = 1; I < FLevels.size(); ++I) FLevels[I]->Master->Children.push_back(FLevels[I].get());

  for (TQRGroup* G : Groups) {
    TLevel* L = LevelOf(G->Master());
    // A group whose master owns no level groups the report's records.
    if (!L) L = Root;
    L->Groups.emplace_back().Band = G;
  }

  // Which level each band reads its records from.
  for (const auto& L : FLevels) {
    // Each band is mapped to the level whose records it reads; a later entry for the same band
    // overwrites an earlier one.
    for (TQRCustomBand* B : L->Bands) FBandLevel[B] = L.get();
    if (L->Header) FBandLevel[L->Header] = L.get();
    if (L->Footer) FBandLevel[L->Footer] = L.get();
    for (TGroupState& G : L->Groups) {
      FBandLevel[G.Band] = L.get();
      if (G.Band->FooterBand()) FBandLevel[G.Band->FooterBand()] = L.get();
    }
  }
  // Titles, page and column headers, page footers and summaries read the report's own records.
  for (auto* List : {&FTitles, &FPageHeaders, &FPageFooters, &FColumnHeaders, &FSummaries})
    for (TQRCustomBand* B : *List) FBandLevel[B] = Root;

  // Child bands follow their parent, and read what it reads. A chain of
  // them that comes back to itself would never end.
  for (TQRChildBand* Ch : Children) {
    // Starting from the child itself, each parent that is a child band is remembered; meeting one
    // twice raises before any page.
    std::vector<const TQRCustomBand*> Seen{Ch};
    TQRCustomBand* P = Ch->ParentBand();
    while (auto* PC = dynamic_cast<TQRChildBand*>(P)) {
      if (std::find(Seen.begin(), Seen.end(), PC) != Seen.end())
        throw EReportError("The child band " + Ch->Name() + " follows itself through " + PC->Name());
      Seen.push_back(PC);
      P = PC->ParentBand();
    }
    // A child is listed under its parent only when the parent is one of the report's bands;
    // otherwise it never prints through FChildren.
    if (Ch->ParentBand() && Contains(Bands, Ch->ParentBand())) FChildren[Ch->ParentBand()].push_back(Ch);
  }
  for (TQRChildBand* Ch : Children) {
    // Climbs to the first parent that is not a child band; the child reads that band's level, and
    // gets none when that band has none.
    TQRCustomBand* P = Ch;
    while (auto* PC = dynamic_cast<TQRChildBand*>(P)) P = PC->ParentBand();
    if (P && FBandLevel.count(P)) FBandLevel[Ch] = FBandLevel[P];
  }
}

void TReportRun::AddItems(TQRCustomBand* Band, TLevel* Level) {
  for (int I = 0; I < Band->ControlCount(); ++I) {
    auto* P = dynamic_cast<TQRPrintable*>(Band->Controls(I));
    // Controls that are not printables, or were already added through another band, are skipped,
    // so FItems holds each control once.
    if (!P || FItems.count(P)) continue;
    auto Item = std::make_unique<TPrintItem>();
    Item->Control = P;
    Item->Kind = ItemKindOf(P);
    Item->Level = Level;
    CompileItem(*Item);
    FItems[P] = std::move(Item);
  }
}

// An expression with a master that owns a level reads that level's records; any other item reads
// its own band's level.
TRunContext& TReportRun::ContextOf(const TPrintItem& Item) const {
  // An aggregate counts the records of its master's level, and reads them.
  if (auto* E = dynamic_cast<TQRExpr*>(Item.Control); E && E->Master())
    if (TLevel* M = LevelOf(E->Master())) return *M->Context;
  return *Item.Level->Context;
}

void TReportRun::CompileItem(TPrintItem& Item) {
  auto Missing = [&](const std::vector<std::string>& Names) {
    for (const std::string& Name : Names) Warn("Data set " + Name + " is not available: what it shows prints empty");
  };
  // Counted is the level whose records feed the item's aggregates: its own, or its master's for an
  // expression with a master.
  TLevel* Counted = Item.Level;
  try {
    switch (Item.Kind) {
      case TItemKind::Expr: {
        auto* E = static_cast<TQRExpr*>(Item.Control);
        Item.Expression = TQRExpression::Compile(E->Expression(), ContextOf(Item));
        Missing(Item.Expression.MissingDataSets());
        if (E->Master())
          if (TLevel* M = LevelOf(E->Master())) Counted = M;
        // An expression joins the counted level's aggregates only when it has aggregate functions,
        // while an expression memo joins always, whatever its lines hold.
        if (Item.Expression.HasAggregates()) Counted->Aggregates.push_back(&Item);
        break;
      }
      case TItemKind::ExprMemo: {
        auto* M = static_cast<TQRExprMemo*>(Item.Control);
        for (int I = 0; I < M->Lines()->Count(); ++I) {
          std::string Line = ReportPainting::ScreenText(M->Lines()->Strings(I), M->Font()->Charset());
          Item.Templates.push_back(TQRExprTemplate::Compile(Line, ContextOf(Item)));
          Missing(Item.Templates.back().MissingDataSets());
        }
        Counted->Aggregates.push_back(&Item);
        break;
      }
      case TItemKind::DBText:
      case TItemKind::DBImage:
      case TItemKind::DBRichText: {
        TDataSet* D = nullptr;
        std::string Field;
        // The comma operator sets both the data set and the field from whichever of the three
        // control types matches.
        if (auto* T = dynamic_cast<TQRDBText*>(Item.Control)) D = T->DataSet(), Field = T->DataField();
        if (auto* T = dynamic_cast<TQRDBImage*>(Item.Control)) D = T->DataSet(), Field = T->DataField();
        if (auto* T = dynamic_cast<TQRDBRichText*>(Item.Control)) D = T->DataSet(), Field = T->DataField();
        // A field with no data set: when MissingReference gives a name it is reported as a missing
        // data set, otherwise as a field of no data set; either way the control prints empty.
        if (!D && !Field.empty()) {
          std::string Name = MissingReference(Item.Control, "DataSet");
          if (Name.empty())
            Warn(Item.Control->Name() + " shows the field " + Field + " of no data set: it prints empty");
          else
            Missing({Name});
        }
        // Data sets of field controls open without the one-way setting; one already open is left
        // as it is.
        if (D) OpenDataSet(D, false);
        break;
      }
      default: break;
    }
  } catch (const Exception& E) {
    // A compile failure stays in Item.Failure, and RecordAggregates skips the item from then on.
    Item.Failure = E.Message();
    Fail(Item.Control, E.Message());
  }
}

bool TReportRun::OpenDataSet(TDataSet* D, bool Forward) {
  // A data set already open is used as it is and not recorded, so the destructor does not close
  // it.
  if (D->Active()) return true;
  // A data set that failed once is not tried again, so its error is reported a single time.
  if (FUnopened.count(D)) return false;
  bool WasForward = D->UniDirectional();
  try {
    // Read once, forward: a long report holds one record at a time.
    if (Forward) D->SetUniDirectional(true);
    D->Open();
  } catch (const Exception& E) {
    // On failure the one-way setting goes back at once, since the data set is not in FOpened for
    // the destructor to restore.
    D->SetUniDirectional(WasForward);
    FUnopened.insert(D);
    Fail(nullptr, "The data set " + D->Name() + " cannot be opened (" + E.Message() + "): what it shows prints empty");
    return false;
  }
  FOpened.push_back({D, WasForward});
  return true;
}

void TReportRun::OpenData() {
  TLevel& Root = *FLevels.front();
  // The report's records are read one way; data sets that sub-details and field controls open
  // later are not.
  if (Root.DataSet) OpenDataSet(Root.DataSet, true);
  // Every level whose data set reference could not be resolved is warned about, each name once.
  for (const auto& L : FLevels)
    if (L->DataSet == nullptr && !L->MissingDataSet.empty())
      Warn("Data set " + L->MissingDataSet + " is not available: what it shows prints empty");
}

TDataSet* TReportRun::FindDataSet(std::string_view Name) const {
  // Names are cached upper-cased, misses included as null, so each name is searched once per run
  // whatever its case.
  std::string Key = UpperCase(std::string(Name));
  if (auto It = FDataSetsByName.find(Key); It != FDataSetsByName.end()) return It->second;
  TDataSet* Found = nullptr;
  auto Matches = [&](TComponent* C) {
    auto* D = dynamic_cast<TDataSet*>(C);
    if (!D || D->Name().empty()) return false;
    if (SameText(D->Name(), Name)) return true;
    // A data set also matches as Owner.Name, for example Module.Customers for a data set Customers
    // whose owner is named Module.
    return D->Owner() && SameText(D->Owner()->Name() + "." + D->Name(), Name);
  };
  // What the report and its controls name, then what their owner holds.
  std::vector<TComponent*> Known;
  for (const auto& L : FLevels)
    if (L->DataSet) Known.push_back(L->DataSet);
  for (TQRCustomBand* B : FReport.BandList())
    for (int I = 0; I < B->ControlCount(); ++I) {
      if (auto* T = dynamic_cast<TQRDBText*>(B->Controls(I))) Known.push_back(T->DataSet());
      if (auto* T = dynamic_cast<TQRDBImage*>(B->Controls(I))) Known.push_back(T->DataSet());
      if (auto* T = dynamic_cast<TQRDBRichText*>(B->Controls(I))) Known.push_back(T->DataSet());
    }
  // The report's own components come before its owner's; the first match in the whole list wins.
  for (TComponent* Root : {static_cast<TComponent*>(&FReport), FReport.Owner()})
    for (int I = 0; Root && I < Root->ComponentCount(); ++I) Known.push_back(Root->Components(I));
  for (TComponent* C : Known)
    if (C && Matches(C)) {
      Found = static_cast<TDataSet*>(C);
      break;
    }
  // "Module.DataSet" and data sets of the live data modules.
  if (!Found) {
    std::string N(Name);
    // A dotted name finds the module by the part before the dot and the data set by the rest; a
    // plain name searches the screen's data modules in order.
    if (size_t Dot = N.find('.'); Dot != std::string::npos) {
      if (TComponent* M = FindGlobalComponent(N.substr(0, Dot)))
        Found = dynamic_cast<TDataSet*>(M->FindComponent(N.substr(Dot + 1)));
    } else {
      for (int I = 0; !Found && I < Screen->DataModuleCount(); ++I)
        Found = dynamic_cast<TDataSet*>(Screen->DataModules(I)->FindComponent(N));
    }
  }
  FDataSetsByName[Key] = Found;
  return Found;
}

bool TReportRun::FindVariable(std::string_view Name, TQRValue& Value) const {
  // Loop and strings bands are known by their name: the count and the item
  // of the moment.
  for (const auto& L : FLevels) {
    // Loop and strings levels answer to their band's name before the named values are asked, and
    // the first such level with that name wins.
    if ((L->Kind == TLevel::Loop || L->Kind == TLevel::Strings) && SameText(L->Owner->Name(), Name)) {
      // A loop band gives the count of the current record, from 1; a strings band gives the item
      // being printed.
      Value = L->Kind == TLevel::Loop ? TQRValue::Number(L->Count) : TQRValue::String(L->Item);
      return true;
    }
  }
  return FFunctions.FindVariable(Name, Value);
}

// ---------------------------------------------------------------------------
// The walk over the data
// ---------------------------------------------------------------------------

TQRValue TReportRun::GroupValue(TLevel& Level, TGroupState& G) {
  // An expression that did not compile gives an empty value with no new error; one that fails to
  // evaluate gives an empty value and an error, once per message.
  if (!G.Failure.empty()) return {};
  try {
    return G.Expression.Evaluate(*Level.Context);
  } catch (const Exception& E) {
    Fail(nullptr, G.Band->Name() + ": " + E.Message());
    return {};
  }
}

void TReportRun::RunLevel(TLevel& Level) {
  TDataSet* D = Level.DataSet;
  Level.Count = 0;
  // A data set that cannot be opened is treated as none, and the level falls through to the record
  // sources below.
  if (D && !OpenDataSet(D, false)) D = nullptr;
  if (D && Level.Kind != TLevel::Loop && Level.Kind != TLevel::Strings) {
    D->First();
    if (D->Eof()) {
      // An empty sub-detail prints its header and footer only with PrintIfEmpty; no group bands
      // print for it.
      if (Level.Kind == TLevel::SubDetail && Level.PrintIfEmpty) {
        PrintBand(Level.Header);
        PrintBand(Level.Footer);
      }
      return;
    }
    PrintBand(Level.Header);
    PrintGroupHeaders(Level, 0);
    for (;;) {
      PrintRecord(Level);
      D->Next();
      if (D->Eof()) break;
      // The groups whose value changes end with the record before.
      size_t Changed = Level.Groups.size();
      std::vector<TQRValue> Values;
      // Changed ends as the first group whose value differs on the new record; it and every group
      // inside it end and start again. Example: with groups Country then City, moving from Spain
      // Madrid to Spain Sevilla gives Changed 1, so only City's footer and header print.
      for (size_t I = 0; I < Level.Groups.size(); ++I) {
        Values.push_back(GroupValue(Level, Level.Groups[I]));
        if (Changed == Level.Groups.size() && !(Values[I] == Level.Groups[I].Value)) Changed = I;
      }
      if (Changed < Level.Groups.size()) {
        // The footers print with the data set stepped back onto the last record of the ending
        // group; it then moves forward again for the new headers.
        D->Prior();
        PrintGroupFooters(Level, Changed);
        D->Next();
        // PrintGroupHeaders evaluates the values again, on the new record, and stores them for the
        // next comparison.
        PrintGroupHeaders(Level, Changed);
      }
    }
    // At the end every active group closes, innermost first, before the level's footer.
    PrintGroupFooters(Level, 0);
    PrintBand(Level.Footer);
    return;
  }

  PrintBand(Level.Header);
  PrintGroupHeaders(Level, 0);
  auto* Owner = dynamic_cast<TQRSubDetail*>(Level.Owner);
  // Only the report's level and sub-details take records from a host event; loop and strings bands
  // have their own counts below.
  TQROnNeedDataEvent NeedData = Level.Kind == TLevel::Report ? FReport.OnNeedData()
                                : Owner                      ? Owner->OnNeedData()
                                                             : TQROnNeedDataEvent();
  if (Level.Kind == TLevel::Loop) {
    // A negative PrintCount prints nothing.
    int Count = std::max(0, static_cast<TQRLoopBand*>(Level.Owner)->PrintCount());
    for (int I = 0; I < Count; ++I) PrintRecord(Level);
  } else if (Level.Kind == TLevel::Strings) {
    TStrings* Items = static_cast<TQRStringsBand*>(Level.Owner)->Items();
    for (int I = 0; I < Items->Count(); ++I) {
      // The item is set before each print so expressions naming the band see it.
      Level.Item = Items->Strings(I);
      PrintRecord(Level);
    }
  } else if (NeedData) {
    // The host gives the records: as long as it says there are more.
    for (;;) {
      bool More = false;
      // The event is called before every record and once more to end: it sets More to true for
      // each record it supplies.
      NeedData(Level.Owner, More);
      if (!More) break;
      PrintRecord(Level);
    }
  } else {
    // No data: the detail once, as on a form.
    PrintRecord(Level);
  }
  PrintGroupFooters(Level, 0);
  PrintBand(Level.Footer);
}

void TReportRun::PrintRecord(TLevel& Level) {
  // Count goes up before children and bands print, so the first record reads 1.
  ++Level.Count;
  // Children with PrintBefore run before this record's bands, the others after them, each as a
  // full run of its own level for this record.
  for (TLevel* C : Level.Children)
    if (C->PrintBefore) RunLevel(*C);
  // Aggregates take the record when its band prints (PrintBand), so that a
  // band its BeforePrint leaves out is not counted; a level without a band
  // of its own counts every record.
  FPendingRecord = &Level;
  bool AnyBand = false;
  for (TQRCustomBand* B : Level.Bands)
    if (B->Enabled()) {
      AnyBand = true;
      PrintBand(B);
    }
  // When no enabled band printed, the record is counted here; the check on FPendingRecord leaves
  // it alone once it has been taken.
  if (FPendingRecord == &Level && !AnyBand) RecordAggregates(Level);
  // Cleared so a band printed later, outside this record, does not count it.
  FPendingRecord = nullptr;
  for (TLevel* C : Level.Children)
    if (!C->PrintBefore) RunLevel(*C);
}

void TReportRun::RecordAggregates(TLevel& Level) {
  for (TPrintItem* Item : Level.Aggregates) {
    // Items that failed to compile are skipped; a failure while recording is reported, and the
    // other items still record.
    if (!Item->Failure.empty()) continue;
    try {
      TRunContext& C = ContextOf(*Item);
      if (Item->Kind == TItemKind::Expr) Item->Expression.RecordPrinted(C);
      for (TQRExprTemplate& T : Item->Templates) T.RecordPrinted(C);
    } catch (const Exception& E) {
      Fail(Item->Control, E.Message());
    }
  }
}

void TReportRun::PrintGroupHeaders(TLevel& Level, size_t From) {
  // Headers open from From to the innermost group, each storing its value for the change test in
  // RunLevel.
  for (size_t I = From; I < Level.Groups.size(); ++I) {
    TGroupState& G = Level.Groups[I];
    G.Value = GroupValue(Level, G);
    G.Active = true;
    PrintBand(G.Band);
  }
}

void TReportRun::PrintGroupFooters(TLevel& Level, size_t From) {
  // Footers close innermost first, down to From: with three groups and From 1, groups 2 then 1
  // print theirs. Inactive groups are skipped, so each header gets at most one footer.
  for (size_t I = Level.Groups.size(); I-- > From;) {
    TGroupState& G = Level.Groups[I];
    if (!G.Active) continue;
    G.Active = false;
    PrintBand(G.Band->FooterBand());
  }
}

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

void TReportRun::StartPage() {
  // Each page gets a fresh recording and painter; the painter stays open until FinishPage.
  ++FPageNumber;
  const TPageGeometry& G = FFlow.Page();
  FPage = std::make_unique<TRecordedPage>(G.Width, G.Height);
  FRecorder = std::make_unique<TPageRecorder>(*FPage);
  FPainter = std::make_unique<QPainter>(FRecorder.get());
  if (FReport.OnStartPage()) FReport.OnStartPage()(&FReport);
  // The reserve is the sum of the enabled page footers' heights, kept free at the bottom for
  // FinishPage.
  int Reserve = 0;
  for (TQRCustomBand* B : FPageFooters)
    if (B->Enabled()) Reserve += B->PrintHeight();
  FFlow.StartPage(Reserve);
  FFooterTop = 0;
  // The first page shows page headers only with the FirstPageHeader option; later pages always do.
  if (FPageNumber > 1 || FReport.Options().Contains(TQROption::FirstPageHeader))
    for (TQRCustomBand* B : FPageHeaders) PrintBand(B, TPlacing::Header);
  if (FPageNumber > 1) {
    // Later pages repeat the column header and the open groups that ask for it, and bands start
    // below them.
    PrintColumnHeader();
    ReprintGroupHeaders();
    FFreshTop = FFlow.NextTop(true);
  } else {
    // Where bands will start on the pages to come, below their headers.
    FFreshTop = FFlow.Page().Printable.Top;
    // On the first page FFreshTop counts every enabled page and column header, whether or not the
    // first page shows them.
    for (auto* List : {&FPageHeaders, &FColumnHeaders})
      for (TQRCustomBand* B : *List)
        if (B->Enabled()) FFreshTop += B->PrintHeight();
  }
}

void TReportRun::FinishPage(bool Last) {
  // The last page shows its page footers only with the LastPageFooter option.
  if (!Last || FReport.Options().Contains(TQROption::LastPageFooter))
    for (TQRCustomBand* B : FPageFooters) PrintBand(B, TPlacing::Footer);
  // The report's frame goes round the printable area, above the bands.
  if (FReport.Frame()->AnyFrame()) {
    // The frame paints through a TCanvas that borrows the page's painter; the handle is cleared
    // before the painter ends.
    TCanvas C;
    C.SetHandle(FPainter.get());
    FReport.Frame()->Paint(C, FFlow.Page().Printable);
    C.SetHandle(nullptr);
  }
  if (FReport.OnEndPage()) FReport.OnEndPage()(&FReport);
  // The painter must end before the page moves on, so the recording holds all of the drawing.
  FPainter->end();
  FPainter.reset();
  FRecorder.reset();
  // The page is moved out whole and handed to the sink with its number; the run keeps no copy.
  TRecordedPage Page = std::move(*FPage);
  FPage.reset();
  FSink.AddPage(std::move(Page), FPageNumber);
}

void TReportRun::NextColumnOrPage(bool ColumnWise) {
  // A column-wise band goes to the next column, with its header, while one is left; across the
  // page, or on the last column, a new page starts.
  if (ColumnWise && FFlow.NextColumn()) {
    PrintColumnHeader();
    FFreshTop = FFlow.NextTop(true);
    return;
  }
  FinishPage(false);
  StartPage();
}

void TReportRun::PrintColumnHeader() {
  for (TQRCustomBand* B : FColumnHeaders) PrintBand(B, TPlacing::Header);
}

void TReportRun::ReprintGroupHeaders() {
  // Only groups still open, and only those set to reprint, repeat at the top of a new page, in
  // level order and then group order.
  for (const auto& L : FLevels)
    for (TGroupState& G : L->Groups)
      if (G.Active && G.Band->ReprintOnNewPage()) PrintBand(G.Band, TPlacing::Header);
}
