// SQL data sets: declared types, connections, errors, published properties.
#include "DataFixtures.h"

#include "classes/TypInfo.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each declared column type goes to FieldTypeOfSqlType, which returns the field type and writes a
// length through Size. Letter case and extra inner spaces don't change the result, and a single
// parenthesized number becomes the size: "NVARCHAR ( 10 )" gives 10. "NUMERIC(10,2)" still gives
// 0, and an empty or unrecognized name gives ftUnknown.
TEST(FieldTypeOfSqlType, MapsDeclaredTypesAndFallsBackOnSqliteAffinity) {
  struct TCase {
    const char* Declared;
    TFieldType Type;
    int Size;
  };
  const TCase Cases[] = {
      {"VARCHAR(40)", ftString, 40},
      {"varchar", ftString, 0},
      {"NVARCHAR ( 10 )", ftString, 10},
      {"CHARACTER VARYING(8)", ftString, 8},
      {"CHAR(3)", ftFixedChar, 3},
      {"INTEGER", ftInteger, 0},
      {"int", ftInteger, 0},
      {"MEDIUMINT", ftInteger, 0},
      {"SMALLINT", ftSmallint, 0},
      {"BIGINT", ftLargeint, 0},
      {"unsigned  big int", ftLargeint, 0},
      {"REAL", ftFloat, 0},
      {"FLOAT", ftFloat, 0},
      {"DOUBLE PRECISION", ftFloat, 0},
      {"NUMERIC(10,2)", ftFloat, 0},
      {"CURRENCY", ftCurrency, 0},
      {"Money", ftCurrency, 0},
      {"DATE", ftDate, 0},
      {"TIME", ftTime, 0},
      {"DATETIME", ftDateTime, 0},
      {"TIMESTAMP", ftDateTime, 0},
      {"BOOLEAN", ftBoolean, 0},
      {"TEXT", ftMemo, 0},
      {"LONGTEXT", ftMemo, 0},
      {"CLOB", ftMemo, 0},
      {"MEMO", ftMemo, 0},
      {"RICHTEXT", ftFmtMemo, 0},
      {"BLOB", ftBlob, 0},
      {"IMAGE", ftGraphic, 0},
      {"", ftUnknown, 0},
      {"SOMETHING", ftUnknown, 0},
  };
  for (const TCase& C : Cases) {
    // Size starts at -1, so a case expecting 0 proves that the function wrote Size rather than
    // leaving it untouched.
    int Size = -1;
    // Streaming Declared names the failing case in the gtest output, since the loop itself shows
    // only the compared values.
    EXPECT_EQ(FieldTypeOfSqlType(C.Declared, Size), C.Type) << C.Declared;
    EXPECT_EQ(Size, C.Size) << C.Declared;
  }
}

// Each bad statement must raise EDatabaseError with the query's name as the prefix and the
// driver's own text inside. Afterwards the query is inactive, has no fields and owns no
// components, and ExecSQL on the same text raises as well.
TEST_F(MemoryDataTest, BadSqlRaisesTheDriversMessageAndStaysClosed) {
  Exec("CREATE TABLE t (n INTEGER)");
  const std::pair<const char*, const char*> Cases[] = {
      {"SELEC n FROM t", "near \"SELEC\": syntax error"},
      {"SELECT n FROM nowhere", "no such table: nowhere"},
      {"SELECT missing FROM t", "no such column: missing"},
  };
  for (const auto& [Sql, Driver] : Cases) {
    // TObjectPtr frees each query at the end of its iteration, so every case starts with a fresh
    // query.
    TObjectPtr<TQuery> Q(NewQuery(Sql, "Bad"));
    try {
      Q->Open();
      // ADD_FAILURE records the missing exception but lets the checks below and the remaining
      // cases still run.
      ADD_FAILURE() << Sql;
    } catch (const EDatabaseError& E) {
      // rfind from position 0 tests only a prefix: it gives 0 when the message starts with "Bad: "
      // and npos otherwise.
      EXPECT_EQ(E.Message().rfind("Bad: ", 0), 0u) << E.Message();
      EXPECT_NE(E.Message().find(Driver), std::string::npos) << E.Message();
    }
    EXPECT_FALSE(Q->Active());
    EXPECT_EQ(Q->FieldCount(), 0);
    EXPECT_EQ(Q->ComponentCount(), 0);
    EXPECT_THROW(Q->ExecSQL(), EDatabaseError);
  }
}

