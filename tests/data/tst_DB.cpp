// Data sets and fields: the cursor, field types and conversions, events,
// and the fields' lifetime.
#include "DataFixtures.h"

#include "data/DB.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The expected cursor: current record number and whether Bof and Eof are set.
struct TPosition {
  int RecNo;
  bool Bof, Eof;
};

// Checks all three values, tagging any failure with Step.
void ExpectAt(TDataSet* D, TPosition P, const char* Step) {
  EXPECT_EQ(D->RecNo(), P.RecNo) << Step;
  EXPECT_EQ(D->Bof(), P.Bof) << Step;
  EXPECT_EQ(D->Eof(), P.Eof) << Step;
}

TEST_F(MemoryDataTest, CursorWalksForwardAndBackWithinBounds) {
  Exec("CREATE TABLE t (n INTEGER)");
  // The table holds 10, 20 and 30.
  for (int I = 1; I <= 3; ++I) Exec("INSERT INTO t VALUES (" + IntToStr(I * 10) + ")");
  TQuery* Q = Open("SELECT n FROM t ORDER BY n");
  // Opening lands on record 1 with Bof already set.
  ExpectAt(Q, {1, true, false}, "open");
  Q->Next();
  ExpectAt(Q, {2, false, false}, "next");
  // Counting fetches the rest without moving.
  EXPECT_EQ(Q->RecordCount(), 3);
  ExpectAt(Q, {2, false, false}, "count");
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 20);
  // The first Next reaches record 3, and the second cannot move, so it only sets Eof.
  Q->Next();
  Q->Next();
  ExpectAt(Q, {3, false, true}, "past the end");
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 30) << "Eof stays on the last record";
  // Two Priors reach record 1, and the third cannot move, so it only sets Bof.
  Q->Prior();
  Q->Prior();
  Q->Prior();
  ExpectAt(Q, {1, true, false}, "before the start");
  // From record 1 only two moves remain, and MoveBy returns the number actually made, not the 5
  // asked for.
  EXPECT_EQ(Q->MoveBy(5), 2);
  ExpectAt(Q, {3, false, true}, "MoveBy past the end");
  Q->SetRecNo(2);
  ExpectAt(Q, {2, false, false}, "RecNo");
  Q->First();
  ExpectAt(Q, {1, true, false}, "First");
  Q->Last();
  ExpectAt(Q, {3, false, true}, "Last");

  int Seen = 0;
  // Forward the values add up to 10 + 20 + 30 = 60, and the backward walk takes them away again to
  // 0.
  for (Q->First(); !Q->Eof(); Q->Next()) Seen += Q->FieldByName("n")->AsInteger();
  EXPECT_EQ(Seen, 60);
  for (Q->Last(); !Q->Bof(); Q->Prior()) Seen -= Q->FieldByName("n")->AsInteger();
  EXPECT_EQ(Seen, 0);
}

