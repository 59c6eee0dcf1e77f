// Printing one band: what each of its controls shows for the record of the
// moment, how far its texts make it grow, where it lands (on this page,
// the next column or page, split over pages when it is taller than one),
// and the drawing of its controls through their Print.
#include "reports/engine/ReportRun_p.h"

#include "classes/Streams.h"
#include "reports/ReportPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// What an expression or a field that failed shows in its place.
const char* const ErrorMarker = "#ERROR";

// Kinds whose content is text that ShootItem measures and wraps into lines; the other kinds take
// separate paths in ShootItem and DrawItem.
bool IsText(TItemKind K) {
  switch (K) {
    case TItemKind::Label:
    case TItemKind::DBText:
    case TItemKind::Expr:
    case TItemKind::SysData:
    case TItemKind::Memo:
    case TItemKind::ExprMemo: return true;
    default: return false;
  }
}

// Lines are joined with "\n" between them and none at the end; an empty list gives an empty
// string.
std::string JoinLines(const TStrings* Lines) {
  std::string R;
  for (int I = 0; I < Lines->Count(); ++I) R += (I ? "\n" : "") + Lines->Strings(I);
  return R;
}

// The field a data-bound control shows, nil when its data set is missing.
TField* BoundField(TDataSet* DataSet, const std::string& FieldName, bool& Unknown) {
  // Unknown is set only when an active data set lacks the field; a missing or inactive data set
  // gives nil with Unknown false, which its callers turn into empty content instead of an error.
  Unknown = false;
  if (!DataSet || !DataSet->Active()) return nullptr;
  TField* F = DataSet->FindField(FieldName);
  Unknown = !F;
  return F;
}

}  // namespace

// Returns whether the band printed; a null or disabled band returns false and raises no events.
// BeforePrint can veto the band through Print, and AfterPrint runs even for a vetoed band.
bool TReportRun::PrintBand(TQRCustomBand* Band, TPlacing Placing) {
  if (!Band || !Band->Enabled()) return false;
  bool Print = true;
  if (Band->BeforePrint()) Band->BeforePrint()(Band, Print);
  auto Children = FChildren.find(Band);
  auto PrintChildren = [&](TQRChildPrintOrder Order) {
    if (Children == FChildren.end()) return;
    for (TQRChildBand* Ch : Children->second)
      if (Ch->PrintOrder() == Order) PrintBand(Ch, Placing);
  };
  if (Print) {
    // A level waiting on its aggregates has them recorded when one of its bands first prints;
    // FPendingRecord is cleared first, so this happens once.
    if (FPendingRecord &&
        std::find(FPendingRecord->Bands.begin(), FPendingRecord->Bands.end(), Band) != FPendingRecord->Bands.end()) {
      TLevel* Level = FPendingRecord;
      FPendingRecord = nullptr;
      RecordAggregates(*Level);
    }
    PrintChildren(cboBeforeParent);
    // The band is measured after the children ordered before it have printed and placed
    // themselves.
    TBandShot Shot = Shoot(Band);
    Place(Shot, Placing);
    // Expressions reset only after the band is placed, so the band itself still shows the totals
    // they held.
    ResetAfterPrint(Band);
  }
  if (Band->AfterPrint()) Band->AfterPrint()(Band, Print);
  if (Print) PrintChildren(cboAfterParent);
  return Print;
}

void TReportRun::ResetAfterPrint(TQRCustomBand* Band) {
  // Only expressions placed directly on the band with ResetAfterPrint set are reset; one without a
  // print item is skipped.
  for (int I = 0; I < Band->ControlCount(); ++I)
    if (auto* E = dynamic_cast<TQRExpr*>(Band->Controls(I)); E && E->ResetAfterPrint())
      if (auto It = FItems.find(E); It != FItems.end()) It->second->Expression.Reset();
}

// ---------------------------------------------------------------------------
// What a band shows
// ---------------------------------------------------------------------------