// Open refuses a statement that yields no records and points to ExecSQL instead. It also refuses a
// whitespace-only text such as "  \n" with a different message, and both messages start with the
// query's name.
TEST_F(MemoryDataTest, StatementsWithoutRecordsAndEmptyStatementsAreRefused) {
  TQuery* Create = NewQuery("CREATE TABLE t (n INTEGER)", "Create");
  try {
    Create->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Create: The statement returns no records; run it with ExecSQL");
  }
  EXPECT_FALSE(Create->Active());
  TQuery* Empty = NewQuery("  \n", "Empty");
  try {
    Empty->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Empty: No SQL statement available");
  }
}

// RowsAffected is -1 before any execution. After ExecSQL it holds the driver's count, here 2 for
// the two rows joined by UNION ALL.
TEST_F(MemoryDataTest, ExecSqlRunsStatementsAndCountsRows) {
  Exec("CREATE TABLE t (n INTEGER)");
  TQuery* Insert = NewQuery("INSERT INTO t SELECT 1 UNION ALL SELECT 2");
  EXPECT_EQ(Insert->RowsAffected(), -1);
  Insert->ExecSQL();
  EXPECT_EQ(Insert->RowsAffected(), 2);
  EXPECT_EQ(Open("SELECT * FROM t")->RecordCount(), 2) << "data sets on :memory: share one database";
}

// Replacing the SQL text closes an open query, so the next Open runs the new statement and field b
// appears. Setting DatabaseName or DriverName to the value already in use leaves the query open.
TEST_F(MemoryDataTest, ChangingTheStatementClosesTheDataSet) {
  TQuery* Q = Open("SELECT 1 AS a");
  Q->SQL()->SetText("SELECT 2 AS b");
  EXPECT_FALSE(Q->Active());
  Q->Open();
  EXPECT_NE(Q->FindField("b"), nullptr);
  Q->SetDatabaseName(":memory:");
  EXPECT_TRUE(Q->Active()) << "the same name changes nothing";
  Q->SetDriverName("QSQLITE");
  EXPECT_TRUE(Q->Active());
}

// GetFieldNames on a closed SELECT fills both the list and FieldDefs without activating the query,
// and VARCHAR(8) comes back as ftString with Size 8. For an INSERT the list is empty and the table
// stays empty, so the statement is not executed.
TEST_F(MemoryDataTest, FieldNamesOfAClosedQueryComeWithoutRunningIt) {
  Exec("CREATE TABLE t (n INTEGER, label VARCHAR(8))");
  TQuery* Select = NewQuery("SELECT n, label, n * 2 AS twice FROM t");
  TStringList Names;
  Select->GetFieldNames(&Names);
  // CommaText joins the names with commas, and the computed column appears under its alias.
  EXPECT_EQ(Names.CommaText(), "n,label,twice");
  EXPECT_FALSE(Select->Active());
  ASSERT_EQ(Select->FieldDefs().size(), 3u);
  EXPECT_EQ(Select->FieldDefs()[1].DataType, ftString);
  EXPECT_EQ(Select->FieldDefs()[1].Size, 8);

  TQuery* Insert = NewQuery("INSERT INTO t VALUES (1, 'x')");
  Insert->GetFieldNames(&Names);
  EXPECT_EQ(Names.Count(), 0);
  EXPECT_EQ(Open("SELECT * FROM t")->RecordCount(), 0) << "listing the fields must not run an INSERT";
}

// ---------------------------------------------------------------------------
// Connections and database files
// ---------------------------------------------------------------------------

