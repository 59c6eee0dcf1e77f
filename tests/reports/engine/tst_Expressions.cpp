// The expression language: values, precedence, types, functions,
// aggregates with their reset, errors with positions, missing data sets,
// {expr} templates, and every expression of the real report files.
#include "reports/engine/Expressions.h"

#include "data/DataFixtures.h"
#include "reports/Bands.h"
#include "reports/Printables.h"
#include "reports/ReportFiles.h"
#include "support/RealReports.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

namespace {

// The table has three rows, and row 3 has NULL for qty, day, paid and note. "Lines" is both
// registered by name and the default data set, so "qty", "Lines.qty" and "LINES.QTY" all find the
// same field. The context fixes the page (3), column (2), title, Now (5 March 2024 at 14:30) and
// the variable QRLOOPBAND1 = 4, which is what the value table expects.
class ExpressionsTest : public MemoryDataTest {
protected:
  void SetUp() override {
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
    DateFormats() = TQRDateFormats{"dd/mm/yyyy", "hh:nn:ss"};
    Exec(
        "CREATE TABLE lines (id INTEGER, descr VARCHAR(40), qty INTEGER, price CURRENCY, day DATE, paid BOOLEAN,"
        " note VARCHAR(20), \"unit name\" VARCHAR(10))");
    Exec("INSERT INTO lines VALUES (1, 'Caf\xc3\xa9', 2, 10.5, '2024-03-05', 1, 'x', 'kg')");
    Exec("INSERT INTO lines VALUES (2, 'tea', 3, 4.25, '2024-03-06', 0, NULL, 'g')");
    Exec("INSERT INTO lines VALUES (3, 'Milk', NULL, 1.0, NULL, NULL, NULL, 'l')");
    Lines = Open("SELECT * FROM lines ORDER BY id", "Lines");
    Context.AddDataSet("Lines", Lines);
    Context.SetDefaultDataSets({Lines});
    Context.SetPageNumber(3);
    Context.SetColumnNumber(2);
    Context.SetReportTitle("Ventas");
    Context.SetNow(QDateTimeToDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    Context.SetVariable("QRLOOPBAND1", TQRValue::Number(4));
  }
  void TearDown() override { DateFormats() = TQRDateFormats(); }

  // Compiles and evaluates against the same context, so an error from either step reaches the
  // caller.
  TQRValue Eval(const std::string& Text) { return TQRExpression::Compile(Text, Context).Evaluate(Context); }

  // The error that compiling and evaluating Text raises.
  EQRExprError ErrorOf(const std::string& Text) {
    try {
      Eval(Text);
    } catch (const EQRExprError& E) {
      return E;
    }
    ADD_FAILURE() << "no error for " << Text;
    return EQRExprError(Text, -1, "none");
  }

  TQuery* Lines = nullptr;
  TQRSimpleExprContext Context;
};

// One row of the value table. RecNo is the row of Lines that the expression reads, and Kind and
// Text are the kind and text expected.
struct TValueCase {
  const char* Expression;
  int RecNo;
  TQRValueKind Kind;
  const char* Text;
};

// Lets gtest name a failing parameter by its expression rather than by its bytes.
std::ostream& operator<<(std::ostream& Out, const TValueCase& C) { return Out << C.Expression; }

constexpr auto Num = TQRValueKind::Number;
constexpr auto Str = TQRValueKind::String;
constexpr auto Bool = TQRValueKind::Boolean;
constexpr auto Date = TQRValueKind::Date;
constexpr auto Null = TQRValueKind::Null;

// In this table AND binds tighter than OR: "1 = 2 OR 1 = 1 AND 2 = 3" is false OR (true AND
// false), which is false. AND and OR skip their right side once the left decides, so 1 / 0 is
// never evaluated. A date plus or minus a number is a date, and a date minus a date is the day
// count. On row 2, "day - DATE" is 6 March minus 5 March, which is 1. A null field makes
// arithmetic null, adds nothing to a string, compares equal to '' and 0, and acts as false.
const TValueCase ValueCases[] = {
    // Literals and precedence
    {"1 + 2 * 3", 1, Num, "7"},
    {"(1 + 2) * 3", 1, Num, "9"},
    {"2 - 3 - 4", 1, Num, "-5"},
    {"12 / 2 / 3", 1, Num, "2"},
    {"10 / 4", 1, Num, "2.5"},
    {"-2 * -3", 1, Num, "6"},
    {"+2 - -2", 1, Num, "4"},
    {"1e3 + .5", 1, Num, "1000.5"},
    {"0.1 + 0.2", 1, Num, "0.3"},
    {"'it''s' + ' ok'", 1, Str, "it's ok"},
    {"''", 1, Str, ""},
    {"true", 1, Bool, "True"},
    {"TRUE AND FALSE", 1, Bool, "False"},
    {"1 < 2 AND 2 < 3", 1, Bool, "True"},
    {"NOT 1 = 1 OR 2 > 1", 1, Bool, "True"},
    {"NOT (1 = 1 OR 2 > 1)", 1, Bool, "False"},
    {"1 = 2 OR 1 = 1 AND 2 = 3", 1, Bool, "False"},
    {"1 + 1 = 2", 1, Bool, "True"},
    {"1 = 1 OR 1 / 0 = 1", 1, Bool, "True"},
    {"1 = 2 AND 1 / 0 = 1", 1, Bool, "False"},
    {"'abc' < 'abd'", 1, Bool, "True"},
    {"'b' >= 'a'", 1, Bool, "True"},
    {"2 <> 2", 1, Bool, "False"},
    {"3 <= 3", 1, Bool, "True"},
    {"TRUE > FALSE", 1, Bool, "True"},
    // Fields, in every way of naming them
    {"qty * price", 1, Num, "21"},
    {"Lines.qty + 1", 1, Num, "3"},
    {"LINES.QTY", 2, Num, "3"},
    {"[unit name]", 1, Str, "kg"},
    {"Lines.[unit name]", 2, Str, "g"},
    {"descr", 1, Str, "Caf\xc3\xa9"},
    {"price", 1, Num, "10.5"},
    {"paid", 1, Bool, "True"},
    {"day", 1, Date, "05/03/2024"},
    {"day + 1", 1, Date, "06/03/2024"},
    {"1 + day", 1, Date, "06/03/2024"},
    {"day - 5", 1, Date, "29/02/2024"},
    {"day - DATE", 2, Num, "1"},
    {"day > DATE", 2, Bool, "True"},
    // Functions
    {"IF(qty > 2, 'many', 'few')", 1, Str, "few"},
    {"IF(qty > 2, 'many', 'few')", 2, Str, "many"},
    {"IF(paid, 1, 1 / 0)", 1, Num, "1"},
    {"STR(12.5) + 'x'", 1, Str, "12.5x"},
    {"STR(paid)", 1, Str, "True"},
    {"STR(day)", 1, Str, "05/03/2024"},
    {"UPPER(descr)", 1, Str, "CAF\xc3\x89"},
    {"LOWER('\xc3\x81"
     "B')",
     1, Str,
     "\xc3\xa1"
     "b"},
    {"PRETTY('\xc3\xa9STE libro')", 1, Str,
     "\xc3\x89"
     "ste libro"},
    {"COPY('abcdef', 2, 3)", 1, Str, "bcd"},
    {"COPY('\xc3\xb1"
     "and\xc3\xba', 2, 10)",
     1, Str, "and\xc3\xba"},
    {"COPY('abc', 0, 2)", 1, Str, "ab"},
    {"COPY('abc', 5, 1)", 1, Str, ""},
    {"COPY('abc', 2, -1)", 1, Str, ""},
    {"COPY(day, 4, 2)", 1, Str, "03"},
    {"COPY(12345, 2, 2)", 1, Str, "23"},
    {"FORMATNUMERIC('#,##0.00', 1234.5)", 1, Str, "1,234.50"},
    {"FORMATNUMERIC('0.0', price)", 2, Str, "4.3"},
    {"INT(7.8)", 1, Num, "7"},
    {"INT(-7.8)", 1, Num, "-7"},
    {"FRAC(7.25)", 1, Num, "0.25"},
    {"SQRT(16)", 1, Num, "4"},
    {"sqrt(2) * sqrt(2) > 1.99", 1, Bool, "True"},
    // System names and the report's named values
    {"DATE", 1, Date, "05/03/2024"},
    {"DATE()", 1, Date, "05/03/2024"},
    {"TIME", 1, Date, "14:30:00"},
    {"PAGENUMBER", 1, Num, "3"},
    {"COLUMNNUMBER", 1, Num, "2"},
    {"REPORTTITLE + ':'", 1, Str, "Ventas:"},
    {"QRLOOPBAND1 * 2", 1, Num, "8"},
    {"[QRLOOPBAND1]", 1, Num, "4"},
    // Null: empty fields
    {"qty * 2", 3, Null, ""},
    {"-qty", 3, Null, ""},
    {"'q' + note", 3, Str, "q"},
    {"note + note", 3, Null, ""},
    {"note = ''", 3, Bool, "True"},
    {"qty = 0", 3, Bool, "True"},
    {"day = day", 3, Bool, "True"},
    {"IF(paid, 'y', 'n')", 3, Str, "n"},
    {"NOT paid", 3, Bool, "True"},
    {"STR(qty)", 3, Str, ""},
    {"UPPER(note)", 3, Null, ""},
    {"COPY(note, 1, 2)", 3, Null, ""},
    {"FORMATNUMERIC('0.00', qty)", 3, Null, ""},
    {"INT(qty)", 3, Null, ""},
};

class ExpressionValues : public ExpressionsTest, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(ExpressionValues, Evaluate) {
  const TValueCase& C = GetParam();
  // Moves Lines to the case's row before the expression is compiled and evaluated.
  Lines->SetRecNo(C.RecNo);
  TQRValue V = Eval(C.Expression);
  EXPECT_EQ(V.Kind(), C.Kind) << TQRValue::KindName(V.Kind());
  EXPECT_EQ(V.Text(), C.Text);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionValues, ::testing::ValuesIn(ValueCases));

// APPSTARTDATE is the whole-day part of the start time and APPSTARTTIME is the rest, so the two
// add back up to the start time. The start time is not later than Now.
TEST_F(ExpressionsTest, AppNameAndStartTime) {
  EXPECT_EQ(Eval("APPNAME").Text(), QCoreApplication::applicationName().toStdString());
  TDateTime Started = TQRSimpleExprContext().AppStartTime();
  EXPECT_LE(Started, TQRExprContext().Now());
  EXPECT_EQ(Eval("APPSTARTDATE").AsDate(), std::trunc(Started));
  EXPECT_EQ(Eval("APPSTARTTIME").AsDate(), Started - std::trunc(Started));
}

// The position counts characters from 1, and a multi-byte character counts as one. An error at the
// end of the text points one past the last character, so "1 +" fails at 4.
struct TErrorCase {
  const char* Expression;
  int Position;
  const char* Reason;
};

std::ostream& operator<<(std::ostream& Out, const TErrorCase& C) { return Out << C.Expression; }

// Type errors point at their operator. In "1 + 'a'" that is the '+' at 3. In the string with two
// multi-byte characters plus 1, the quote, the two characters, the quote and the space take 1 to
// 5, so the '+' is at 6. Unknown fields point at the start of the name, and function errors at the
// function's first letter.
const TErrorCase ErrorCases[] = {
    // Syntax
    {"1 +", 4, "value expected, not end of expression"},
    {"SUM(qty", 8, "')' expected, not end of expression"},
    {"(1 + 2", 7, "')' expected, not end of expression"},
    {"1 2", 3, "unexpected number 2"},
    {"'abc", 1, "string not closed"},
    {"qty # 2", 5, "unexpected character '#'"},
    {"qty \xe2\x82\xac 2", 5, "unexpected character '\xe2\x82\xac'"},
    {"\xc3\xb1"
     "and\xc3\xba + 1",
     1,
     "unknown field \xc3\xb1"
     "and\xc3\xba in data set Lines"},
    {"[unit", 1, "']' missing"},
    {"[]", 1, "empty name in brackets"},
    {"Lines.", 7, "field name expected after '.', not end of expression"},
    {"12abc", 3, "unexpected character 'a' in number"},
    {"qty(1)", 1, "unknown function QTY"},
    {"Lines.qty(1)", 10, "a field cannot be called: '(' after qty"},
    // Functions and names
    {"FOO(1)", 1, "unknown function FOO"},
    {"UPPER", 6, "'(' expected after UPPER, not end of expression"},
    {"COPY('a', 1)", 1, "COPY takes 3 arguments, not 2"},
    {"STR()", 1, "STR takes 1 argument, not 0"},
    {"COUNT(1, 2)", 1, "COUNT takes 0 or 1 arguments, not 2"},
    {"SUM(SUM(qty))", 5, "SUM inside an aggregate"},
    {"MAX(1 + COUNT)", 9, "COUNT inside an aggregate"},
    {"Lines.nope", 1, "unknown field nope in data set Lines"},
    {"1 + nope", 5, "unknown field nope in data set Lines"},
    // Types and arithmetic, found when evaluating
    {"1 + 'a'", 3, "cannot add number and string (STR makes a string of a value)"},
    {"'\xc3\xb1\xc3\xba' + 1", 6, "cannot add string and number (STR makes a string of a value)"},
    {"descr * 2", 7, "cannot use * on string and number"},
    {"paid + 1", 6, "cannot use + on boolean and number"},
    {"day + day", 5, "cannot use + on date and date"},
    {"'a' < 1", 5, "cannot compare string 'a' and number 1"},
    {"1 / (qty - 2)", 3, "division by zero"},
    {"SQRT(-4)", 1, "SQRT of a negative number (-4)"},
    {"INT('x')", 1, "INT needs a number, not string 'x'"},
    {"-descr", 1, "- needs a number, not string 'Caf\xc3\xa9'"},
    {"IF(1, 2, 3)", 4, "IF needs a condition (true or false), not number 1"},
    {"qty AND paid", 1, "AND needs a condition (true or false), not number 2"},
    {"NOT 'x'", 5, "NOT needs a condition (true or false), not string 'x'"},
    {"FORMATNUMERIC(1, 2)", 15, "FORMATNUMERIC needs a mask string first, not number"},
};

class ExpressionErrors : public ExpressionsTest, public ::testing::WithParamInterface<TErrorCase> {};

// Each error must keep the full expression text and report the case's position and reason.
TEST_P(ExpressionErrors, NamePositionAndReason) {
  const TErrorCase& C = GetParam();
  EQRExprError E = ErrorOf(C.Expression);
  EXPECT_EQ(E.Expression(), C.Expression);
  EXPECT_EQ(E.Position(), C.Position);
  EXPECT_EQ(E.Reason(), C.Reason);
}

INSTANTIATE_TEST_SUITE_P(Table, ExpressionErrors, ::testing::ValuesIn(ErrorCases));

// The message puts the expression, the position and the reason together. An error at position 0
// leaves out the "at position" part.
TEST_F(ExpressionsTest, ErrorMessageNamesExpressionPositionAndReason) {
  EXPECT_EQ(ErrorOf("SUM(qty").Message(),
            "Error in expression 'SUM(qty' at position 8: ')' expected, not end of expression");
  EXPECT_EQ(EQRExprError("x", 0, "what").Message(), "Error in expression 'x': what");
}

// Deep nesting and very long chains end in an error instead of deep recursion. 100000 minus signs
// fail at 201, so the nesting limit is reached at the 201st sign. The last expression nests 150
// parentheses and joins 500 strings: 'a' plus 500 'x' comes to 501 characters. It must still
// evaluate.
TEST_F(ExpressionsTest, TextNestedBeyondAnyRealExpressionIsRefusedNotOverflowed) {
  std::string Deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(ErrorOf(Deep).Reason(), "expression nested too deeply");
  EXPECT_EQ(ErrorOf(std::string(100000, '-') + "1").Position(), 201);
  std::string Long = "1";
  for (int I = 0; I < 100000; ++I) Long += "+1";
  EXPECT_EQ(ErrorOf(Long).Reason(), "expression too long or nested too deeply");
  // What real reports write is far from it.
  std::string Fine = "IF(" + std::string(150, '(') + "1" + std::string(150, ')') + " = 1, 'a', 'b')";
  for (int I = 0; I < 500; ++I) Fine += " + 'x'";
  EXPECT_EQ(Eval(Fine).Text().size(), 501u);
}

// The column is INTEGER but holds 'x1'. The error comes at evaluation and points at the field,
// which starts at position 5 in "1 + Odd.n".
TEST_F(ExpressionsTest, FieldOfAValueTheColumnCannotHoldIsAnErrorAtTheField) {
  Exec("CREATE TABLE odd (n INTEGER)");
  Exec("INSERT INTO odd VALUES ('x1')");
  Context.AddDataSet("Odd", Open("SELECT n FROM odd", "Odd"));
  EQRExprError E = ErrorOf("1 + Odd.n");
  EXPECT_EQ(E.Position(), 5);
  EXPECT_EQ(E.Reason(), "field n: 'x1' is not a valid integer value");
}

// Blank text compiles to an expression without aggregates that evaluates to null, the same as a
// default-constructed TQRExpression.
TEST_F(ExpressionsTest, BlankTextIsTheEmptyExpression) {
  for (const char* Text : {"", "  ", "\r\n"}) {
    TQRExpression E = TQRExpression::Compile(Text, Context);
    EXPECT_TRUE(E.Evaluate(Context).IsNull());
    EXPECT_FALSE(E.HasAggregates());
  }
  TQRExpression None;
  EXPECT_TRUE(None.Evaluate(Context).IsNull());
}

// The data sets missing from the context are each listed once, in the order they first appear.
// "orders.y" adds nothing new, so names match regardless of case. "dm.Other" stays whole. Any
// missing data set makes the whole expression null, and RecordPrinted then adds nothing without
// throwing.
TEST_F(ExpressionsTest, DataSetsTheRunDoesNotHaveAreListedAndEvaluateToNull) {
  TQRExpression E = TQRExpression::Compile("SUM(Orders.total) + SUM(dm.Other.x) + orders.y + Lines.qty", Context);
  EXPECT_EQ(E.MissingDataSets(), (std::vector<std::string>{"Orders", "dm.Other"}));
  EXPECT_TRUE(E.Evaluate(Context).IsNull());
  E.RecordPrinted(Context);  // nothing to add up, and no error
  EXPECT_TRUE(E.Evaluate(Context).IsNull());

  // Unqualified names when the report's own data set is missing.
  TQRSimpleExprContext NoData;
  // The report's own data set is missing, so names without a qualifier count as fields of it. They
  // are listed under that name instead of being errors.
  NoData.SetMissingDefaultDataSet("TbRecParcQR");
  TQRExpression F = TQRExpression::Compile("IF(FPC_NUMER = '', ' ', '/') + STR(PAGENUMBER)", NoData);
  EXPECT_EQ(F.MissingDataSets(), std::vector<std::string>{"TbRecParcQR"});
  EXPECT_TRUE(F.Evaluate(NoData).IsNull());

  // With no data set at all, an unknown name is an error.
  try {
    TQRExpression::Compile("PAGENUMBER + nope", TQRSimpleExprContext());
    FAIL();
  } catch (const EQRExprError& Err) {
    // Position 14 is the start of "nope" in "PAGENUMBER + nope".
    EXPECT_EQ(Err.Position(), 14);
    EXPECT_EQ(Err.Reason(), "unknown name nope");
  }
}

// While the data set is closed, a field is not checked at compile time and reads as null, so
// "Lines.descr + '!'" gives "!". Once the data set is open the field is found by name, so an
// unknown one throws at Evaluate. After the SQL changes the columns and row, the same compiled
// expression finds descr in its new place.
TEST_F(ExpressionsTest, FieldsAreFoundAgainAfterTheDataSetReopens) {
  Lines->Close();
  // Closed: the field cannot be checked yet, and reads as null.
  TQRExpression E = TQRExpression::Compile("Lines.descr + '!'", Context);
  TQRExpression Unknown = TQRExpression::Compile("Lines.nope", Context);
  EXPECT_EQ(E.Evaluate(Context).Text(), "!");
  Lines->Open();
  EXPECT_EQ(E.Evaluate(Context).Text(), "Caf\xc3\xa9!");
  EXPECT_THROW(Unknown.Evaluate(Context), EQRExprError);
  // Other columns, in another order: the field moved.
  Lines->Close();
  Lines->SQL()->SetText("SELECT price, descr FROM lines WHERE id = 2");
  Lines->Open();
  EXPECT_EQ(E.Evaluate(Context).Text(), "tea!");
}

// Lines comes first, so descr is taken from Lines. order_no exists only in Order, so the search
// goes on to it.
TEST_F(ExpressionsTest, UnqualifiedNamesLookThroughTheDefaultDataSetsInOrder) {
  TQuery* Order = Open("SELECT 7 AS order_no, 'first' AS descr", "Order");
  Context.SetDefaultDataSets({Lines, Order});
  EXPECT_EQ(Eval("descr + ' ' + STR(order_no)").Text(), "Caf\xc3\xa9 7");
}

// Each case adds the three records, then resets and adds record 1 again. COUNT(qty) and
// AVERAGE(qty) skip row 3's NULL: the count is 2 and the average (2 + 3) / 2 = 2.5. SUM(qty) /
// COUNT is 5 / 3. After a reset, SUM and COUNT are 0 and MAX, MIN and AVERAGE are null, so 5 / 3
// becomes 0 / 0 and throws.
TEST_F(ExpressionsTest, AggregatesOverRecordsPrintedSinceTheLastReset) {
  struct TCase {
    const char* Expression;
    const char* AfterAll;    // after the three records
    const char* AfterReset;  // nil: an error
  } Cases[] = {
      {"SUM(qty * price)", "33.75", "0"},
      {"COUNT", "3", "0"},
      {"COUNT()", "3", "0"},
      {"COUNT(qty)", "2", "0"},
      {"MAX(price)", "10.5", ""},
      {"MIN(price)", "1", ""},
      {"MAX(descr)", "tea", ""},
      {"MIN(descr)", "Caf\xc3\xa9", ""},
      {"MAX(day)", "06/03/2024", ""},
      {"AVERAGE(qty)", "2.5", ""},
      {"SUM(qty) / COUNT", "1.66666666666667", nullptr},
      {"'n=' + STR(COUNT) + ' p=' + STR(PAGENUMBER)", "n=3 p=3", "n=0 p=3"},
      {"IF(COUNT > 2, 'many', 'few')", "many", "few"},
      {"SUM(IF(paid, price, 0))", "10.5", "0"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Expression);
    TQRExpression E = TQRExpression::Compile(C.Expression, Context);
    EXPECT_TRUE(E.HasAggregates());
    // RecordPrinted adds the current record of Lines to every aggregate in E.
    for (Lines->First(); !Lines->Eof(); Lines->Next()) E.RecordPrinted(Context);
    EXPECT_EQ(E.Evaluate(Context).Text(), C.AfterAll);
    E.Reset();
    if (C.AfterReset) {
      EXPECT_EQ(E.Evaluate(Context).Text(), C.AfterReset);
    } else {
      EXPECT_THROW(E.Evaluate(Context), EQRExprError);
    }
    // Counting starts afresh: one record more.
    Lines->First();
    E.RecordPrinted(Context);
    if (std::string(C.Expression) == "COUNT") {
      EXPECT_EQ(E.Evaluate(Context).Text(), "1");
    }
  }
}

// A SUM over a non-number fails in RecordPrinted, at the SUM's position 5, not in Evaluate. The
// MAX takes descr (a string) on row 1, where paid is true, and qty (a number) on row 2. Mixing the
// two kinds throws on the second record.
TEST_F(ExpressionsTest, AggregatesOfTheWrongTypeFailWhenTheRecordIsAdded) {
  TQRExpression E = TQRExpression::Compile("1 + SUM(descr)", Context);
  try {
    E.RecordPrinted(Context);
    FAIL();
  } catch (const EQRExprError& Err) {
    EXPECT_EQ(Err.Position(), 5);
    EXPECT_EQ(Err.Reason(), "SUM needs numbers, not string");
  }
  TQRExpression M = TQRExpression::Compile("MAX(IF(paid, descr, qty))", Context);
  M.RecordPrinted(Context);
  Lines->Next();
  EXPECT_THROW(M.RecordPrinted(Context), EQRExprError);
}

// 100000 additions of 0.1 must stay within 1e-9 of 10000 and print as "10000.00".
TEST_F(ExpressionsTest, SumsKeepTheirCentsOverManyRecords) {
  TQRExpression E = TQRExpression::Compile("SUM(0.1)", Context);
  for (int I = 0; I < 100000; ++I) E.RecordPrinted(Context);
  EXPECT_NEAR(E.Evaluate(Context).AsNumber(), 10000.0, 1e-9);
  EXPECT_EQ(FormatValue(E.Evaluate(Context), "0.00"), "10000.00");
}

// The count of 1 moves with E into the list. emplace_back may reallocate and move it again. One
// more record then gives 2, and the text stays the same.
TEST_F(ExpressionsTest, ExpressionsMoveWithTheirAggregates) {
  TQRExpression E = TQRExpression::Compile("COUNT", Context);
  E.RecordPrinted(Context);
  std::vector<TQRExpression> List;
  List.push_back(std::move(E));
  List.emplace_back();
  List[0].RecordPrinted(Context);
  EXPECT_EQ(List[0].Evaluate(Context).Text(), "2");
  EXPECT_EQ(List[0].Text(), "COUNT");
}

// Each function of the report becomes a name that evaluates its expression. Names match regardless
// of case, and an empty expression is null, so 'x' added to it gives "x". A function whose
// expression fails to compile makes AddFunctions throw.
TEST_F(ExpressionsTest, ReportFunctionsBecomeNamedValues) {
  TQRFunctions Functions;
  Functions.AddFunction("QRLOOPBAND2", "0");
  Functions.AddFunction("QRSTRINGSBAND1", "''");
  Functions.AddFunction("CORPORATIONNAME", "");
  Functions.AddFunction("GREETING", "'Hola'");
  TQRSimpleExprContext C;
  C.AddFunctions(Functions);
  auto Value = [&](const char* Text) { return TQRExpression::Compile(Text, C).Evaluate(C).Text(); };
  EXPECT_EQ(Value("QRLOOPBAND2 + 1"), "1");
  EXPECT_EQ(Value("QRSTRINGSBAND1 + 'x'"), "x");
  EXPECT_EQ(Value("corporationname + 'x'"), "x");
  EXPECT_EQ(Value("GREETING"), "Hola");
  // The system's own names come first.
  C.SetPageNumber(5);
  EXPECT_EQ(Value("PAGENUMBER"), "5");

  Functions.AddFunction("BROKEN", "1 +");
  EXPECT_THROW(TQRSimpleExprContext().AddFunctions(Functions), EQRExprError);
}

// Rows 1 and 2 both give month "03", so they are one group. Row 3's day is NULL, so its value
// differs. Values of different kinds never compare equal, even "1" and 1.
TEST_F(ExpressionsTest, GroupValuesCompareByKindAndValue) {
  Lines->SetRecNo(1);
  TQRExpression Group = TQRExpression::Compile("COPY(Lines.day, 4, 2)", Context);
  TQRValue First = Group.Evaluate(Context);
  Lines->Next();
  EXPECT_EQ(Group.Evaluate(Context), First);
  Lines->Next();
  EXPECT_FALSE(Group.Evaluate(Context) == First);
  EXPECT_FALSE(TQRValue::Number(1) == TQRValue::String("1"));
  EXPECT_EQ(TQRValue(), TQRValue::Null());
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TEST_F(ExpressionsTest, TemplatesReplaceEachPlaceholder) {
  // A brace inside a quoted string does not close a placeholder. A '{' with no closing brace, or
  // one whose quote is never closed, stays as literal text. An empty or blank placeholder prints
  // nothing. Line breaks around placeholders are kept.
  struct TCase {
    const char* Text;
    const char* Result;
  } Cases[] = {
      {"Animal {descr} x{qty}", "Animal Caf\xc3\xa9 x2"},
      {"{descr}{qty}",
       "Caf\xc3\xa9"
       "2"},
      {"no placeholders", "no placeholders"},
      {"{'}' + descr}!", "}Caf\xc3\xa9!"},
      {"{[unit name]}", "kg"},
      {"a { b", "a { b"},
      {"a {'b} c", "a {'b} c"},
      {"{} and {  }", " and "},
      {"line 1\r\n{qty * 2}\r\n", "line 1\r\n4\r\n"},
      {"", ""},
  };
  for (const TCase& C : Cases) {
    TQRExprTemplate T = TQRExprTemplate::Compile(C.Text, Context);
    // No placeholder here names a data set outside the context, so each template must list none as
    // missing.
    EXPECT_EQ(T.Evaluate(Context), C.Result) << C.Text;
    EXPECT_TRUE(T.MissingDataSets().empty());
  }
}

// Placeholders on data sets that are missing print empty, and the missing names are listed once
// each, regardless of case. The rest prints as usual.
TEST_F(ExpressionsTest, TemplatesPrintMissingPlaceholdersEmptyAndTheRestAsUsual) {
  TQRExprTemplate T = TQRExprTemplate::Compile("{Orders.no} and {descr} {orders.x} {Cows.tag}", Context);
  EXPECT_EQ(T.MissingDataSets(), (std::vector<std::string>{"Orders", "Cows"}));
  EXPECT_EQ(T.Evaluate(Context), " and Caf\xc3\xa9  ");
}

// A template adds each record to the aggregates of all its placeholders and resets them together.
// Qty 2 + 3 + NULL gives 5 units.
TEST_F(ExpressionsTest, TemplatesAddUpAndResetTheirAggregates) {
  TQRExprTemplate T = TQRExprTemplate::Compile("{COUNT} lines, {SUM(qty)} units", Context);
  for (Lines->First(); !Lines->Eof(); Lines->Next()) T.RecordPrinted(Context);
  EXPECT_EQ(T.Evaluate(Context), "3 lines, 5 units");
  T.Reset();
  EXPECT_EQ(T.Evaluate(Context), "0 lines, 0 units");
}

// The error names the placeholder's own text, and the position counts from its start: "1 +" fails
// at 4.
TEST_F(ExpressionsTest, TemplateErrorsNameThePlaceholder) {
  try {
    TQRExprTemplate::Compile("x {1 +} y", Context);
    FAIL();
  } catch (const EQRExprError& E) {
    EXPECT_EQ(E.Expression(), "1 +");
    EXPECT_EQ(E.Position(), 4);
  }
}

// ---------------------------------------------------------------------------
// The real report files
// ---------------------------------------------------------------------------

class RealReportExpressions : public ::testing::TestWithParam<std::string> {};

// Skipped when the real files are absent. Each report is imported and compiled with no data, its
// functions are made named values, and every TQRExpr, TQRGroup expression and expression memo is
// checked. Text that holds a '.' is taken to name a qualified field, so it must list a missing
// data set.
TEST_P(RealReportExpressions, EveryExpressionCompiles) {
  std::string Path = RealReportPath(GetParam());
  if (!FileExists(Path)) GTEST_SKIP() << "real report files are not here";
  RegisterReportClasses();
  TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
  ImportReportText(ReadFileBytes(Path), Report.get());
  // Run without data, as a report from elsewhere is previewed.
  TQRSimpleExprContext Context;
  Context.SetMissingDefaultDataSet("report data set");
  Context.AddFunctions(*Report->Functions());
  int Compiled = 0;
  for (int I = 0; I < Report->ComponentCount(); ++I) {
    TComponent* C = Report->Components(I);
    std::string Text;
    if (auto* E = dynamic_cast<TQRExpr*>(C)) Text = E->Expression();
    if (auto* G = dynamic_cast<TQRGroup*>(C)) Text = G->Expression();
    if (auto* M = dynamic_cast<TQRExprMemo*>(C)) {
      EXPECT_NO_THROW(TQRExprTemplate::Compile(M->Lines()->Text(), Context)) << C->Name();
      ++Compiled;
    }
    if (Text.empty()) continue;
    try {
      TQRExpression E = TQRExpression::Compile(Text, Context);
      ++Compiled;
      // Without data every field is missing, so nothing fails when printed.
      EXPECT_NO_THROW(E.RecordPrinted(Context)) << Text;
      EXPECT_NO_THROW(E.Evaluate(Context)) << Text;
      if (Text.find('.') != std::string::npos) {
        EXPECT_FALSE(E.MissingDataSets().empty()) << Text;
      }
    } catch (const EQRExprError& E) {
      ADD_FAILURE() << GetParam() << ": " << C->Name() << ": " << E.Message();
    }
  }
  // Records the number of compiled expressions as a property of the test in gtest's output.
  RecordProperty("expressions", Compiled);
}

// TRealReportName turns each file name into a name for the test.
INSTANTIATE_TEST_SUITE_P(Files, RealReportExpressions, ::testing::ValuesIn(RealReportFileNames()), TRealReportName());

}  // namespace