std::string TReportRun::ItemText(TPrintItem& Item, bool& Error) {
  using ReportPainting::ScreenText;
  TQRPrintable* P = Item.Control;
  TFontCharset Charset = P->Font()->Charset();
  std::string Text;
  // An item that already failed is neither evaluated again nor passed to OnPrint.
  Error = !Item.Failure.empty();
  if (Error) return {};
  try {
    switch (Item.Kind) {
      case TItemKind::Label: Text = ScreenText(static_cast<TQRCustomLabel*>(P)->Caption(), Charset); break;
      case TItemKind::DBText: {
        auto* T = static_cast<TQRDBText*>(P);
        bool Unknown = false;
        // No field and no unknown name gives empty text; an unknown name with an empty DataField
        // gives empty text too.
        if (TField* F = BoundField(T->DataSet(), T->DataField(), Unknown))
          Text = FieldText(F, T->Mask());
        else if (Unknown && !T->DataField().empty())
          throw EReportError("unknown field " + T->DataField() + " in data set " + T->DataSet()->Name());
        break;
      }
      case TItemKind::Expr:
        Text = FormatValue(Item.Expression.Evaluate(ContextOf(Item)), static_cast<TQRExpr*>(P)->Mask());
        break;
      case TItemKind::SysData: {
        auto* S = static_cast<TQRSysData*>(P);
        std::string Value;
        // Times and dates come from the run's start time, so every page shows the same value.
        TDateTime Now = FStarted;
        switch (S->Data()) {
          case qrsTime: Value = FormatDateTime(DateFormats().LongTimeFormat, Now); break;
          case qrsDate: Value = FormatDateTime(DateFormats().ShortDateFormat, Now); break;
          case qrsDateTime:
            Value = FormatDateTime(DateFormats().ShortDateFormat + " " + DateFormats().LongTimeFormat, Now);
            break;
          case qrsPageNumber: Value = std::to_string(FPageNumber); break;
          case qrsReportTitle: Value = FReport.ReportTitle(); break;
          case qrsDetailCount: {
            TLevel& Root = *FLevels.front();
            // With no active root data set the count shown is 1.
            Value = std::to_string(Root.DataSet && Root.DataSet->Active() ? Root.DataSet->RecordCount() : 1);
            break;
          }
          case qrsDetailNo: Value = std::to_string(FLevels.front()->Count); break;
        }
        Text = ScreenText(S->Text(), Charset) + Value;
        break;
      }
      case TItemKind::Memo: Text = ScreenText(JoinLines(static_cast<TQRCustomMemo*>(P)->Lines()), Charset); break;
      case TItemKind::ExprMemo: {
        bool RemoveBlank = static_cast<TQRExprMemo*>(P)->RemoveBlankLines();
        bool First = true;
        for (const TQRExprTemplate& T : Item.Templates) {
          std::string Line = T.Evaluate(ContextOf(Item));
          // Lines that are blank after trimming are dropped, and the separator goes only between
          // lines that are kept.
          if (RemoveBlank && Trim(Line).empty()) continue;
          Text += (First ? "" : "\n") + Line;
          First = false;
        }
        break;
      }
      default: break;
    }
  } catch (const Exception& E) {
    // The failure is recorded through Fail, and OnPrint is not called.
    Fail(P, E.Message());
    Error = true;
    return {};
  }
  // OnPrint runs only for text that was built without an error.
  if (P->OnPrint()) P->OnPrint()(P, Text);
  return Text;
}