TEST_F(MemoryDataTest, UniDirectionalDataSetsReadForwardKeepingOneRecordBack) {
  Exec("CREATE TABLE t (n INTEGER)");
  for (int I = 1; I <= 5; ++I) Exec("INSERT INTO t VALUES (" + IntToStr(I * 10) + ")");
  TQuery* Q = NewQuery("SELECT n FROM t ORDER BY n", "Forward");
  // Set before Open; once the set is open the setting can no longer change.
  Q->SetUniDirectional(true);
  Q->Open();
  Q->First();  // still there
  // Counted by the database, without reading or moving.
  EXPECT_EQ(Q->RecordCount(), 5);
  ExpectAt(Q, {1, true, false}, "open");
  Q->Next();
  Q->Next();
  // From record 1, two Nexts lead to record 3.
  ExpectAt(Q, {3, false, false}, "two on");
  Q->Prior();
  // Prior to record 2 is allowed because exactly one record back is kept.
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 20) << "the record before is kept";
  Q->Next();
  try {
    // Back at record 3, a move of -2 would reach record 1, further back than is kept, so it raises
    // with the data set's name in front.
    Q->MoveBy(-2);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Forward: Operation not allowed on a unidirectional dataset");
  }
  // The refused move leaves the cursor where it was.
  ExpectAt(Q, {3, false, false}, "a refused move stays");
  // First and RecNo 1 both reach further back than the kept record, so they raise too.
  EXPECT_THROW(Q->First(), EDatabaseError);
  EXPECT_THROW(Q->SetRecNo(1), EDatabaseError);
  // A forward jump to record 4 reads on from the database, so it is allowed.
  Q->SetRecNo(4);
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 40);
  Q->Last();
  ExpectAt(Q, {5, false, true}, "last");
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 50);
  // From the last record, Prior goes to the kept record, 40.
  Q->Prior();
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 40);

  EXPECT_THROW(Q->SetUniDirectional(false), EDatabaseError) << "not while open";
  Q->Close();
  // Only once the set is closed can the setting change; reopened, the set moves back freely.
  Q->SetUniDirectional(false);
  Q->Open();
  Q->Last();
  Q->First();
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 10);

  // Walking a unidirectional data set reads each record once, as a report does.
  TQuery* W = NewQuery("SELECT n FROM t WHERE n > 20 ORDER BY n");
  W->SetUniDirectional(true);
  W->Open();
  int Sum = 0;
  // The query returns 30, 40 and 50, so the single forward pass sums to 120.
  for (; !W->Eof(); W->Next()) Sum += W->FieldByName("n")->AsInteger();
  EXPECT_EQ(Sum, 120);
  EXPECT_EQ(W->RecordCount(), 3);
}

TEST_F(MemoryDataTest, EmptyAndSingleRecordResults) {
  Exec("CREATE TABLE t (n INTEGER)");
  TQuery* Empty = Open("SELECT n FROM t");
  // An empty result has RecNo 0 and sets Bof and Eof together.
  ExpectAt(Empty, {0, true, true}, "empty");
  EXPECT_TRUE(Empty->IsEmpty());
  EXPECT_EQ(Empty->RecordCount(), 0);
  Empty->Next();
  Empty->Last();
  ExpectAt(Empty, {0, true, true}, "empty after moves");
  // The column's field exists without records; it reads as null and as an empty string.
  EXPECT_EQ(Empty->FieldCount(), 1) << "columns exist without records";
  EXPECT_TRUE(Empty->FieldByName("n")->IsNull());
  EXPECT_EQ(Empty->FieldByName("n")->AsString(), "");

  Exec("INSERT INTO t VALUES (7)");
  TQuery* One = Open("SELECT n FROM t");
  // A single record starts with Bof set, and Next then only sets Eof.
  ExpectAt(One, {1, true, false}, "one");
  One->Next();
  ExpectAt(One, {1, false, true}, "one, next");
}

TEST_F(MemoryDataTest, NavigatingAClosedDataSetRaises) {
  TQuery* Q = NewQuery("SELECT 1", "Closed");
  // RecNo and RecordCount of a closed set read as 0, while moving raises with the data set's name
  // in front.
  EXPECT_EQ(Q->RecNo(), 0);
  EXPECT_EQ(Q->RecordCount(), 0);
  try {
    Q->Next();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Closed: Cannot perform this operation on a closed dataset");
  }
}

TEST_F(MemoryDataTest, EventsFireAroundOpenScrollAndClose) {
  std::vector<std::string> Log;
  TQuery* Q = NewQuery("SELECT 1 AS a UNION ALL SELECT 2");
  auto Note = [&](const char* What) {
    // Each entry notes the event, "+" or "-" for Active, and RecNo at that moment.
    return TDataSetNotifyEvent([&Log, What, Q](TDataSet* D) {
      EXPECT_EQ(D, Q);
      Log.push_back(What + std::string(D->Active() ? "+" : "-") + IntToStr(D->RecNo()));
    });
  };
  Q->SetBeforeOpen(Note("BeforeOpen"));
  Q->SetAfterOpen(Note("AfterOpen"));
  Q->SetBeforeScroll(Note("BeforeScroll"));
  Q->SetAfterScroll(Note("AfterScroll"));
  Q->SetBeforeClose(Note("BeforeClose"));
  Q->SetAfterClose(Note("AfterClose"));
  Q->Open();
  Q->Next();
  Q->Next();  // finds the end
  Q->Next();  // already at the end: no scroll
  Q->Close();
  // Open fires AfterScroll once with no BeforeScroll; the Next that finds the end fires both
  // scroll events without changing RecNo; the third Next fires nothing; after close, RecNo is back
  // to 0.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"BeforeOpen-0", "AfterOpen+1", "AfterScroll+1", "BeforeScroll+1", "AfterScroll+2",
                                      "BeforeScroll+2", "AfterScroll+2", "BeforeClose+2", "AfterClose-0"}));
  Log.clear();
  Q->Open();
  Log.clear();
  // Freeing the owner frees the open query without firing its close events.
  Owner.reset();
  EXPECT_TRUE(Log.empty()) << "a data set being freed fires nothing";
}

