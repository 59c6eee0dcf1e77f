// Values of expressions as text: plain, under a printable's mask, and what
// a data-bound printable shows of a field.
#include "reports/engine/ExprValues.h"

#include "data/DataFixtures.h"

#include <QDate>
#include <QLocale>

namespace {

// Builds a TDateTime from calendar parts through a QDateTime in local time. Time parts left out
// are 0, which gives midnight.
TDateTime At(int Y, int M, int D, int H = 0, int N = 0, int S = 0, int Ms = 0) {
  return QDateTimeToDateTime(QDateTime(QDate(Y, M, D), QTime(H, N, S, Ms)));
}

class ExprValuesTest : public MemoryDataTest {
protected:
  // Uses '.' as the decimal point, ',' between thousands and day-first dates. The default locale
  // is set to Spanish so that day and month names in masks, such as "martes" and "marzo", come out
  // the same on every machine. TearDown restores the date formats and the system locale.
  void SetUp() override {
    FormatSettings().DecimalSeparator = '.';
    FormatSettings().ThousandSeparator = ',';
    DateFormats() = TQRDateFormats{"dd/mm/yyyy", "hh:nn:ss"};
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  }
  void TearDown() override {
    DateFormats() = TQRDateFormats();
    QLocale::setDefault(QLocale::system());
  }
};

// A zero time part prints the date alone, and a zero date part prints the time alone. For example,
// 0.75 of a day is 18 hours, so it prints "18:00:00". 1/3 prints with 15 significant digits, and
// -0 prints as "0".
TEST_F(ExprValuesTest, PlainText) {
  EXPECT_EQ(TQRValue().Text(), "");
  EXPECT_EQ(TQRValue::Number(3).Text(), "3");
  EXPECT_EQ(TQRValue::Number(-0.0).Text(), "0");
  EXPECT_EQ(TQRValue::Number(1.0 / 3).Text(), "0.333333333333333");
  EXPECT_EQ(TQRValue::String("a'b").Text(), "a'b");
  EXPECT_EQ(TQRValue::Boolean(false).Text(), "False");
  EXPECT_EQ(TQRValue::Date(At(2024, 3, 5)).Text(), "05/03/2024");
  EXPECT_EQ(TQRValue::Date(At(2024, 3, 5, 9, 7, 3)).Text(), "05/03/2024 09:07:03");
  EXPECT_EQ(TQRValue::Date(0.75).Text(), "18:00:00");
  // Before 1899 the fraction still counts forwards.
  EXPECT_EQ(TQRValue::Date(At(1850, 1, 2, 6)).Text(), "02/01/1850 06:00:00");
}

// Dates and numbers share the same day count, so 2.5 stays 2.5 both ways, and a number also gives
// its text. A string to a number, a number to a boolean and null to a date each throw
// EConvertError.
TEST_F(ExprValuesTest, KindsConvertOnlyWhereTheyMeanTheSame) {
  EXPECT_EQ(TQRValue::Date(2.5).AsNumber(), 2.5);
  EXPECT_EQ(TQRValue::Number(2).AsDate(), 2);
  EXPECT_EQ(TQRValue::Number(2).AsString(), "2");
  EXPECT_THROW(TQRValue::String("2").AsNumber(), EConvertError);
  EXPECT_THROW(TQRValue::Number(1).AsBoolean(), EConvertError);
  EXPECT_THROW(TQRValue().AsDate(), EConvertError);
}

struct TMaskCase {
  const char* Mask;
  TQRValue Value;
  const char* Text;
};

// A mask can have up to three parts split by ';': positive, negative and zero. So -2 prints
// "(2.00)" and 0 prints the quoted text. "mm" right after "hh" is minutes. Strings, booleans and
// null ignore the mask, and an empty mask prints the plain text.
TEST_F(ExprValuesTest, Masks) {
  TDateTime Moment = At(2024, 3, 5, 14, 30, 9, 42);
  const TMaskCase Cases[] = {
      // The masks of the real report files
      {"#0.,00", TQRValue::Number(1234.5), "1,234.50"},
      {"#0,.00", TQRValue::Number(1234.567), "1,234.57"},
      {"#0,.", TQRValue::Number(1234.5), "1,235"},
      {"#,##0.00", TQRValue::Number(-1234.5), "-1,234.50"},
      {"0.00", TQRValue::Number(3), "3.00"},
      {"########.00", TQRValue::Number(0.5), ".50"},
      {"0.00;(0.00);'nada'", TQRValue::Number(-2), "(2.00)"},
      {"0.00;(0.00);'nada'", TQRValue::Number(0), "nada"},
      // Dates
      {"dd/mm/yyyy", TQRValue::Date(Moment), "05/03/2024"},
      {"d/m/yy", TQRValue::Date(Moment), "5/3/24"},
      {"yyyy-mm-dd hh:nn:ss.zzz", TQRValue::Date(Moment), "2024-03-05 14:30:09.042"},
      {"hh:mm", TQRValue::Date(Moment), "14:30"},
      {"mm:ss", TQRValue::Date(Moment), "30:09"},
      {"h:nn am/pm", TQRValue::Date(Moment), "2:30 pm"},
      {"h:nn AM/PM", TQRValue::Date(At(2024, 3, 5, 0, 5)), "12:05 AM"},
      {"h a/p", TQRValue::Date(Moment), "2 p"},
      {"dddd d \"de\" mmmm", TQRValue::Date(Moment), "martes 5 de marzo"},
      {"ddd d-mmm", TQRValue::Date(Moment), "mar 5-mar"},
      {"'Hoy:' ddddd", TQRValue::Date(Moment), "Hoy: 05/03/2024"},
      {"c", TQRValue::Date(Moment), "05/03/2024 14:30:09"},
      {"c", TQRValue::Date(At(2024, 3, 5)), "05/03/2024"},
      {"t", TQRValue::Date(Moment), "14:30"},
      {"tt", TQRValue::Date(Moment), "14:30:09"},
      // Kinds that take no mask
      {"0.00", TQRValue::String("abc"), "abc"},
      {"0.00", TQRValue::Boolean(true), "True"},
      {"0.00", TQRValue(), ""},
      {"", TQRValue::Number(2.5), "2.5"},
  };
  // Each failure names the mask that failed.
  for (const TMaskCase& C : Cases) EXPECT_EQ(FormatValue(C.Value, C.Mask), C.Text) << C.Mask;
}

TEST_F(ExprValuesTest, DateTextOfALocaleHasFixedWidths) {
  // Day and month padded and the year in full, so that columns of dates
  // line up and COPY(date, 4, 2) finds the month.
  struct TCase {
    QLocale Locale;
    const char* Date;
    const char* Time;
  } Cases[] = {
      {QLocale(QLocale::Spanish, QLocale::Spain), "dd/mm/yyyy", "hh:nn:ss"},
      {QLocale(QLocale::Portuguese, QLocale::Brazil), "dd/mm/yyyy", "hh:nn:ss"},
      {QLocale(QLocale::German, QLocale::Germany), "dd.mm.yyyy", "hh:nn:ss"},
      {QLocale(QLocale::English, QLocale::UnitedStates), "mm/dd/yyyy", "hh:nn:ss ampm"},
      {QLocale::c(), "dd/mm/yyyy", "hh:nn:ss"},
  };
  // For each locale, DateFormatsOf must give both the short date format and the long time format
  // shown.
  for (const TCase& C : Cases) {
    TQRDateFormats F = DateFormatsOf(C.Locale);
    EXPECT_EQ(F.ShortDateFormat, C.Date) << C.Locale.name().toStdString();
    EXPECT_EQ(F.LongTimeFormat, C.Time) << C.Locale.name().toStdString();
  }
}

// FieldValue maps each column type to a value kind, and a null field maps to null. FieldText uses
// the field's display format when no mask is given, and a mask given overrides it. The 'x1' stored
// in an INTEGER column prints as stored, with or without a mask. The second row is all NULL, so
// every field is null and prints "" even under "0.00".
TEST_F(ExprValuesTest, FieldValuesAndFieldText) {
  Exec(
      "CREATE TABLE t (n INTEGER, f FLOAT, m CURRENCY, b BOOLEAN, d DATE, dt DATETIME, tm TIME, s VARCHAR(10),"
      " memo TEXT, pic IMAGE, bad INTEGER)");
  Exec(
      "INSERT INTO t VALUES (1234, 2.5, 12.5, 1, '2024-03-05', '2024-03-05 10:30:00', '06:15', 'abc',"
      " 'l\xc3\xadnea', x'89504E47', 'x1')");
  Exec("INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
  TQuery* Q = Open("SELECT * FROM t ORDER BY rowid");
  auto F = [&](const char* Name) { return Q->FieldByName(Name); };
  EXPECT_EQ(FieldValue(F("n")), TQRValue::Number(1234));
  EXPECT_EQ(FieldValue(F("m")), TQRValue::Number(12.5));
  EXPECT_EQ(FieldValue(F("b")), TQRValue::Boolean(true));
  EXPECT_EQ(FieldValue(F("d")), TQRValue::Date(At(2024, 3, 5)));
  EXPECT_EQ(FieldValue(F("s")), TQRValue::String("abc"));
  EXPECT_EQ(FieldValue(nullptr), TQRValue());

  static_cast<TNumericField*>(F("n"))->SetDisplayFormat("#,##0");
  EXPECT_EQ(FieldText(F("n")), "1,234");
  EXPECT_EQ(FieldText(F("n"), "0.00"), "1234.00");
  EXPECT_EQ(FieldText(F("f")), "2.5");
  // Only "12.50" is checked, since the currency text also carries a sign.
  EXPECT_NE(FieldText(F("m")).find("12.50"), std::string::npos);  // money with its sign
  EXPECT_EQ(FieldText(F("b")), "True");
  EXPECT_EQ(FieldText(F("d")), "05/03/2024");
  EXPECT_EQ(FieldText(F("d"), "d mmm yyyy"), "5 mar 2024");
  EXPECT_EQ(FieldText(F("dt")), "05/03/2024 10:30:00");
  EXPECT_EQ(FieldText(F("tm")), "06:15:00");
  EXPECT_EQ(FieldText(F("s"), "0.00"), "abc");
  EXPECT_EQ(FieldText(F("memo")), "l\xc3\xadnea");
  EXPECT_EQ(FieldText(F("pic")), "");
  // What the column's type cannot hold prints as stored.
  EXPECT_EQ(FieldText(F("bad")), "x1");
  EXPECT_EQ(FieldText(F("bad"), "0.00"), "x1");

  // Moves to the second row, whose columns are all NULL.
  Q->Next();
  for (int I = 0; I < Q->FieldCount(); ++I) {
    EXPECT_TRUE(FieldValue(Q->Fields()->Fields(I)).IsNull());
    EXPECT_EQ(FieldText(Q->Fields()->Fields(I), "0.00"), "");
  }
}

}  // namespace
