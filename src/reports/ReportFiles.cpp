#include "reports/ReportFiles.h"

#include "classes/ObjectText.h"
#include "reports/Bands.h"
#include "reports/ExportFilters.h"
#include "reports/Printables.h"

#include <exception>

namespace {

// The span of one object in a binary component stream.
struct TObjectSpan {
  int64_t Start = 0;
  int64_t End = 0;
  bool IsReport = false;
};

bool ReportProperty(const std::string& Name) {
  return SameText(Name, "Page.Values") || SameText(Name, "Functions.DATA") || SameText(Name, "Functions.Strings");
}

// Scans an object; Found gets the first object, depth first, that is a
// report by its class or by the properties only reports store.
TObjectSpan ScanObject(TReader& R, TObjectSpan& Found, int Depth) {
  if (Depth > 200) throw EReadError("Invalid stream format");
  TObjectSpan S;
  S.Start = R.Position();
  TFilerFlags Flags;
  int Pos;
  R.ReadPrefix(Flags, Pos);
  TClass C = GetClass(R.ReadStr());
  R.ReadStr();
  S.IsReport = C && C->InheritsFrom(TCustomQuickRep::StaticClass());
  while (!R.EndOfList()) {
    if (ReportProperty(R.ReadStr())) S.IsReport = true;
    R.SkipValue();
  }
  R.ReadListEnd();
  bool ThisFirst = S.IsReport && Found.End == 0;
  if (ThisFirst) Found.End = -1;  // claimed; children do not replace it
  while (!R.EndOfList()) ScanObject(R, Found, Depth + 1);
  R.ReadListEnd();
  S.End = R.Position();
  if (ThisFirst) Found = S;
  return S;
}

}  // namespace

void ReadReportText(std::string_view Text, TCustomQuickRep* Report) { TextToComponent(Text, Report); }

std::vector<TImportNote> ImportReportText(std::string_view Text, TCustomQuickRep* Report) {
  TStringStream Input{std::string(Text)};
  TMemoryStream Binary;
  TLineMap Map;
  ObjectTextToBinary(Input, Binary, &Map);

  // Find the report: the root, or the first report a form holds.
  TObjectSpan Found;
  {
    Binary.SetPosition(4);
    TReader Scan(Binary);
    ScanObject(Scan, Found, 0);
  }
  if (Found.End <= 0) throw EReadError("The text holds no report");
  TMemoryStream Part;
  Part.WriteBuffer(FilerSignature, 4);
  Part.WriteBuffer(Binary.Memory() + Found.Start, Found.End - Found.Start);
  Part.SetPosition(0);
  auto LineOf = [&](int64_t Offset) { return Map.LineOf(Offset - 4 + Found.Start); };

  std::vector<TImportNote> Notes;
  TReader Reader(Part);
  // Only what makes up a report is imported; data sets and other
  // components of the form are left out, registered or not.
  Reader.SetOnFindComponentClass([](TReader*, const std::string&, TClass& C) {
    if (C && !C->InheritsFrom(TCustomQuickRep::StaticClass()) && !C->InheritsFrom(TQRCustomBand::StaticClass()) &&
        !C->InheritsFrom(TQRPrintable::StaticClass()) && !C->InheritsFrom(TQRExportFilter::StaticClass()))
      C = nullptr;
  });
  Reader.SetOnError([&](TReader* R, const std::string& Message, bool& Handled) {
    TImportNote::TKind Kind = TImportNote::Other;
    try {
      std::rethrow_exception(std::current_exception());
    } catch (const EMethodNotFound&) {
      Kind = TImportNote::Event;
    } catch (const EClassNotFound&) {
      Kind = TImportNote::UnknownClass;
    } catch (...) {
    }
    Notes.push_back({Kind, LineOf(R->PropertyStart()), Message});
    Handled = true;
  });
  Reader.ReadRootComponent(Report);
  return Notes;
}

std::string ReportToText(TCustomQuickRep* Report) { return ComponentToText(Report); }