class FileDataTest : public ::testing::Test {
protected:
  // Builds data.sqlite in the temporary folder with table t holding one row where n = 1. The query
  // is made first, but ExecSQL runs only after a separate connection named "fixture" has created
  // the file.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    File = Dir.filePath("data.sqlite").toStdString();
    TQuery* Q = NewQuery(File, "CREATE TABLE t (n INTEGER)");
    // Only a data set over an existing file may open it: make one by hand.
    {
      // The inner block destroys Db before removeDatabase, because Qt reports a connection that is
      // still referenced as in use when it is removed.
      QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
      Db.setDatabaseName(QString::fromStdString(File));
      ASSERT_TRUE(Db.open());
    }
    QSqlDatabase::removeDatabase("fixture");
    Q->ExecSQL();
    Q->SQL()->SetText("INSERT INTO t VALUES (1)");
    Q->ExecSQL();
    // Freeing the setup query lets each test begin with none of the program's connections, as the
    // sharing test asserts.
    Q->Free();
  }
  // Each query is owned by Owner and named "Q" plus the owner's current child count, giving Q0, Q1
  // and so on; its name becomes the prefix of its error messages.
  TQuery* NewQuery(const std::string& Database, const std::string& Sql) {
    auto* Q = new TQuery(Owner.get());
    Q->SetName("Q" + IntToStr(Owner->ComponentCount()));
    Q->SetDatabaseName(Database);
    Q->SQL()->SetText(Sql);
    return Q;
  }
  // Counts the Qt connections whose names start with "ombrel.data.", ignoring any others such as
  // the fixture's.
  static int OurConnections() {
    int N = 0;
    for (const QString& Name : QSqlDatabase::connectionNames()) N += Name.startsWith("ombrel.data.");
    return N;
  }

  QTemporaryDir Dir;
  std::string File;
  // Destroying Owner frees every query of a test; one test resets it early to show that this also
  // removes the connections.
  TObjectPtr<TComponent> Owner{new TComponent(nullptr)};
};

// A missing file raises an error naming the full path. No file is created and no connection stays
// registered.
TEST_F(FileDataTest, AMissingDatabaseFileRaisesNamingItAndIsNotCreated) {
  std::string Missing = Dir.filePath("missing.sqlite").toStdString();
  TQuery* Q = NewQuery(Missing, "SELECT 1");
  try {
    Q->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), Q->Name() + ": Database file '" + Missing + "' not found");
  }
  EXPECT_THROW(Q->ExecSQL(), EDatabaseError);
  EXPECT_FALSE(Q->Connected());
  EXPECT_FALSE(std::filesystem::exists(Missing));
  EXPECT_EQ(OurConnections(), 0);
}

// Two queries on one file share one connection. Closing A keeps it, and changing A's database
// drops only A's use. The connection goes when B, its last user, is freed, and A's new :memory:
// connection goes with Owner.
TEST_F(FileDataTest, DataSetsOfOneDatabaseShareAConnectionUntilTheLastGoes) {
  ASSERT_EQ(OurConnections(), 0);
  TQuery* A = NewQuery(File, "SELECT n FROM t");
  TQuery* B = NewQuery(File, "SELECT n + 1 AS m FROM t");
  A->Open();
  B->Open();
  EXPECT_EQ(OurConnections(), 1);
  EXPECT_EQ(A->FieldByName("n")->AsInteger(), 1);
  EXPECT_EQ(B->FieldByName("m")->AsInteger(), 2);
  A->Close();
  EXPECT_TRUE(A->Connected()) << "a closed data set keeps its connection";
  A->SetDatabaseName(":memory:");
  EXPECT_FALSE(A->Connected());
  EXPECT_EQ(OurConnections(), 1);
  B->Free();
  EXPECT_EQ(OurConnections(), 0);
  A->SQL()->SetText("SELECT 1 AS one");
  A->Open();  // a database of its own now
  EXPECT_EQ(OurConnections(), 1);
  Owner.reset();
  EXPECT_EQ(OurConnections(), 0);
}

// Text in "key=value;" form passes Options to the driver, so a read-only open allows SELECT but
// fails the INSERT. An unknown key is refused by name.
TEST_F(FileDataTest, ConnectionStringsPassOptionsToTheDriver) {
  TQuery* ReadOnly = NewQuery("Database=" + File + "; Options=QSQLITE_OPEN_READONLY", "SELECT n FROM t");
  ReadOnly->Open();
  EXPECT_EQ(ReadOnly->RecordCount(), 1);
  ReadOnly->SQL()->SetText("INSERT INTO t VALUES (2)");
  try {
    ReadOnly->ExecSQL();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_NE(E.Message().find("readonly"), std::string::npos) << E.Message();
  }

  TQuery* Typo = NewQuery("Database=" + File + ";Colour=blue", "SELECT 1");
  try {
    Typo->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_NE(E.Message().find("Unknown connection setting 'Colour'"), std::string::npos) << E.Message();
  }
}