TEST_F(MemoryDataTest, DisableControlsNests) {
  TQuery* Q = NewQuery("SELECT 1");
  EXPECT_FALSE(Q->ControlsDisabled());
  Q->DisableControls();
  // Disables count up: two disables and one enable still leave controls disabled.
  Q->DisableControls();
  Q->EnableControls();
  EXPECT_TRUE(Q->ControlsDisabled());
  Q->EnableControls();
  EXPECT_FALSE(Q->ControlsDisabled());
  // The count stops at zero, so this extra enable is lost and a single disable is enough again.
  Q->EnableControls();
  Q->DisableControls();
  EXPECT_TRUE(Q->ControlsDisabled()) << "an extra EnableControls does not go below zero";
}

TEST_F(MemoryDataTest, ActiveReadFromAStreamOpensOnceLoaded) {
  Exec("CREATE TABLE t (n INTEGER)");
  TQuery* Q = new TQuery(Owner.get());
  // Mimics reading from a stream: while csLoading is set, Active is only noted and the set stays
  // closed.
  Q->SetComponentState(csLoading, true);
  Q->SetActive(true);
  EXPECT_FALSE(Q->Active()) << "the statement may not have been read yet";
  Q->SetDatabaseName(":memory:");
  Q->SQL()->SetText("SELECT n FROM t");
  // Loaded opens the set, because the statement and database are now in place.
  Q->Loaded();
  EXPECT_TRUE(Q->Active());
}

// ---------------------------------------------------------------------------
// Field types and values
// ---------------------------------------------------------------------------

TEST_F(ItemsTest, EachColumnGetsTheFieldClassOfItsDeclaredType) {
  struct TCase {
    const char* Name;
    TFieldType Type;
    TClass Class;
    int Size;
  };
  // In column order; only VARCHAR(20) gives a Size, 20.
  const TCase Cases[] = {
      {"id", ftInteger, TIntegerField::StaticClass(), 0},
      {"name", ftString, TStringField::StaticClass(), 20},
      {"price", ftCurrency, TCurrencyField::StaticClass(), 0},
      {"ratio", ftFloat, TFloatField::StaticClass(), 0},
      {"born", ftDate, TDateField::StaticClass(), 0},
      {"seen", ftDateTime, TDateTimeField::StaticClass(), 0},
      {"at", ftTime, TTimeField::StaticClass(), 0},
      {"ok", ftBoolean, TBooleanField::StaticClass(), 0},
      {"memo", ftMemo, TMemoField::StaticClass(), 0},
      {"pic", ftGraphic, TGraphicField::StaticClass(), 0},
      {"raw", ftBlob, TBlobField::StaticClass(), 0},
      {"big", ftLargeint, TLargeintField::StaticClass(), 0},
  };
  TQuery* Q = Items();
  ASSERT_EQ(Q->FieldCount(), static_cast<int>(std::size(Cases)));
  for (int I = 0; I < Q->FieldCount(); ++I) {
    TField* F = Q->Fields()->Fields(I);
    const TCase& C = Cases[I];
    EXPECT_EQ(F->FieldName(), C.Name);
    EXPECT_EQ(F->DataType(), C.Type) << C.Name;
    EXPECT_EQ(F->ClassType(), C.Class) << C.Name;
    EXPECT_EQ(F->Size(), C.Size) << C.Name;
    // FieldNo counts from 1, and each field is owned by the query as well as bound to it.
    EXPECT_EQ(F->FieldNo(), I + 1);
    EXPECT_EQ(F->DataSet(), Q);
    EXPECT_EQ(F->Owner(), Q);
  }
}

