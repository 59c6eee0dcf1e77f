// Reading and writing report files: the real files written by the
// platform import, and those in the first writer profile come back as they
// were, apart from what the import leaves out and the number style.
#include "data/SqlDataSets.h"
#include "reports/Bands.h"
#include "reports/Pictures.h"
#include "reports/ReportFiles.h"
#include "support/RealReports.h"
#include "support/SampleReports.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Splits on '\n' and drops a trailing '\r', so the CRLF text the writer produces (see Kept below)
// compares with LF originals. A final newline adds no empty element.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> R;
  std::istringstream In(Text);
  std::string L;
  while (std::getline(In, L)) {
    if (!L.empty() && L.back() == '\r') L.pop_back();
    R.push_back(L);
  }
  return R;
}

// Counts leading spaces. For an empty or all-space line it returns npos, which never equals a real
// indent in BlockEnd.
size_t Indent(const std::string& L) { return L.find_first_not_of(' '); }

// The line after the block that starts at Start (its matching "end").
size_t BlockEnd(const std::vector<std::string>& Lines, size_t Start) {
  // The block ends at the first later line at the same indent that is exactly "end". For example,
  // an object at index 5 indented 2 whose "  end" is at index 9 gives 10. Lines.size() is returned
  // when no such line exists.
  size_t In = Indent(Lines[Start]);
  for (size_t I = Start + 1; I < Lines.size(); ++I)
    if (Indent(Lines[I]) == In && Lines[I].substr(In) == "end") return I + 1;
  return Lines.size();
}

// What the import of Original should write: its report block, without the
// lines and objects the notes name, the root class being TQuickRep.
std::vector<std::string> Expected(const std::vector<std::string>& Original, const std::vector<TImportNote>& Notes) {
  // Drop is indexed on the whole original, so notes can be applied before the report block is cut
  // out.
  std::vector<bool> Drop(Original.size(), false);
  for (const TImportNote& N : Notes) {
    // Note lines are 1-based.
    size_t I = N.Line - 1;
    size_t End = N.Kind == TImportNote::UnknownClass ? BlockEnd(Original, I) : I + 1;
    for (size_t K = I; K < End; ++K) Drop[K] = true;
  }
  // The report block: the root, or the report a form holds.
  size_t Start = 0;
  // A root that is not a TQuickRep, with "Top =" on its third line, is taken as a form. The report
  // is then the first nested "object ...: TQuickRep". If none is found, Start stays 0 and the
  // whole text is used. Original needs at least three lines here.
  if (Original[0].find(": TQuickRep") == std::string::npos && Original[2].find("Top =") != std::string::npos) {
    for (size_t I = 1; I < Original.size(); ++I)
      if (Original[I].find("object ") != std::string::npos && Original[I].find(": TQuickRep") != std::string::npos) {
        Start = I;
        break;
      }
  }
  // Start of 0 means the root block, which runs to the end of the text.
  size_t End = Start ? BlockEnd(Original, Start) : Original.size();
  // Removes the nested report's own indentation so it reads as a root. The min keeps lines shorter
  // than Cut, such as empty ones, from throwing.
  size_t Cut = Indent(Original[Start]);
  std::vector<std::string> R;
  for (size_t I = Start; I < End; ++I)
    if (!Drop[I]) R.push_back(Original[I].substr(std::min(Cut, Original[I].size())));
  size_t Colon = R[0].find(": ");
  // Keeps the root's name but not its class: "object rptX: TrptX" becomes "object rptX:
  // TQuickRep".
  R[0] = R[0].substr(0, Colon) + ": TQuickRep";
  return R;
}

class RealReportFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(RealReportFiles, ImportKeepsEverythingButEventsAndOtherComponents) {
  std::string Path = RealReportPath(GetParam());
  // The real files sit outside the tree, so their absence is a skip, not a failure.
  if (!FileExists(Path)) GTEST_SKIP() << "real report files are not here";
  std::string Text = ReadFileBytes(Path);
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  std::vector<TImportNote> Notes = ImportReportText(Text, Report.get());
  // Only the deliberate kinds of omission (events, unknown classes) may appear; an Other note
  // means something was lost unexpectedly.
  for (const TImportNote& N : Notes)
    EXPECT_NE(N.Kind, TImportNote::Other) << GetParam() << ":" << N.Line << ": " << N.Message;

