// Query parameters: :Name in the statement, typed values given to the
// database, the parameter list kept in step with the statement, and the
// list stored with the query.
#include "DataFixtures.h"

#include "classes/ObjectText.h"
#include "data/Params.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Component text with plain line ends.
std::string PlainText(TComponent* C) {
  // Strips any '\r' so the expected text can be written with '\n' line ends only.
  std::string T = ComponentToText(C);
  T.erase(std::remove(T.begin(), T.end(), '\r'), T.end());
  return T;
}

// Each :name is replaced by '?', and Names receives the names in order of appearance. Repeats and
// names differing only in case are both kept ("A" and "a"). A name may contain UTF-8 letters, or
// be double-quoted to hold spaces. Nothing is read as a parameter inside quotes or comments, nor
// in a "::" cast, a colon before a digit, a bare colon or an unterminated string.
TEST(ParseSQLParams, MarksEachNameAndLeavesQuotesCommentsAndCastsAlone) {
  struct TCase {
    const char* SQL;
    const char* Statement;
    std::vector<std::string> Names;
  } Cases[] = {
      {"SELECT * FROM t WHERE id = :id", "SELECT * FROM t WHERE id = ?", {"id"}},
      {"WHERE a = :A AND b BETWEEN :From AND :To OR c = :a",
       "WHERE a = ? AND b BETWEEN ? AND ? OR c = ?",
       {"A", "From", "To", "a"}},
      {"WHERE d = :fecha_alta1)", "WHERE d = ?)", {"fecha_alta1"}},
      {"WHERE n = :Descripci\xc3\xb3n", "WHERE n = ?", {"Descripci\xc3\xb3n"}},
      {"WHERE n = :\"Order Id\"", "WHERE n = ?", {"Order Id"}},
      {"WHERE s = ':no' AND t = 'it''s :no' AND u = :yes", "WHERE s = ':no' AND t = 'it''s :no' AND u = ?", {"yes"}},
      {"SELECT \":no\" FROM t -- :no\nWHERE x = :x /* :no */",
       "SELECT \":no\" FROM t -- :no\nWHERE x = ? /* :no */",
       {"x"}},
      {"SELECT a::text, '10:30', :1 FROM t", "SELECT a::text, '10:30', :1 FROM t", {}},
      {"SELECT 'open :x", "SELECT 'open :x", {}},
      {"WHERE a = :", "WHERE a = :", {}},
  };
  for (const TCase& C : Cases) {
    // Names starts non-empty to show that the parse replaces the list rather than appending to it.
    std::vector<std::string> Names{"stale"};
    EXPECT_EQ(ParseSQLParams(C.SQL, Names), C.Statement) << C.SQL;
    EXPECT_EQ(Names, C.Names) << C.SQL;
  }
}

// A parameter starts unbound and null. Setting a value binds it and takes its type from the value.
// Clear keeps it bound and typed but null, while unbinding empties its value.
TEST(Params, TypedValuesAndBinding) {
  TParams Params;
  TParam* P = Params.CreateParam(ftUnknown, "n", ptInput);
  EXPECT_FALSE(P->Bound());
  EXPECT_TRUE(P->IsNull());
  P->SetValue(Variant(5));
  EXPECT_EQ(P->DataType(), ftInteger) << "the value's kind gives the type";
  EXPECT_TRUE(P->Bound());
  P->SetAsString("x");
  EXPECT_EQ(P->DataType(), ftString);
  P->SetAsDate(45356);
  EXPECT_EQ(P->DataType(), ftDate);
  EXPECT_EQ(P->AsDateTime(), 45356);
  P->Clear();
  EXPECT_TRUE(P->Bound());
  EXPECT_TRUE(P->IsNull());
  EXPECT_EQ(P->DataType(), ftDate) << "clearing keeps the type";
  P->SetBound(false);
  EXPECT_TRUE(P->Value().IsEmpty());

  // FindParam ignores case ("N" finds "n") and returns null when the name is missing, whereas
  // ParamByName throws.
  EXPECT_EQ(Params.FindParam("N"), P);
  EXPECT_EQ(Params.FindParam("m"), nullptr);
  try {
    Params.ParamByName("m");
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Parameter 'm' not found");
  }
}