TEST_F(ItemsTest, FieldsReadTheirValuesWithThePlatformConversions) {
  TQuery* Q = Items();
  auto F = [Q](const char* Name) { return Q->FieldByName(Name); };
  EXPECT_EQ(F("id")->AsInteger(), 1);
  EXPECT_EQ(F("id")->AsString(), "1");
  EXPECT_EQ(F("id")->Value(), Variant(1));
  EXPECT_EQ(F("name")->AsString(), "Caf\xc3\xa9");
  EXPECT_EQ(F("name")->Value(), Variant("Caf\xc3\xa9"));
  EXPECT_DOUBLE_EQ(F("price")->AsFloat(), 12.5);
  // A currency value read as an integer is rounded, so 12.5 gives 13.
  EXPECT_EQ(F("price")->AsInteger(), 13) << "rounded";
  EXPECT_DOUBLE_EQ(F("ratio")->AsFloat(), 0.25);
  // 2024-03-05 is day 45356; 10:30 adds 10.5 / 24 = 0.4375 of a day, and 06:00 alone is 0.25.
  EXPECT_DOUBLE_EQ(F("born")->AsDateTime(), 45356);
  EXPECT_EQ(F("born")->AsString(), "2024-03-05");
  EXPECT_DOUBLE_EQ(F("seen")->AsDateTime(), 45356 + 10.5 / 24);
  EXPECT_EQ(F("seen")->AsString(), "2024-03-05 10:30:00");
  EXPECT_DOUBLE_EQ(F("at")->AsDateTime(), 0.25);
  EXPECT_EQ(F("at")->AsString(), "06:00:00");
  EXPECT_EQ(F("born")->Value(), Variant(45356.0));
  EXPECT_TRUE(F("ok")->AsBoolean());
  EXPECT_EQ(F("ok")->AsString(), "True");
  EXPECT_EQ(F("ok")->Value(), Variant(true));
  EXPECT_EQ(F("memo")->AsString(), "l\xc3\xadnea 1\nl\xc3\xadnea 2");
  EXPECT_EQ(static_cast<TBlobField*>(F("pic"))->AsBytes(), std::string("\x89PNG", 4));
  // The blob holds a zero byte, and both bytes come back, so BlobSize is 2.
  EXPECT_EQ(static_cast<TBlobField*>(F("raw"))->AsBytes(), std::string("\0\xff", 2)) << "no byte is lost";
  EXPECT_EQ(static_cast<TBlobField*>(F("raw"))->BlobSize(), 2);
  // 5000000000 does not fit 32 bits and is read as a 64-bit value.
  EXPECT_EQ(static_cast<TIntegerField*>(F("big"))->AsLargeInt(), 5000000000);
  EXPECT_EQ(F("big")->Value(), Variant(5000000000LL));
  EXPECT_FALSE(F("memo")->IsNull());
}

TEST_F(ItemsTest, DisplayTextShowsBlobsByTypeAndFormatsNumbers) {
  TQuery* Q = Items();
  // Blob fields show their type in capitals in brackets instead of their content.
  const std::pair<const char*, const char*> Cases[] = {
      {"memo", "(MEMO)"}, {"pic", "(GRAPHIC)"}, {"raw", "(BLOB)"}, {"name", "Caf\xc3\xa9"}, {"born", "2024-03-05"}};
  for (const auto& [Name, Text] : Cases) EXPECT_EQ(Q->FieldByName(Name)->DisplayText(), Text) << Name;
  EXPECT_EQ(Q->FieldByName("memo")->Text(), Q->FieldByName("memo")->AsString()) << "the edit text is the content";

  TFormatSettings Saved = FormatSettings();
  // Switches the format settings so that the decimal separator is a comma, as the "12,50" below
  // shows.
  FormatSettings() = {',', '.', "\xe2\x82\xac", 2};
  auto* Price = static_cast<TFloatField*>(Q->FieldByName("price"));
  EXPECT_EQ(Price->AsString(), "12,50") << "money as text has its decimals";
  // A currency field's display text goes through currency formatting, which brings in the currency
  // string.
  EXPECT_EQ(Price->DisplayText(), FloatToStrF(12.5, ffCurrency, 15, 2));
  EXPECT_NE(Price->DisplayText().find("\xe2\x82\xac"), std::string::npos);
  auto* Ratio = static_cast<TFloatField*>(Q->FieldByName("ratio"));
  EXPECT_EQ(Ratio->AsString(), "0,25");
  // In a display format the dot stands for the decimal separator, so 0.25 shows as "0,250".
  Ratio->SetDisplayFormat("0.000");
  EXPECT_EQ(Ratio->DisplayText(), "0,250");
  EXPECT_EQ(Ratio->AsString(), "0,25") << "the display format is for display only";
  // Restores the settings so that later tests see the usual ones.
  FormatSettings() = Saved;

  auto* Ok = static_cast<TBooleanField*>(Q->FieldByName("ok"));
  // The part before the semicolon is the text shown for true.
  Ok->SetDisplayValues("S\xc3\xad;No");
  EXPECT_EQ(Ok->DisplayText(), "S\xc3\xad");
}