  // What the import wrote reads back strictly to the same text.
  std::string Written = ReportToText(Report.get());
  TObjectPtr<TQuickRep> Again(new TQuickRep(nullptr));
  // ReadReportText is the strict reader that throws on an unknown event handler, so this also
  // proves the written text has none left.
  ReadReportText(Written, Again.get());
  EXPECT_EQ(ReportToText(Again.get()), Written);

  // The first writer profile writes back to the same lines.
  bool FirstProfile = Text.find("PrinterSettings.UseStandardprinter") == std::string::npos;
  if (!FirstProfile) return;
  std::vector<std::string> Want = Expected(SplitLines(Text), Notes);
  std::vector<std::string> Got = SplitLines(Written);
  // ASSERT stops the test here so the indexed loop below stays in range.
  ASSERT_EQ(Got.size(), Want.size()) << GetParam();
  for (size_t I = 0; I < Got.size(); ++I)
    EXPECT_TRUE(SameApartFromNumberStyle(Want[I], Got[I]))
        << GetParam() << " line " << I + 1 << ":\n  " << Want[I] << "\n  " << Got[I];
}

// The single-line "Name = value" lines of each object of a report's text,
// by object name.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> PropertyLines(const std::string& Text) {
  // Objects is a stack of the names of the open nested objects. Property lines go to the innermost
  // object.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> R;
  std::vector<std::string> Objects;
  for (const std::string& L : SplitLines(Text)) {
    std::string T = L.substr(std::min(L.size(), Indent(L)));
    if (T.rfind("object ", 0) == 0) {
      // The name lies between the 7 characters of "object " and the colon.
      Objects.push_back(T.substr(7, T.find(':') - 7));
    } else if (T == "end" && !Objects.empty()) {
      Objects.pop_back();
    } else if (size_t Eq = T.find(" = "); Eq != std::string::npos && !Objects.empty()) {
      std::string Value = T.substr(Eq + 3);
      // Skips values that span lines or are not plain text: lists "(", collections "<", binary
      // "{", strings continued with " +", and empty values.
      if (Value.empty() || std::string("(<{").find(Value[0]) != std::string::npos || Value.ends_with(" +")) continue;
      R[Objects.back()].emplace_back(T.substr(0, Eq), Value);
    }
  }
  return R;
}

// What the inspector shows of each property of the report is what its
// file holds, and writing back what it shows changes nothing in the file.
void ExpectPropertiesShowAsWritten(TQuickRep* Report) {
  std::string Written = ReportToText(Report);
  auto Component = [&](const std::string& Name) -> TComponent* {
    // The report is not among its own Components, so its name is matched first, ignoring case as
    // SameText does.
    return SameText(Name, Report->Name()) ? Report : Report->FindComponent(Name);
  };
  int Checked = 0;
  for (const auto& [Object, Lines] : PropertyLines(Written))
    for (const auto& [Name, Value] : Lines) {
      TComponent* C = Component(Object);
      ASSERT_NE(C, nullptr) << Object;
      std::string Shown;
      try {
        Shown = GetPropText(C, Name);
      } catch (const EPropertyError&) {
        continue;  // stored by the object itself (Left of a non-visual component), not published
      }
      EXPECT_EQ(Shown, Value) << Object << "." << Name;
      ++Checked;
    }
  // More than 20 checked lines guards against a parse that silently found almost nothing.
  EXPECT_GT(Checked, 20);

  // The report plus everything it owns. Every settable property is written back with exactly the
  // text it shows.
  std::vector<TComponent*> All{Report};
  for (int I = 0; I < Report->ComponentCount(); ++I) All.push_back(Report->Components(I));
  for (TComponent* C : All)
    for (PPropInfo P : C->ClassType()->PropList()) {
      std::string Shown = GetPropText(C, P);
      // Read-only properties cannot be set. Class properties whose text starts with "(" are
      // summaries, not values that can be set back.
      if (!P->SetProc || (P->PropType()->Kind == tkClass && Shown.starts_with("("))) continue;
      SetPropText(C, P, Shown);
    }
  // Setting shown text back must change nothing, line for line.
  std::vector<std::string> Before = SplitLines(Written), After = SplitLines(ReportToText(Report));
  ASSERT_EQ(After.size(), Before.size());
  for (size_t I = 0; I < Before.size(); ++I) EXPECT_EQ(After[I], Before[I]) << "line " << I + 1;
}