void TReportRun::ShootItem(TItemShot& S, int BandWidth) {
  TPrintItem& Item = *S.Item;
  TQRPrintable* P = Item.Control;
  if (IsText(Item.Kind)) {
    bool Error = false;
    std::string Text = ItemText(Item, Error);
    S.Error = Error;
    // The marker is measured like any text and later drawn in red by DrawItem.
    if (Error) Text = ErrorMarker;
    QFont F = ReportPainting::ReportFont(P->Font(), 100);
    QFontMetrics M(F);
    // Kept at least 1 because Cut and DrawItem divide by it.
    S.LineHeight = std::max(1, M.height());
    if (P->AlignToBand()) {
      // A band-aligned box starts at the band's left edge and widens to the band's width, never
      // narrowing.
      S.R.Left = 0;
      S.R.Right = std::max(S.R.Right, BandWidth);
    } else if (P->AutoSize() && !Text.empty()) {
      // The box grows to its text, from the side its alignment holds, so
      // that nothing is cut; it stays on the band where it can.
      int Widest = 0;
      size_t Start = 0;
      // Measures each line of the text; the <= also takes an empty line after a trailing newline.
      // For "ab\ncd" it measures "ab", then "cd", and stops when Start reaches 6.
      while (Start <= Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == std::string::npos) End = Text.size();
        Widest = std::max(Widest, M.horizontalAdvance(QString::fromUtf8(Text.data() + Start, End - Start)));
        Start = End + 1;
      }
      // A box 40 wide holding text 60 wide grows by 20: centred it moves 10 to the left and 10 to
      // the right, right-justified its left edge moves by 20.
      int Grow = Widest - S.R.Width();
      if (Grow > 0) {
        switch (P->Alignment()) {
          case taRightJustify: S.R.Left -= Grow; break;
          case taCenter:
            S.R.Left -= Grow / 2;
            S.R.Right += Grow - Grow / 2;
            break;
          default: S.R.Right += Grow; break;
        }
        // A box pushed past the left edge is shifted to start at 0; one past the right edge is
        // shifted left only when it fits within the band, otherwise it stays overflowing to the
        // right.
        if (S.R.Left < 0) S.R = Bounds(0, S.R.Top, S.R.Width(), S.R.Height());
        if (S.R.Right > BandWidth && S.R.Width() <= BandWidth)
          S.R = Bounds(BandWidth - S.R.Width(), S.R.Top, S.R.Width(), S.R.Height());
      }
    }
    S.Lines = P->TextLines(Text, S.R.Width(), S.R.Height(), 100, P->AutoStretch());
    if (P->AutoStretch()) {
      // Stretching only lowers the bottom and never shrinks the box: 3 lines of 15 in a box 30
      // high give a new bottom 15 further down.
      int Needed = S.LineHeight * static_cast<int>(S.Lines.size());
      if (Needed > S.R.Height()) S.R.Bottom = S.R.Top + Needed;
    }
    return;
  }
  switch (Item.Kind) {
    case TItemKind::RichText:
    case TItemKind::DBRichText: {
      auto* R = static_cast<TQRCustomRichText*>(P);
      if (auto* D = dynamic_cast<TQRDBRichText*>(P)) {
        bool Unknown = false;
        if (TField* F = BoundField(D->DataSet(), D->DataField(), Unknown))
          S.Rich = F->AsString();
        else if (Unknown && !D->DataField().empty())
          Fail(P, "unknown field " + D->DataField() + " in data set " + D->DataSet()->Name());
      } else {
        S.Rich = R->Text();
      }
      if (R->AutoStretch()) {
        int Needed = R->RichTextHeight(S.Rich, S.R.Width());
        if (Needed > S.R.Height()) S.R.Bottom = S.R.Top + Needed;
      }
      break;
    }
    case TItemKind::DBImage: {
      auto* D = static_cast<TQRDBImage*>(P);
      bool Unknown = false;
      TField* F = BoundField(D->DataSet(), D->DataField(), Unknown);
      if (Unknown && !D->DataField().empty())
        Fail(P, "unknown field " + D->DataField() + " in data set " + D->DataSet()->Name());
      // A null field or empty bytes leaves the picture empty, so nothing is drawn for it; an
      // unknown field is failed above and also ends here.
      if (!F || F->IsNull()) break;
      auto* Blob = dynamic_cast<TBlobField*>(F);
      std::string Bytes = Blob ? Blob->AsBytes() : F->AsString();
      if (Bytes.empty()) break;
      try {
        // The bytes are read as PNG; any Exception leaves the picture empty and logs a warning
        // instead of failing the item.
        auto G = std::make_shared<TPNGObject>();
        TStringStream Stream(Bytes);
        G->LoadFromStream(Stream);
        S.Picture = std::move(G);
      } catch (const Exception&) {
        Warn(P->Name() + ": the field " + D->DataField() + " holds no picture this engine can read");
      }
      break;
    }
    default: break;
  }
}