TEST_F(ItemsTest, NullValuesReadAsEmptyZeroAndFalse) {
  // Record 2 is null in every column but id, hence the loop from index 1.
  TQuery* Q = Items(2);
  for (int I = 1; I < Q->FieldCount(); ++I) {
    TField* F = Q->Fields()->Fields(I);
    EXPECT_TRUE(F->IsNull()) << F->FieldName();
    EXPECT_EQ(F->AsString(), "") << F->FieldName();
    EXPECT_TRUE(F->Value().IsNull()) << F->FieldName();
  }
  for (const char* Name : {"price", "ratio", "big"}) EXPECT_EQ(Q->FieldByName(Name)->AsFloat(), 0) << Name;
  EXPECT_EQ(Q->FieldByName("born")->AsDateTime(), 0);
  EXPECT_FALSE(Q->FieldByName("ok")->AsBoolean());
  EXPECT_EQ(Q->FieldByName("name")->AsInteger(), 0);
  // A null memo shows its type in lower case, while a filled one shows "(MEMO)".
  EXPECT_EQ(Q->FieldByName("memo")->DisplayText(), "(memo)");
}

TEST_F(ItemsTest, ValuesThatDoNotConvertRaiseNamingTheText) {
  // Record 3 holds values that do not fit their columns' types.
  TQuery* Q = Items(3);
  struct TCase {
    const char* Field;
    void (*Read)(TField*);
    const char* Message;
  };
  const TCase Cases[] = {
      {"id", [](TField* F) { F->AsInteger(); }, "'x1' is not a valid integer value"},
      {"name", [](TField* F) { F->AsInteger(); }, "'abc' is not a valid integer value"},
      {"name", [](TField* F) { F->AsFloat(); }, "'abc' is not a valid floating point value"},
      {"name", [](TField* F) { F->AsDateTime(); }, "'abc' is not a valid date and time"},
      {"name", [](TField* F) { F->AsBoolean(); }, "'abc' is not a valid boolean value"},
      {"price", [](TField* F) { F->AsFloat(); }, "'dear' is not a valid floating point value"},
      {"ratio", [](TField* F) { F->DisplayText(); }, "'half' is not a valid floating point value"},
      {"seen", [](TField* F) { F->AsDateTime(); }, "'soon' is not a valid date and time"},
      {"at", [](TField* F) { F->AsString(); }, "'noon' is not a valid date and time"},
      {"ok", [](TField* F) { F->AsBoolean(); }, "'maybe' is not a valid boolean value"},
  };
  // Each read must raise EConvertError, quoting the stored text in the message.
  for (const TCase& C : Cases) {
    try {
      C.Read(Q->FieldByName(C.Field));
      ADD_FAILURE() << C.Field << " converted";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.Field;
    }
  }
  // Nothing is lost: the values are still there as the source holds them.
  EXPECT_EQ(Q->FieldByName("name")->AsString(), "abc");
  // Data gives the stored value unconverted, so "dear" is still there.
  EXPECT_EQ(Q->FieldByName("price")->Data().toString(), QStringLiteral("dear"));
  // A number in a date column is a Julian day, as SQLite's date functions make them.
  EXPECT_DOUBLE_EQ(Q->FieldByName("born")->AsDateTime(), 45356);
  // -7 fits 32 bits, so this read succeeds where 5000000000 failed.
  EXPECT_EQ(Q->FieldByName("big")->AsInteger(), -7);
}