TEST_P(RealReportFiles, EveryPropertyShowsAsTheFileHoldsItAndWritesBackUnchanged) {
  std::string Path = RealReportPath(GetParam());
  if (!FileExists(Path)) GTEST_SKIP() << "real report files are not here";
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  ImportReportText(ReadFileBytes(Path), Report.get());
  ExpectPropertiesShowAsWritten(Report.get());
}

TEST(ReportFiles, EveryPropertyOfTheSampleReportShowsAsItsTextHoldsIt) {
  TObjectPtr<TQuickRep> Report(SampleReports::BuildSampleReport());
  ExpectPropertiesShowAsWritten(Report.get());
}

// TRealReportName turns each file name into a valid test name, such as "f01_winherd_nbas31b".
INSTANTIATE_TEST_SUITE_P(Files, RealReportFiles, ::testing::ValuesIn(RealReportFileNames()), TRealReportName());

TEST(ReportFiles, StrictReadingRefusesWhatImportLeavesOut) {
  const char* Text =
      "object R: TQuickRep\n"
      "  BeforePrint = QuickRepBeforePrint\n"
      "end\n";
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  try {
    // A handler name with no method to bind makes strict reading throw, quoting the object,
    // property and line.
    ReadReportText(Text, Report.get());
    FAIL();
  } catch (const EMethodNotFound& E) {
    EXPECT_EQ(E.Message(), "Error reading R.BeforePrint: Method 'QuickRepBeforePrint' not found on line 2");
  }
  TObjectPtr<TQuickRep> Again(new TQuickRep(nullptr));
  auto Notes = ImportReportText(Text, Again.get());
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].Kind, TImportNote::Event);
  EXPECT_EQ(Notes[0].Line, 2);
}

size_t Count(const std::string& Text, const std::string& Part) {
  size_t N = 0;
  // The search resumes one past each hit, so overlapping occurrences count too.
  for (size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1)) ++N;
  return N;
}

TEST(ReportFiles, ADataSetLinkClearedOrSetReplacesTheNameKeptFromTheFile) {
  // No data module dmSales exists: every link is kept by its name.
  const char* Text =
      "object R: TQuickRep\n"
      "  DataSet = dmSales.qryOrders\n"
      "  object S: TQRSubDetail\n"
      "    DataSet = dmSales.qryOrders\n"
      "  end\n"
      "  object T: TQRDBText\n"
      "    DataSet = dmSales.qryOrders\n"
      "  end\n"
      "  object I: TQRDBImage\n"
      "    DataSet = dmSales.qryOrders\n"
      "  end\n"
      "end\n";
  // The "\r\n" anchors the match to the end of the value, so a longer name with this prefix would
  // not count.
  const std::string Kept = "DataSet = dmSales.qryOrders\r\n";
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  ReadReportText(Text, Report.get());
  // With no dmSales module, the reader keeps all 4 names (R, S, T, I) and writes them back
  // unchanged.
  EXPECT_EQ(Count(ReportToText(Report.get()), Kept), 4u);

  TObjectPtr<TDataModule> Module(new TDataModule(nullptr));
  Module->SetName("dmOther");
  auto* Query = new TQuery(Module.get());
  Query->SetName("qryCustomers");
  TObjectPtr<TQuickRep> Again(new TQuickRep(nullptr));
  ReadReportText(Text, Again.get());
  // Report loses one kept line per cleared link. Again must show the same count while its links
  // are set to Query, since a set link replaces the kept name.
  size_t Left = 4;
  for (const char* Name : {"R", "S", "T", "I"}) {
    SCOPED_TRACE(Name);
    auto* C = SameText(Name, "R") ? Report.get() : Report->FindComponent(Name);
    SetObjectProp(C, "DataSet", nullptr);
    EXPECT_EQ(Count(ReportToText(Report.get()), Kept), --Left) << "a cleared link is not written";
    auto* D = SameText(Name, "R") ? Again.get() : Again->FindComponent(Name);
    // An object property is set through a variant holding the object's address as an integer.
    SetPropValue(D, "DataSet", static_cast<long long>(reinterpret_cast<intptr_t>(Query)));
    EXPECT_EQ(Count(ReportToText(Again.get()), Kept), Left);
  }
  EXPECT_EQ(Count(ReportToText(Again.get()), "DataSet = dmOther.qryCustomers\r\n"), 4u);

  // The data set goes: so do the links to it.
  Module.reset();
  EXPECT_EQ(Again->DataSet(), nullptr);
  EXPECT_EQ(Count(ReportToText(Again.get()), "DataSet"), 0u);
}