// DriverName picks a Qt driver by name. An uninstalled one is refused with a message listing the
// installed drivers, and an empty database name also fails.
TEST_F(FileDataTest, OtherDriversAreUsedByNameAndAMissingOneIsNamed) {
  TQuery* Q = NewQuery(File, "SELECT 1");
  Q->SetDriverName("QNODRIVER");
  try {
    Q->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_NE(E.Message().find("'QNODRIVER' is not installed"), std::string::npos) << E.Message();
    EXPECT_NE(E.Message().find("QSQLITE"), std::string::npos) << "the message lists what is installed";
  }
  TQuery* Nameless = NewQuery("", "SELECT 1");
  EXPECT_THROW(Nameless->Open(), EDatabaseError);
}

// A 2048-byte text file is refused with the driver's "not a database" message, and its bytes are
// compared afterwards.
TEST_F(FileDataTest, AFileThatIsNoDatabaseRaisesTheDriversMessage) {
  std::string Text = Dir.filePath("notes.txt").toStdString();
  WriteFileBytes(Text, std::string(2048, 'x'));
  TQuery* Q = NewQuery(Text, "SELECT * FROM sqlite_master");
  try {
    Q->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_NE(E.Message().find("not a database"), std::string::npos) << E.Message();
  }
  EXPECT_EQ(ReadFileBytes(Text), std::string(2048, 'x')) << "the file is left as it was";
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

TEST_F(FileDataTest, PublishedPropertiesAreReadAndWrittenByName) {
  TQuery* Q = NewQuery(File, "SELECT n FROM t");
  std::vector<std::string> Names;
  TPropList Props;
  GetPropInfos(Q->ClassInfo(), Props);
  for (PPropInfo P : Props) Names.push_back(P->Name);
  // The whole list is compared, so the order of the published properties matters as well as their
  // presence.
  EXPECT_EQ(Names, (std::vector<std::string>{"Name", "Tag", "Active", "DatabaseName", "DataSource", "DriverName",
                                             "ParamCheck", "Params", "SQL", "UniDirectional", "BeforeOpen", "AfterOpen",
                                             "BeforeClose", "AfterClose", "BeforeScroll", "AfterScroll"}));

  EXPECT_EQ(GetPropValue(Q, "DatabaseName"), Variant(File));
  EXPECT_EQ(GetPropValue(Q, "DriverName"), Variant("QSQLITE"));
  // A boolean property reads back as the text "False".
  EXPECT_EQ(GetPropValue(Q, "Active"), Variant("False"));
  EXPECT_EQ(GetObjectProp(Q, "SQL"), Q->SQL());
  // An object property read as a Variant gives the object's address as an integer.
  EXPECT_EQ(GetPropValue(Q, "SQL").AsInt64(), reinterpret_cast<intptr_t>(Q->SQL()));
  EXPECT_EQ(GetPropInfo(Q, "Active")->Default, 0) << "an inactive data set stores no Active";
  EXPECT_FALSE(IsStoredProp(Q, "DriverName")) << "the default driver is not stored";

  SetPropValue(Q, "Active", Variant(true));
  EXPECT_TRUE(Q->Active());
  TStringList Other;
  Other.SetText("SELECT n * 10 AS n FROM t");
  // SetObjectProp copies the lines into the query's own list. Since that changes the statement,
  // the query closes.
  SetObjectProp(Q, "SQL", &Other);
  EXPECT_NE(Q->SQL(), static_cast<TStrings*>(&Other)) << "the lines are copied, not taken";
  EXPECT_FALSE(Q->Active());
  SetPropValue(Q, "Active", Variant("True"));
  EXPECT_EQ(Q->FieldByName("n")->AsInteger(), 10);
  // A driver other than the default closes the query and makes DriverName stored.
  SetPropValue(Q, "DriverName", Variant("QPSQL"));
  EXPECT_FALSE(Q->Active());
  EXPECT_TRUE(IsStoredProp(Q, "DriverName"));
}

// Registration makes the classes findable by name. Creating a TQuery through the found class runs
// its constructor, which gives it the default driver QSQLITE.
TEST(DataSetClasses, RegisteredForStreams) {
  RegisterDataSetClasses();
  EXPECT_EQ(FindClass("TQuery"), TQuery::StaticClass());
  EXPECT_EQ(FindClass("TGraphicField"), TGraphicField::StaticClass());
  TObjectPtr<TComponent> Made(static_cast<TComponent*>(FindClass("TQuery")->Create(nullptr)));
  EXPECT_EQ(static_cast<TQuery*>(Made.get())->DriverName(), "QSQLITE");
}

}  // namespace