TBandShot TReportRun::Shoot(TQRCustomBand* Band) {
  TBandShot Shot;
  Shot.Band = Band;
  const TPageGeometry& G = FFlow.Page();
  // The column width is used only for column-wise bands when the page has more than one column.
  int Width = Band->ColumnWise() && G.Columns > 1 ? G.ColumnWidth() : G.Printable.Width();
  int Design = Band->PrintHeight();
  std::vector<TRect> Designed;
  for (int I = 0; I < Band->ControlCount(); ++I) {
    auto* P = dynamic_cast<TQRPrintable*>(Band->Controls(I));
    if (!P || !P->Enabled()) continue;
    auto It = FItems.find(P);
    // A control without a print item gets items made for its band's level, or for the root level
    // when the band has none.
    if (It == FItems.end()) {
      // Made by a handler while the report runs.
      AddItems(Band, FBandLevel.count(Band) ? FBandLevel[Band] : FLevels.front().get());
      It = FItems.find(P);
    }
    TItemShot S;
    S.Item = It->second.get();
    // Designed keeps each control's designed rectangle so growth can be measured after ShootItem
    // changes S.R.
    S.R = P->PrintBounds();
    Designed.push_back(S.R);
    ShootItem(S, Width);
    Shot.Items.push_back(std::move(S));
  }

  // What lies below a control that grew moves down with it, and the band
  // grows to hold what now reaches below it.
  size_t N = Shot.Items.size();
  std::vector<size_t> Order(N);
  for (size_t I = 0; I < N; ++I) Order[I] = I;
  // Controls are handled from the highest designed top down, with ties kept in control order.
  std::stable_sort(Order.begin(), Order.end(), [&](size_t A, size_t B) { return Designed[A].Top < Designed[B].Top; });
  std::vector<int> Shift(N, 0);
  int Extra = 0;
  for (size_t K = 0; K < N; ++K) {
    size_t I = Order[K];
    const TRect& D = Designed[I];
    for (size_t L = 0; L < K; ++L) {
      size_t J = Order[L];
      const TRect& A = Designed[J];
      int Grew = Shot.Items[J].R.Height() - A.Height();
      // A control moves down by the largest shift plus growth among controls that lie wholly above
      // it and overlap it horizontally. For example, A at 0-20 growing to 0-50 pushes B at 25-40
      // down by 30, to 55-70.
      if (A.Bottom <= D.Top && A.Left < D.Right && D.Left < A.Right && Grew + Shift[J] > 0)
        Shift[I] = std::max(Shift[I], Shift[J] + Grew);
    }
    TRect& R = Shot.Items[I].R;
    R.Top += Shift[I];
    R.Bottom += Shift[I];
    // Growth counts only beyond the lower of the control's designed bottom and the band's height:
    // B above, now ending at 70 in a band 40 high, gives Extra 30 and a band height of 70.
    if (R.Bottom > D.Bottom) Extra = std::max(Extra, R.Bottom - std::max(D.Bottom, Design));
  }
  Shot.Height = Design + Extra;
  // Lines and boxes drawn down to the band's foot reach its new foot.
  if (Extra > 0)
    for (size_t I = 0; I < N; ++I) {
      TItemShot& S = Shot.Items[I];
      // Only shapes that were not moved and whose designed bottom reaches within one pixel of the
      // band's foot follow it: horizontal lines move down by Extra, and every other shape
      // stretches.
      if (S.Item->Kind != TItemKind::Shape || Shift[I] != 0 || Designed[I].Bottom < Design - 1) continue;
      if (static_cast<TQRShape*>(S.Item->Control)->Shape() == qrsHorLine) {
        S.R.Top += Extra;
        S.R.Bottom += Extra;
      } else {
        S.R.Bottom += Extra;
      }
    }
  return Shot;
}

// ---------------------------------------------------------------------------
// Where a band goes
// ---------------------------------------------------------------------------