// Rebuild orders the list by first appearance and drops the second "c". "B" reuses the old "b"
// parameter with its value but takes the new spelling. "a" keeps its 1, and "c" is created new and
// unbound.
TEST(Params, RebuildKeepsTheParametersOfNamesStillThere) {
  TParams Params;
  Params.CreateParam(ftInteger, "a", ptInput)->SetAsInteger(1);
  Params.CreateParam(ftString, "b", ptInput)->SetAsString("x");
  Params.Rebuild({"c", "B", "c", "a"});
  ASSERT_EQ(Params.Count(), 3);
  EXPECT_EQ(Params.Items(0)->Name(), "c");
  EXPECT_FALSE(Params.Items(0)->Bound());
  EXPECT_EQ(Params.Items(1)->Name(), "B") << "named as the statement now names it";
  EXPECT_EQ(Params.Items(1)->AsString(), "x");
  EXPECT_EQ(Params.Items(2)->AsInteger(), 1);
}

class QueryParamsTest : public MemoryDataTest {
protected:
  // Row 3 is all NULL, so the "IS :p" case below can find it.
  void SetUp() override {
    Exec("CREATE TABLE t (id INTEGER, name VARCHAR(20), price FLOAT, day DATE, at DATETIME, ok BOOLEAN)");
    Exec("INSERT INTO t VALUES (1, 'uno', 1.5, '2024-03-05', '2024-03-05 10:30:00', 1)");
    Exec("INSERT INTO t VALUES (2, 'dos', 2.5, '2024-03-06', '2024-03-06 08:00:00', 0)");
    Exec("INSERT INTO t VALUES (3, NULL, NULL, NULL, NULL, NULL)");
  }
};

// Parameters are listed in statement order. Leaving :high unbound makes Open throw and leaves the
// query closed. With low 2 and high 3, ids 2 and 3 give two records.
TEST_F(QueryParamsTest, TheStatementListsItsParametersAndRunsWithTheirValues) {
  TQuery* Q = NewQuery("SELECT id FROM t WHERE id >= :low AND id <= :high ORDER BY id", "Range");
  ASSERT_EQ(Q->ParamCount(), 2);
  EXPECT_EQ(Q->Params()->Items(0)->Name(), "low");
  Q->ParamByName("low")->SetAsInteger(2);
  try {
    Q->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "Range: No value for parameter 'high'");
  }
  EXPECT_FALSE(Q->Active());
  Q->ParamByName("high")->SetAsInteger(3);
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 2);
  // Run again with other values: the prepared statement is used again.
  Q->Close();
  Q->ParamByName("low")->SetAsInteger(1);
  Q->ParamByName("high")->SetAsInteger(1);
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 1);
  EXPECT_EQ(Q->FieldByName("id")->AsInteger(), 1);

  // A new statement keeps the values of the names it still has.
  Q->SQL()->SetText("SELECT id FROM t WHERE id > :LOW");
  ASSERT_EQ(Q->ParamCount(), 1);
  EXPECT_EQ(Q->ParamByName("low")->AsInteger(), 1);
  Q->Open();
  EXPECT_EQ(Q->RecordCount(), 2);
}

// Each case builds its own query. Dates are given as TDateTime values converted from QDateTime,
// and must match the DATE and DATETIME columns exactly. A cleared parameter binds NULL, so "name
// IS :p" finds row 3. A string "1" still finds id 1.
TEST_F(QueryParamsTest, EachTypeReachesTheDatabaseAsItsColumnsHoldIt) {
  struct TCase {
    const char* Where;
    std::function<void(TParam*)> Set;
    int Id;  // the record found; 0 for none
  } Cases[] = {
      {"id = :p", [](TParam* P) { P->SetAsInteger(2); }, 2},
      {"id = :p", [](TParam* P) { P->SetAsLargeInt(3); }, 3},
      {"name = :p", [](TParam* P) { P->SetAsString("dos"); }, 2},
      {"price = :p", [](TParam* P) { P->SetAsFloat(1.5); }, 1},
      {"price = :p", [](TParam* P) { P->SetAsCurrency(2.5); }, 2},
      {"ok = :p", [](TParam* P) { P->SetAsBoolean(false); }, 2},
      {"day = :p", [](TParam* P) { P->SetAsDate(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 6), QTime()))); }, 2},
      {"at = :p", [](TParam* P) { P->SetAsDateTime(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 30)))); },
       1},
      {"day > :p", [](TParam* P) { P->SetAsDate(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime()))); }, 2},
      {"name IS :p", [](TParam* P) { P->Clear(); }, 3},
      {"id = :p", [](TParam* P) { P->SetValue(Variant("1")); }, 1},
  };
  for (const TCase& C : Cases) {
    TQuery* Q = NewQuery(std::string("SELECT id FROM t WHERE ") + C.Where);
    C.Set(Q->ParamByName("p"));
    Q->Open();
    EXPECT_EQ(Q->FieldByName("id")->AsInteger(), C.Id) << C.Where;
  }
}

