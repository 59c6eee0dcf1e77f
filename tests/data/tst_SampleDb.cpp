// The bundled sample database read through the data sets, as the demos and
// the report engine read it.
#include "data/SqlDataSets.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Each Open makes a query owned by Owner on the sample database and opens it. All of them are
// freed together when the fixture's Owner goes.
class SampleDbTest : public ::testing::Test {
protected:
  TQuery* Open(const std::string& Sql) {
    auto* Q = new TQuery(Owner.get());
    Q->SetDatabaseName(OMB_SAMPLE_DB);
    Q->SQL()->SetText(Sql);
    Q->Open();
    return Q;
  }
  TObjectPtr<TComponent> Owner{new TComponent(nullptr)};
};

TEST_F(SampleDbTest, TablesHoldAFewHundredRecords) {
  // Exact counts for the three main tables; order_lines is only bounded, between 120 and 600.
  const std::pair<const char*, int> Tables[] = {{"customers", 30}, {"products", 20}, {"orders", 120}};
  for (const auto& [Table, Count] : Tables)
    EXPECT_EQ(Open(std::string("SELECT * FROM ") + Table)->RecordCount(), Count) << Table;
  int Lines = Open("SELECT * FROM order_lines")->RecordCount();
  EXPECT_GE(Lines, 120);
  EXPECT_LE(Lines, 600);
}

TEST_F(SampleDbTest, CustomersAreWalkedBothWaysAndEveryFieldTypeReads) {
  TQuery* Q = Open("SELECT * FROM customers ORDER BY id");
  const std::pair<const char*, TFieldType> Types[] = {
      {"id", ftInteger},  {"name", ftString}, {"customer_since", ftDate}, {"credit_limit", ftCurrency},
      {"vip", ftBoolean}, {"notes", ftMemo},  {"logo", ftGraphic},
  };
  for (const auto& [Name, Type] : Types) EXPECT_EQ(Q->FieldByName(Name)->DataType(), Type) << Name;
  EXPECT_EQ(Q->FieldByName("name")->Size(), 60);

  // Expected starts at 1 and rises with each Next, so ids must run 1 to 30 with no gaps, in step
  // with RecNo.
  int Count = 0, Vips = 0, WithNotes = 0, Accented = 0;
  int Expected = 1;
  for (; !Q->Eof(); Q->Next(), ++Expected) {
    ++Count;
    EXPECT_EQ(Q->RecNo(), Expected);
    EXPECT_EQ(Q->FieldByName("id")->AsInteger(), Expected);
    EXPECT_FALSE(Q->FieldByName("name")->AsString().empty());
    TDateTime Since = Q->FieldByName("customer_since")->AsDateTime();
    EXPECT_GE(Since, QDateTimeToDateTime(QDateTime(QDate(2010, 1, 1), QTime(0, 0))));
    // A TDateTime counts days in its whole part, so a pure date has no fraction.
    EXPECT_EQ(Since, std::floor(Since)) << "a date has no time of day";
    double Limit = Q->FieldByName("credit_limit")->AsFloat();
    EXPECT_GT(Limit, 0);
    EXPECT_EQ(std::fmod(Limit, 500), 0);
    Vips += Q->FieldByName("vip")->AsBoolean();
    std::string Notes = Q->FieldByName("notes")->AsString();
    // AsString is read before the null test, so a null memo must still read without throwing.
    if (!Q->FieldByName("notes")->IsNull()) {
      ++WithNotes;
      EXPECT_GE(std::count(Notes.begin(), Notes.end(), ' '), 20) << "several sentences";
      // Counts the notes holding at least one Spanish accented letter or inverted mark.
      Accented += QString::fromStdString(Notes).contains(QRegularExpression(QStringLiteral("[áéíóúñÁÉÍÓÚÑ¿¡]")));
    }
    auto* Logo = static_cast<TBlobField*>(Q->FieldByName("logo"));
    QImage Image;
    // ASSERT ends the test at the first logo that is not a PNG; the message gives the id.
    ASSERT_TRUE(Image.loadFromData(QByteArray::fromStdString(Logo->AsBytes()), "PNG")) << Expected;
    EXPECT_EQ(Image.size(), QSize(64, 64));
  }
  EXPECT_EQ(Count, 30);
  // After stepping past the last record, RecNo stays at 30.
  EXPECT_EQ(Q->RecNo(), 30);
  EXPECT_GT(Vips, 0);
  EXPECT_LT(Vips, 30);
  EXPECT_GT(WithNotes, 20);
  EXPECT_LT(WithNotes, 30) << "some customers have no notes";
  EXPECT_GT(Accented, WithNotes / 2) << "Spanish text keeps its accents";

  // Walks back with Prior until Bof, expecting ids 30 down to 1. Expected ends at 0 and RecNo at
  // 1.
  for (Expected = 30; !Q->Bof(); Q->Prior(), --Expected) EXPECT_EQ(Q->FieldByName("id")->AsInteger(), Expected);
  EXPECT_EQ(Expected, 0);
  EXPECT_EQ(Q->RecNo(), 1);
}