// A type the field does not offer raises EDatabaseError, unlike stored text that fails to convert,
// which raises EConvertError.
TEST_F(ItemsTest, TypesAFieldCannotGiveRaiseEDatabaseError) {
  TQuery* Q = Items();
  const std::pair<const char*, const char*> Cases[] = {
      {"raw", "Cannot access field 'raw' as type Integer"},
      {"memo", "Cannot access field 'memo' as type Integer"},
      {"ok", "Cannot access field 'ok' as type Integer"},
      {"born", "Cannot access field 'born' as type Integer"},
  };
  for (const auto& [Name, Message] : Cases) {
    try {
      Q->FieldByName(Name)->AsInteger();
      ADD_FAILURE() << Name;
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), Message);
    }
  }
  EXPECT_THROW(Q->FieldByName("pic")->AsDateTime(), EDatabaseError);
  EXPECT_THROW(Q->FieldByName("id")->AsBoolean(), EDatabaseError);
  try {
    // Reading 5000000000 as a 32-bit integer raises ERangeError, naming both the value and the
    // field.
    Q->FieldByName("big")->AsInteger();
    FAIL() << "5000000000 does not fit 32 bits";
  } catch (const ERangeError& E) {
    EXPECT_EQ(E.Message(), "Value 5000000000 of field 'big' is out of range");
  }
}

TEST_F(ItemsTest, FindFieldGivesNilAndFieldByNameRaisesNamingTheField) {
  TQuery* Q = Items();
  // price is the third column, index 2 in Fields; FieldByNumber below counts from 1, so its number
  // is 3.
  EXPECT_EQ(Q->FindField("PRICE"), Q->Fields()->Fields(2)) << "case does not matter";
  EXPECT_EQ(Q->FindField("nope"), nullptr);
  EXPECT_EQ(Q->FindField(""), nullptr);
  try {
    Q->FieldByName("nope");
    FAIL();
  } catch (const EDatabaseError& E) {
    // The message starts with the data set's name, Items.
    EXPECT_EQ(E.Message(), "Items: Field 'nope' not found");
  }
  EXPECT_EQ(Q->Fields()->FieldByNumber(3), Q->FindField("price"));
  // An index beyond the 12 fields raises EListError.
  EXPECT_THROW(Q->Fields()->Fields(99), EListError);
}

TEST_F(MemoryDataTest, ColumnNamesKeepAccentsAndDuplicatesStayApart) {
  Exec("CREATE TABLE t (id INTEGER)");
  Exec("INSERT INTO t VALUES (4)");
  // A one-row cross join gives two columns named id; the second becomes id_1, and the alias keeps
  // its accented letters.
  TQuery* Q = Open("SELECT a.id, b.id, a.id + 1 AS \"A\xc3\xb1o\" FROM t a, t b");
  TStringList Names;
  Q->GetFieldNames(&Names);
  EXPECT_EQ(Names.CommaText(), "id,id_1,A\xc3\xb1o");
  EXPECT_EQ(Q->FindField("A\xc3\x91O"), Q->Fields()->Fields(2)) << "accented letters ignore case too";
  // The row's id is 4, so the expression gives 5.
  EXPECT_EQ(Q->FieldByName("a\xc3\xb1o")->AsInteger(), 5);
  EXPECT_EQ(Q->FieldByName("a\xc3\xb1o")->DataType(), ftInteger) << "an expression is typed by its value";
}

TEST_F(ItemsTest, AssigningAFieldToAStringListCopiesItsLines) {
  TQuery* Q = Items();
  TStringList Lines;
  Lines.Add("old");
  // The memo's line feed splits it into two lines, and they replace the old content.
  Lines.Assign(Q->FieldByName("memo"));
  ASSERT_EQ(Lines.Count(), 2);
  EXPECT_EQ(Lines.Strings(0), "l\xc3\xadnea 1");
  EXPECT_EQ(Lines.Strings(1), "l\xc3\xadnea 2");
  Lines.Assign(Q->FieldByName("name"));
  // A one-line value becomes one line, and Text ends it with CR LF.
  EXPECT_EQ(Lines.Text(), "Caf\xc3\xa9\r\n");
  // Record 2's memo is null, so it empties the list.
  Q->Next();
  Lines.Assign(Q->FieldByName("memo"));
  EXPECT_EQ(Lines.Count(), 0) << "a null field empties the list";
  TStringField Other(nullptr);
  // Only string lists take a field; another field given one raises EConvertError.
  EXPECT_THROW(Other.Assign(Q->FieldByName("memo")), EConvertError) << "only string lists take a field";
}