// The name holds single quotes, which pass through as a parameter value and are stored unchanged.
TEST_F(QueryParamsTest, ExecSqlTakesParametersToo) {
  TQuery* Insert = NewQuery("INSERT INTO t (id, name) VALUES (:id, :name)");
  Insert->ParamByName("id")->SetAsInteger(9);
  Insert->ParamByName("name")->SetAsString("nueve 'con' comillas");
  Insert->ExecSQL();
  EXPECT_EQ(Insert->RowsAffected(), 1);
  EXPECT_EQ(Open("SELECT name FROM t WHERE id = 9")->FieldByName("name")->AsString(), "nueve 'con' comillas");
}

// With ParamCheck off, neither this text nor later text is parsed for parameters. The statement,
// comment included, goes to the database as written.
TEST_F(QueryParamsTest, WithoutParamCheckTheTextGoesAsItIs) {
  TQuery* Q = NewQuery("SELECT ':x' AS a");
  Q->SetParamCheck(false);
  EXPECT_EQ(Q->ParamCount(), 0);
  Q->SQL()->SetText("SELECT 1 AS a WHERE 1 = 1 -- :not_a_parameter");
  EXPECT_EQ(Q->ParamCount(), 0);
  Q->Open();
  EXPECT_EQ(Q->FieldByName("a")->AsInteger(), 1);
}

// Parameters are written once, as ParamData items with DataType and Name, in statement order. An
// untyped one is written as ftUnknown.
TEST_F(QueryParamsTest, ParametersAreStoredAsParamDataAndReadBack) {
  RegisterDataSetClasses();
  TQuery* Q = NewQuery("SELECT id FROM t WHERE id = :id AND name = :name", "qryLines");
  Q->ParamByName("id")->SetDataType(ftInteger);
  std::string Text = PlainText(Q);
  EXPECT_NE(Text.find("  ParamData = <\n"
                      "    item\n"
                      "      DataType = ftInteger\n"
                      "      Name = 'id'\n"
                      "    end\n"
                      "    item\n"
                      "      DataType = ftUnknown\n"
                      "      Name = 'name'\n"
                      "    end>\n"),
            std::string::npos)
      << Text;
  EXPECT_EQ(Text.find("Params"), std::string::npos) << "stored once, as ParamData";

  // As the platform stores them, with a value as some versions do.
  TQuery* R = new TQuery(Owner.get());
  TextToComponent(
      "object qryDetail: TQuery\n"
      "  DatabaseName = ':memory:'\n"
      "  SQL.Strings = (\n"
      "    'SELECT id FROM t WHERE id = :id')\n"
      "  ParamData = <\n"
      "    item\n"
      "      DataType = ftInteger\n"
      "      Name = 'id'\n"
      "      ParamType = ptInput\n"
      "      Value = 2\n"
      "    end>\n"
      "end\n",
      R);
  ASSERT_EQ(R->ParamCount(), 1);
  EXPECT_EQ(R->ParamByName("id")->ParamType(), ptInput);
  R->Open();
  EXPECT_EQ(R->FieldByName("id")->AsInteger(), 2);
  EXPECT_NE(PlainText(R).find("      Value = 2\n"), std::string::npos);

  // A query without parameters writes none.
  EXPECT_EQ(PlainText(NewQuery("SELECT 1", "qryPlain")).find("ParamData"), std::string::npos);
}

}  // namespace
