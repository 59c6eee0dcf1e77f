// String lists: text splitting and joining, sorting, look-up, files.
#include "classes/StringLists.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Copies the strings into a vector so that whole lists compare in one EXPECT_EQ.
std::vector<std::string> Lines(const TStrings& L) {
  std::vector<std::string> R;
  for (int I = 0; I < L.Count(); ++I) R.push_back(L.Strings(I));
  return R;
}

// CRLF, LF and a lone CR each end a line. A final break adds no empty line. "a\n\rb" is LF then
// CR, two breaks, so an empty line falls between. Text puts CRLF after every line, the last
// included. An embedded NUL keeps all 10 bytes in one string.
TEST(StringList, TextSplitsOnEveryLineBreakAndJoinsWithCrLf) {
  const std::pair<const char*, std::vector<std::string>> Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"a\n\rb", {"a", "", "b"}},
  };
  for (const auto& [Text, Expected] : Cases) {
    TStringList L;
    L.SetText(Text);
    EXPECT_EQ(Lines(L), Expected) << Text;
  }
  TStringList L;
  L.SetText("x\ny");
  EXPECT_EQ(L.Text(), "x\r\ny\r\n");
  L.SetText(std::string("nul\0inside", 10));
  EXPECT_EQ(L.Strings(0).size(), 10u) << "no byte is lost";
}

// IndexOf matches ignoring case, including é against É in UTF-8. An index past the end is named in
// the message, and a negative one also raises EStringListError.
TEST(StringList, IndexOfIgnoresCaseAndIndexErrorsAreReported) {
  TStringList L;
  L.Add("PAGENUMBER");
  L.Add("Caf\xc3\xa9");
  EXPECT_EQ(L.IndexOf("pagenumber"), 0);
  EXPECT_EQ(L.IndexOf("CAF\xc3\x89"), 1);
  EXPECT_EQ(L.IndexOf("missing"), -1);
  try {
    L.Strings(2);
    FAIL();
  } catch (const EStringListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (2)");
  }
  EXPECT_THROW(L.Delete(-1), EStringListError);
}

// Sorting ignores case. "ALPHA" is dropped as a duplicate of "Alpha", leaving 4. Insert at a
// position is refused on a sorted list. dupError raises on a duplicate; dupAccept adds it, making
// 5.
TEST(StringList, SortedListsKeepOrderAndHonourDuplicates) {
  TStringList L;
  L.SetSorted(true);
  for (const char* S : {"delta", "Alpha", "charlie", "bravo", "ALPHA"}) L.Add(S);
  EXPECT_EQ(Lines(L), (std::vector<std::string>{"Alpha", "bravo", "charlie", "delta"}));
  EXPECT_EQ(L.IndexOf("CHARLIE"), 2);
  EXPECT_THROW(L.Insert(0, "x"), EStringListError);
  L.SetDuplicates(dupError);
  EXPECT_THROW(L.Add("bravo"), EStringListError);
  L.SetDuplicates(dupAccept);
  L.Add("bravo");
  EXPECT_EQ(L.Count(), 5);
}

TEST(StringList, ObjectsNamesValuesAndAssign) {
  TStringList A;
  TStringList Marker;
  A.AddObject("one", &Marker);
  A.Add("Name=Value");
  EXPECT_EQ(A.Objects(0), &Marker);
  EXPECT_EQ(A.Values("name"), "Value");
  A.SetValues("Other", "2");
  EXPECT_EQ(A.Names(2), "Other");
  TStringList B;
  B.Add("old");
  B.Assign(&A);
  EXPECT_EQ(Lines(B), Lines(A));
  EXPECT_EQ(B.Objects(0), &Marker);
  EXPECT_TRUE(B.Equals(&A));
}

// Spaces, an empty string, a double quote and a comma must all survive CommaText quoting and
// splitting.
TEST(StringList, CommaTextRoundTrips) {
  TStringList L;
  for (const char* S : {"plain", "with space", "", "quote\"d", "a,b"}) L.Add(S);
  TStringList M;
  M.SetCommaText(L.CommaText());
  EXPECT_EQ(Lines(M), Lines(L));
}

// Each Add fires OnChange once. Between BeginUpdate and EndUpdate, two adds fire it once. SetText
// fires it once for three lines.
TEST(StringList, ChangesAreAnnouncedOnceInAnUpdate) {
  TStringList L;
  int Changes = 0;
  L.SetOnChange([&](TObject*) { ++Changes; });
  L.Add("a");
  EXPECT_EQ(Changes, 1);
  L.BeginUpdate();
  L.Add("b");
  L.Add("c");
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
  L.SetText("x\ny\nz");
  EXPECT_EQ(Changes, 3);
}

// SaveToFile puts CRLF after each line, the last too. Loading after the file is removed raises
// EFOpenError and keeps both lines already loaded.
TEST(StringList, FilesEndEveryLineWithCrLf) {
  auto F = std::filesystem::temp_directory_path() / ("omb_strings_" + std::to_string(::getpid()) + ".txt");
  TStringList L;
  L.SetText("object X: TQuickRep\nend");
  L.SaveToFile(F.string());
  EXPECT_EQ(ReadFileBytes(F.string()), "object X: TQuickRep\r\nend\r\n");
  TStringList M;
  M.LoadFromFile(F.string());
  EXPECT_EQ(Lines(M), Lines(L));
  std::filesystem::remove(F);
  EXPECT_THROW(M.LoadFromFile(F.string()), EFOpenError);
  EXPECT_EQ(M.Count(), 2) << "a failed load changes nothing";
}

}  // namespace