TEST_F(ItemsTest, ClosingFreesTheFieldsAndReopeningMakesNewOnes) {
  TQuery* Q = Items();
  // Each of the 12 fields is a component of the query.
  EXPECT_EQ(Q->ComponentCount(), 12);
  Q->Close();
  EXPECT_EQ(Q->FieldCount(), 0);
  // Closing frees the fields, and with them the components.
  EXPECT_EQ(Q->ComponentCount(), 0);
  EXPECT_EQ(Q->FindField("id"), nullptr);
  Q->Open();
  EXPECT_EQ(Q->FieldCount(), 12);
  // A field freed on its own leaves its data set's list.
  Q->FieldByName("memo")->Free();
  EXPECT_EQ(Q->FieldCount(), 11);
  EXPECT_EQ(Q->FindField("memo"), nullptr);
  EXPECT_EQ(Q->FieldByName("pic")->AsString(), std::string("\x89PNG", 4)) << "the others still read their columns";
  // A field of another owner moved into the data set is only let go on close.
  TObjectPtr<TStringField> Outsider(new TStringField(nullptr));
  Outsider->SetDataSet(Q);
  Q->Close();
  EXPECT_EQ(Outsider->DataSet(), nullptr);
}

TEST(FieldType, KeepsThePlatformsOrdinals) {
  const std::pair<int, const char*> Cases[] = {
      {0, "ftUnknown"}, {1, "ftString"},   {3, "ftInteger"},  {7, "ftCurrency"},  {11, "ftDateTime"},
      {16, "ftMemo"},   {17, "ftGraphic"}, {18, "ftFmtMemo"}, {25, "ftLargeint"}, {35, "ftGuid"}};
  for (const auto& [Ordinal, Name] : Cases) EXPECT_EQ(GetEnumName(TypeInfo<TFieldType>(), Ordinal), Name);
  // 36 lies beyond the last ordinal, so it has no name and gives an empty string.
  EXPECT_EQ(GetEnumName(TypeInfo<TFieldType>(), 36), "");
}

TEST(DateTime, ConvertsWithTheDayCountOfThePlatform) {
  struct TCase {
    QDateTime Moment;
    double Value;
  };
  // Day 0 is 1899-12-30; for negative values the whole part counts the days back while the
  // fraction is still the time forward, so -1.25 is 1899-12-29 at 06:00 and -36522.5 is noon.
  const TCase Cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC), 0},
      {QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC), 2},
      {QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC), 45356},
      {QDateTime(QDate(2024, 3, 5), QTime(18, 0), Qt::UTC), 45356.75},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::UTC), -1.25},
      {QDateTime(QDate(1800, 1, 1), QTime(12, 0), Qt::UTC), -36522.5},
      {QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC), 2958465},
  };
  for (const TCase& C : Cases) {
    EXPECT_DOUBLE_EQ(QDateTimeToDateTime(C.Moment), C.Value) << C.Moment.toString().toStdString();
    EXPECT_EQ(DateTimeToQDateTime(C.Value), C.Moment) << C.Value;
  }
  // The fraction is so close to 1 that the time rounds up to midnight of 2024-03-06.
  EXPECT_EQ(DateTimeToQDateTime(45356.99999999999), QDateTime(QDate(2024, 3, 6), QTime(0, 0), Qt::UTC))
      << "a time that rounds to midnight is the next day";
  // 1e10 lies beyond the last valid date and NaN is no date at all, so both give an invalid
  // QDateTime.
  EXPECT_FALSE(DateTimeToQDateTime(1e10).isValid());
  EXPECT_FALSE(DateTimeToQDateTime(NAN).isValid());
}

}  // namespace