void TReportRun::Place(TBandShot& Shot, TPlacing Placing) {
  TQRCustomBand* Band = Shot.Band;
  auto Trace = [&](const TRect& R) {
    if (FOptions.Trace) FOptions.Trace->push_back({FPageNumber, FFlow.Column(), Band->Name(), R});
  };
  // Footers are placed whole and stacked on one another through FFooterTop; they are never moved
  // on or split.
  if (Placing == TPlacing::Footer) {
    TRect R = FFlow.PlaceFooter(Shot.Height);
    R = Bounds(R.Left, R.Top + FFooterTop, R.Width(), R.Height());
    FFooterTop += Shot.Height;
    DrawPart(Shot, R, 0, Shot.Height);
    Trace(R);
    return;
  }
  bool ColumnWise = Band->ColumnWise();
  // Headers are placed whole at the flow's position, with no forced page or column break and no
  // splitting.
  if (Placing == TPlacing::Header) {
    TRect R = FFlow.Place(Shot.Height, ColumnWise, false);
    DrawPart(Shot, R, 0, Shot.Height);
    Trace(R);
    return;
  }

  // Measured again after a break, so text tied to the page, such as the page number, shows the new
  // page's value.
  auto Reshoot = [&] { Shot = Shoot(Band); };
  // A forced break happens only when something already sits on the page or column, so a band that
  // starts one causes no blank page.
  if (Band->ForceNewPage() && !FFlow.PageEmpty()) {
    FinishPage(false);
    StartPage();
    Reshoot();
  } else if (Band->ForceNewColumn() && !FFlow.ColumnEmpty()) {
    NextColumnOrPage(ColumnWise);
    Reshoot();
  }

  // A band that grew taller than a page goes on over the next pages; one
  // designed taller than a page prints once, cut at the foot of the page.
  bool Splits = Shot.Height > Band->PrintHeight();
  // From is how far down the band has been printed so far; only the first part reserves room for
  // the linked band.
  int From = 0;
  for (;;) {
    int Rest = Shot.Height - From;
    int Room = FFlow.Room(ColumnWise);
    int Linked = From == 0 && Band->LinkBand() ? Band->LinkBand()->PrintHeight() : 0;
    bool Fresh = ColumnWise ? FFlow.ColumnEmpty() : FFlow.PageEmpty();
    // FreshRoom is the room a new page or column would give, used to tell whether moving on can
    // help.
    int FreshRoom = FFlow.Bottom() - FFreshTop;
    // The band it is linked to should follow on the same page, when a page
    // can hold both.
    if (Rest <= Room && (Rest + Linked <= Room || Fresh || Rest + Linked > FreshRoom)) {
      // AlignToBottom: at the foot of the room, above the page footer.
      int Top = Band->AlignToBottom() ? FFlow.Bottom() - Rest : -1;
      // Top is -1 unless the band aligns to the bottom. For example, with Rest 100, Room 150 and a
      // linked band of 80, 180 does not fit, so on a page that is not fresh and has a fresh room
      // of at least 180 the band moves to the next page instead.
      TRect R = FFlow.Place(Rest, ColumnWise, true, Top);
      DrawPart(Shot, R, From, Shot.Height);
      Trace(R);
      return;
    }
    // Moves on when the page is not fresh and a fresh one would hold the rest, or the band cannot
    // split, or no room is left; a band already part-way printed keeps its shot so its parts line
    // up.
    if (!Fresh && (Rest <= FreshRoom || !Splits || Room <= 0)) {
      NextColumnOrPage(ColumnWise);
      if (From == 0) Reshoot();
      continue;
    }
    // Reached on a fresh page or column: a band designed 900 high with 800 of room draws its first
    // 800 pixels and logs a warning.
    if (Room <= 0 || !Splits) {
      // No page holds it: what the room holds, cut.
      if (Room > 0) {
        TRect R = FFlow.Place(Room, ColumnWise, true);
        DrawPart(Shot, R, From, From + Room);
        Trace(R);
      }
      Warn("The band " + Band->Name() +
           " is taller than the room a page has for it: it is cut at the foot of the page");
      return;
    }
    // A band that can split prints down to the cut Cut chooses, then continues on the next column
    // or page.
    int To = Cut(Shot, From, Room);
    TRect R = FFlow.Place(To - From, ColumnWise, true);
    DrawPart(Shot, R, From, To);
    Trace(R);
    From = To;
    if (From >= Shot.Height) return;
    NextColumnOrPage(ColumnWise);
  }
}