TEST(ReportFiles, PropertiesTakeAndShowColoursCursorsAndBandsByTheirNamesInTheFile) {
  TObjectPtr<TQuickRep> R(new TQuickRep(nullptr));
  R->SetName("R");
  auto* B1 = new TQRBand(R.get());
  B1->SetName("QRBand1");
  B1->SetParent(R.get());
  auto* B2 = new TQRBand(R.get());
  B2->SetName("QRBand2");
  B2->SetParent(R.get());
  auto* L = new TQRLabel(R.get());
  L->SetName("QRLabel1");
  L->SetParent(B1);

  // Values given by name are converted through the property's type: colour and cursor names, and a
  // band by its component name.
  SetPropValue(L, "Color", "clRed");
  SetPropValue(B1, "LinkBand", "QRBand2");
  SetPropText(B1, "Cursor", "crHandPoint");
  SetPropText(L, "Font.Color", "clNavy");
  EXPECT_EQ(L->Color(), clRed);
  EXPECT_EQ(B1->LinkBand(), B2);
  EXPECT_EQ(B1->Cursor(), crHandPoint);
  EXPECT_EQ(GetPropText(L, "Color"), "clRed");
  EXPECT_EQ(GetPropText(B1, "LinkBand"), "QRBand2");
  EXPECT_EQ(GetPropValue(L, "Color").AsInteger(), static_cast<int>(clRed)) << "the variant stays a number";
  std::string Text = ReportToText(R.get());
  // Indentation follows nesting: R at 0, band properties at 4, and the label's at 6 because it
  // sits on QRBand1.
  for (const char* Line : {"      Color = clRed\r\n", "    LinkBand = QRBand2\r\n", "    Cursor = crHandPoint\r\n",
                           "      Font.Color = clNavy\r\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line;

  try {
    // An unknown colour name is refused with an EConvertError naming the property and its type.
    SetPropValue(L, "Color", "clReddish");
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'clReddish' is not a value of Color (TColor)");
  }
  try {
    // A component that is not a TQRCustomBand is refused for LinkBand.
    SetPropValue(B1, "LinkBand", "QRLabel1");
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'QRLabel1' is a TQRLabel, not a TQRCustomBand, for LinkBand");
  }
  // A refused set leaves the earlier link in place.
  EXPECT_EQ(B1->LinkBand(), B2);
}

TEST(ReportFiles, ImportLeavesOutDataSetsThoughTheirClassesAreRegistered) {
  const char* Text =
      "object R: TQuickRep\n"
      "  object qryOrders: TQuery\n"
      "    SQL.Strings = (\n"
      "      'SELECT 1')\n"
      "  end\n"
      "  object B: TQRBand\n"
      "  end\n"
      "end\n";
  ASSERT_NE(GetClass("TQuery"), nullptr);
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  auto Notes = ImportReportText(Text, Report.get());
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].Kind, TImportNote::UnknownClass);
  EXPECT_EQ(Notes[0].Line, 2);
  EXPECT_EQ(Report->FindComponent("qryOrders"), nullptr);
  EXPECT_NE(Report->FindComponent("B"), nullptr);
}

TEST(ReportFiles, ATextWithoutAReportIsRefused) {
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  // A form holding no TQuickRep has no report to import, so EReadError is thrown.
  EXPECT_THROW(ImportReportText("object F: TForm1\n  Caption = 'x'\nend\n", Report.get()), EReadError);
}

}  // namespace