TEST_F(SampleDbTest, OrderTotalsAreTheSumOfTheirLines) {
  TQuery* Lines = Open("SELECT * FROM order_lines ORDER BY order_id, line_no");
  EXPECT_EQ(Lines->FieldByName("line_no")->DataType(), ftSmallint);
  EXPECT_EQ(Lines->FieldByName("discount")->DataType(), ftFloat);
  EXPECT_EQ(Lines->FieldByName("amount")->DataType(), ftCurrency);
  std::map<int, double> Sums;
  for (; !Lines->Eof(); Lines->Next()) {
    int Quantity = Lines->FieldByName("quantity")->AsInteger();
    double Price = Lines->FieldByName("unit_price")->AsFloat();
    double Discount = Lines->FieldByName("discount")->AsFloat();
    double Amount = Lines->FieldByName("amount")->AsFloat();
    // The amount is quantity × price less a percent discount: 3 × 10.00 at 15 gives 25.50. The
    // 0.006 tolerance allows for rounding to cents.
    EXPECT_NEAR(Amount, Quantity * Price * (100 - Discount) / 100, 0.006);
    Sums[Lines->FieldByName("order_id")->AsInteger()] += Amount;
  }

  TQuery* Orders = Open("SELECT * FROM orders ORDER BY id");
  EXPECT_EQ(Orders->FieldByName("order_date")->DataType(), ftDate);
  EXPECT_EQ(Orders->FieldByName("entered_at")->DataType(), ftDateTime);
  int Pending = 0;
  for (; !Orders->Eof(); Orders->Next()) {
    int Id = Orders->FieldByName("id")->AsInteger();
    // Sums[Id] inserts 0 for an order with no lines, which would fail this check. The size check
    // after the loop confirms all 120 orders had lines.
    EXPECT_NEAR(Orders->FieldByName("total")->AsFloat(), Sums[Id], 0.005) << "order " << Id;
    TDateTime Ordered = Orders->FieldByName("order_date")->AsDateTime();
    TDateTime Entered = Orders->FieldByName("entered_at")->AsDateTime();
    // entered_at falls on the order's date at a time after midnight, so its whole part equals
    // order_date and it is strictly greater.
    EXPECT_EQ(std::floor(Entered), Ordered) << "entered on the day of the order";
    EXPECT_GT(Entered, Ordered) << "during working hours";
    TField* Shipped = Orders->FieldByName("ship_date");
    // A null ship_date counts as pending; any other ship date must come after the order date.
    if (Shipped->IsNull())
      ++Pending;
    else
      EXPECT_GT(Shipped->AsDateTime(), Ordered);
  }
  EXPECT_EQ(Sums.size(), 120u);
  EXPECT_GT(Pending, 0);
}

TEST_F(SampleDbTest, ProductsHaveRichTextAndPictures) {
  TQuery* Q = Open("SELECT * FROM products");
  EXPECT_EQ(Q->FieldByName("promotion")->DataType(), ftFmtMemo);
  EXPECT_EQ(Q->FieldByName("photo")->DataType(), ftGraphic);
  for (; !Q->Eof(); Q->Next()) {
    // rfind with position 0 is a prefix test: each promotion starts with the RTF header.
    EXPECT_EQ(Q->FieldByName("promotion")->AsString().rfind("{\\rtf1", 0), 0u);
    QImage Photo;
    EXPECT_TRUE(Photo.loadFromData(QByteArray::fromStdString(Q->FieldByName("photo")->AsString()), "PNG"));
    EXPECT_EQ(Photo.size(), QSize(96, 72));
  }
}

TEST_F(SampleDbTest, AJoinReadsAcrossTables) {
  // The JOIN leaves out customers without orders, and rows come sorted by spent from highest to
  // lowest.
  TQuery* Q = Open(
      "SELECT c.name, COUNT(o.id) AS orders, SUM(o.total) AS spent FROM customers c"
      " JOIN orders o ON o.customer_id = c.id GROUP BY c.id ORDER BY spent DESC");
  EXPECT_GT(Q->RecordCount(), 10);
  // The first row seeds Previous, so the loop starts with Next and checks that spent never rises.
  double Previous = Q->FieldByName("spent")->AsFloat();
  for (Q->Next(); !Q->Eof(); Q->Next()) {
    double Spent = Q->FieldByName("spent")->AsFloat();
    EXPECT_LE(Spent, Previous);
    Previous = Spent;
  }
}

}  // namespace