int TReportRun::Cut(const TBandShot& Shot, int From, int Room) const {
  // At most Room down, at a line of every text it crosses, above any other
  // control it would cut (unless that one starts the part).
  int C = From + Room;
  // For example, with From 0, Room 100 and a text at 80-140 with lines of 15, the cut moves to 80
  // + 15 = 95, which the next pass keeps; a control that is not text crossing the cut moves it up
  // to that control's top.
  for (int Pass = 0; Pass < 64; ++Pass) {
    int Next = C;
    for (const TItemShot& S : Shot.Items) {
      if (S.R.Top >= C || S.R.Bottom <= C) continue;
      if (S.Text()) {
        int Line = S.R.Top + (C - S.R.Top) / S.LineHeight * S.LineHeight;
        if (Line > From) Next = std::min(Next, Line);
      } else if (S.R.Top > From) {
        Next = std::min(Next, S.R.Top);
      }
    }
    if (Next == C) break;
    C = Next;
  }
  // When no cut below From is found, the band is cut at the full room, through whatever lies
  // there.
  if (C <= From) C = From + Room;
  return std::min(C, Shot.Height);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void TReportRun::DrawPart(const TBandShot& Shot, const TRect& OnPage, int From, int To) {
  QPainter& P = Painter();
  // Only a part of a band is clipped to its rectangle on the page; save and restore keep the clip
  // from reaching later drawing.
  bool Part = From > 0 || To < Shot.Height;
  if (Part) {
    P.save();
    P.setClipRect(QRect(OnPage.Left, OnPage.Top, OnPage.Width(), OnPage.Height()), Qt::IntersectClip);
  }
  Shot.Band->DrawBand(P, OnPage);
  // FDrawing is saved and put back, so a nested DrawPart returns the outer band's shot afterwards.
  const TBandShot* Outer = FDrawing;
  FDrawing = &Shot;
  FDrawFrom = From;
  FDrawTo = To;
  // Each control prints itself, as controls of other classes may print
  // more than this engine knows of them.
  for (const TItemShot& S : Shot.Items) S.Item->Control->Print(OnPage.Left, OnPage.Top - From);
  FDrawing = Outer;
  if (Part) P.restore();
}

void TReportRun::PrintControl(TQRPrintable* Control, int OfsX, int OfsY) {
  // Called back from a control's Print; it does nothing unless a band is being drawn with a
  // painter.
  if (!FDrawing || !FPainter) return;
  for (const TItemShot& S : FDrawing->Items)
    if (S.Item->Control == Control) return DrawItem(S, OfsX, OfsY);
  // A control made to print in another's place: shown as it is now.
  TPrintItem Item;
  Item.Control = Control;
  Item.Kind = ItemKindOf(Control);
  auto Level = FBandLevel.find(FDrawing->Band);
  Item.Level = Level != FBandLevel.end() ? Level->second : FLevels.front().get();
  TItemShot S;
  S.Item = &Item;
  S.R = Control->PrintBounds();
  const TPageGeometry& G = FFlow.Page();
  ShootItem(S, FDrawing->Band->ColumnWise() && G.Columns > 1 ? G.ColumnWidth() : G.Printable.Width());
  DrawItem(S, OfsX, OfsY);
}

void TReportRun::DrawItem(const TItemShot& S, int OfsX, int OfsY) {
  QPainter& P = Painter();
  TQRPrintable* C = S.Item->Control;
  // The shot's rectangle, still relative to the band, is moved by the offsets the band passed to
  // Print.
  TRect R = Bounds(S.R.Left + OfsX, S.R.Top + OfsY, S.R.Width(), S.R.Height());
  C->DrawBackground(P, R);
  if (S.Text()) {
    if (S.Error) {
      ReportPainting::DrawLines(P, R, ReportPainting::ReportFont(C->Font(), 100), Qt::red, S.Lines, C->Alignment(),
                                C->VerticalAlignment());
    } else if (FDrawFrom > S.R.Top || FDrawTo < S.R.Bottom) {
      // A part of a text that goes on over pages: its whole lines here.
      int First = std::max(0, (FDrawFrom - S.R.Top + S.LineHeight - 1) / S.LineHeight);
      int Last = std::min(static_cast<int>(S.Lines.size()), (FDrawTo - S.R.Top) / S.LineHeight);
      if (Last > First) {
        std::vector<std::string> Lines(S.Lines.begin() + First, S.Lines.begin() + Last);
        TRect Box = Bounds(R.Left, R.Top + First * S.LineHeight, R.Width(), (Last - First) * S.LineHeight);
        C->DrawTextLines(P, Box, 100, Lines);
      }
    } else {
      C->DrawTextLines(P, R, 100, S.Lines);
    }
  } else {
    switch (S.Item->Kind) {
      case TItemKind::Shape: static_cast<TQRShape*>(C)->DrawShape(P, R); break;
      case TItemKind::Image: {
        auto* I = static_cast<TQRImage*>(C);
        ReportPainting::DrawGraphic(P, R, I->Picture()->Graphic(), I->Stretch(), I->Center());
        break;
      }
      case TItemKind::DBImage: {
        auto* I = static_cast<TQRDBImage*>(C);
        ReportPainting::DrawGraphic(P, R, S.Picture.get(), I->Stretch(), I->Center());
        break;
      }
      case TItemKind::RichText:
      case TItemKind::DBRichText: static_cast<TQRCustomRichText*>(C)->DrawRichText(P, R, 100, S.Rich); break;
      default: break;
    }
  }
  // The frame is drawn last, over the control's content.
  C->DrawFrame(P, R);
}
