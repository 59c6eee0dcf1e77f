// Data sources and links, and a detail query following its master: over
// small tables and over the sample database's orders and their lines.
#include "DataFixtures.h"

#include "classes/ObjectText.h"
#include "controls/Forms.h"
#include "data/DataSources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

namespace {

// Component text with plain line ends.
std::string PlainText(TComponent* C) {
  std::string T = ComponentToText(C);
  T.erase(std::remove(T.begin(), T.end(), '\r'), T.end());
  return T;
}

// A link that writes down what it hears.
class TLogLink : public TDataLink {
public:
  std::vector<std::string> Log;

protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void RecordChanged() override { Log.push_back("record " + IntToStr(DataSet()->RecNo())); }
};

class DataSourceTest : public MemoryDataTest {
protected:
  void SetUp() override {
    Exec("CREATE TABLE orders (id INTEGER, customer VARCHAR(20))");
    Exec("CREATE TABLE lines (order_id INTEGER, n INTEGER, amount FLOAT)");
    Exec("INSERT INTO orders VALUES (1, 'Ana'), (2, 'Luis'), (3, 'Eva')");
    Exec("INSERT INTO lines VALUES (1, 1, 10), (1, 2, 5), (3, 1, 7.5)");
    Orders = NewQuery("SELECT id, customer FROM orders ORDER BY id", "qryOrders");
    Source = new TDataSource(Owner.get());
    Source->SetName("dsOrders");
    Source->SetDataSet(Orders);
    Lines = NewQuery("SELECT n, amount FROM lines WHERE order_id = :id ORDER BY n", "qryLines");
  }

  // The n of each line of the current order.
  std::string LineNumbers() {
    std::string R;
    for (Lines->First(); !Lines->Eof(); Lines->Next()) R += Lines->FieldByName("n")->AsString();
    return R;
  }

  TQuery* Orders = nullptr;
  TDataSource* Source = nullptr;
  TQuery* Lines = nullptr;
};

// Open is heard as "active" alone, with no "record 1", and each later move as "record N" with the
// new RecNo. The source's own events match this: "state" on open and close, and "data" on each
// move.
TEST_F(DataSourceTest, LinksHearTheDataSetOpenMoveAndClose) {
  TLogLink Link;
  Link.SetDataSource(Source);
  EXPECT_EQ(Link.DataSet(), Orders);
  EXPECT_FALSE(Link.Active());
  std::vector<std::string> Events;
  Source->SetOnStateChange(TNotifyEvent([&](TObject*) { Events.push_back("state"); }));
  Source->SetOnDataChange(TDataChangeEvent([&](TObject*, TField*) { Events.push_back("data"); }));
  Orders->Open();
  Orders->Next();
  Orders->Last();
  Orders->Close();
  EXPECT_EQ(Link.Log, (std::vector<std::string>{"active", "record 2", "record 3", "inactive"}));
  EXPECT_EQ(Events, (std::vector<std::string>{"state", "data", "data", "state"}));
  EXPECT_EQ(Source->State(), dsInactive);

  // A disabled source tells nothing and shows no state.
  Orders->Open();
  // Clearing the log here means only what the disabled source reports afterwards is checked.
  Link.Log.clear();
  // Disabling an open source is heard by the link as "inactive", and the source then reports
  // dsInactive. The Next that follows adds nothing to the log. Enabling it again brings back
  // dsBrowse and an active link.
  Source->SetEnabled(false);
  EXPECT_EQ(Source->State(), dsInactive);
  Orders->Next();
  EXPECT_EQ(Link.Log, std::vector<std::string>{"inactive"});
  Source->SetEnabled(true);
  EXPECT_EQ(Source->State(), dsBrowse);
  EXPECT_TRUE(Link.Active());
}

// Freeing the data set clears the source's DataSet and makes the link inactive. Freeing the source
// then clears the DataSource of both the link and the detail query, so neither keeps a pointer to
// a freed object.
TEST_F(DataSourceTest, FreeingEitherEndLeavesNoDanglingPointer) {
  TLogLink Link;
  Link.SetDataSource(Source);
  Lines->SetDataSource(Source);
  Orders->Open();
  Orders->Free();
  EXPECT_EQ(Source->DataSet(), nullptr);
  EXPECT_FALSE(Link.Active());
  Source->Free();
  EXPECT_EQ(Link.DataSource(), nullptr);
  EXPECT_EQ(Lines->DataSource(), nullptr);
  EXPECT_EQ(Link.DataSet(), nullptr);
}

// The fixture's data gives LineNumbers "12" for order 1, nothing for order 2 and "1" for order 3.
// Each master move refetches the detail with :id taken from the master's id field.
TEST_F(DataSourceTest, ADetailRunsOverTheLinesOfEachMasterRecord) {
  Lines->SetDataSource(Source);
  Orders->Open();
  Lines->Open();
  EXPECT_EQ(LineNumbers(), "12");
  Orders->Next();
  EXPECT_TRUE(Lines->Active());
  EXPECT_TRUE(Lines->IsEmpty()) << "order 2 has no lines";
  Orders->Next();
  EXPECT_EQ(LineNumbers(), "1");
  EXPECT_EQ(Lines->FieldByName("amount")->AsFloat(), 7.5);
  Orders->First();
  EXPECT_EQ(LineNumbers(), "12");
  EXPECT_EQ(Lines->ParamByName("id")->DataType(), ftInteger) << "typed as the master's field";

  // The master closed: the detail stays open, without records.
  Orders->Close();
  EXPECT_TRUE(Lines->Active());
  EXPECT_TRUE(Lines->IsEmpty());
  Orders->Open();
  EXPECT_EQ(LineNumbers(), "12");
}

TEST_F(DataSourceTest, ParametersTheMasterDoesNotHaveKeepTheirOwnValues) {
  Lines->SQL()->SetText("SELECT n FROM lines WHERE order_id = :id AND amount >= :least ORDER BY n");
  Lines->SetDataSource(Source);
  Orders->Open();
  try {
    Lines->Open();
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "qryLines: No value for parameter 'least'");
  }
  Lines->ParamByName("least")->SetAsFloat(6);
  Lines->Open();
  EXPECT_EQ(LineNumbers(), "1");
}

// OwnSource shows Lines, so Lines following OwnSource would be a direct loop.
TEST_F(DataSourceTest, AQueryCannotFollowItself) {
  TDataSource* OwnSource = new TDataSource(Owner.get());
  OwnSource->SetDataSet(Lines);
  try {
    Lines->SetDataSource(OwnSource);
    FAIL();
  } catch (const EDatabaseError& E) {
    EXPECT_EQ(E.Message(), "qryLines: Circular data link: qryLines follows itself");
  }
  // Nor through another.
  Lines->SetDataSource(Source);
  // Once Lines follows Source (showing Orders), Orders following OwnSource would close the loop
  // Orders→Lines→Orders. The setter throws and leaves Orders without a source.
  EXPECT_THROW(Orders->SetDataSource(OwnSource), EDatabaseError);
  EXPECT_EQ(Orders->DataSource(), nullptr);
}

// The master is never rewound; the loop only goes forward from the first record. The detail is
// still refetched at each step, which gives "Ana12 Luis Eva1 ".
TEST_F(DataSourceTest, AUniDirectionalMasterDrivesItsDetailsToo) {
  Orders->SetUniDirectional(true);
  Lines->SetDataSource(Source);
  Orders->Open();
  Lines->Open();
  std::string Seen;
  for (; !Orders->Eof(); Orders->Next()) Seen += Orders->FieldByName("customer")->AsString() + LineNumbers() + " ";
  EXPECT_EQ(Seen, "Ana12 Luis Eva1 ");
}

// The customers query aliases id as customer_id so its field name matches qryOrders' :customer_id.
// qryLines' :id matches qryOrders' id field. Customers is unidirectional, so only the outer loop
// runs forward without First; the inner levels are rewound each time.
TEST(DataSources, MasterAndDetailReadFromADataModuleSumToTheOrderTotals) {
  RegisterDataSetClasses();
  RegisterClass(TDataModule::StaticClass());
  // Three levels, as a host stores them: customers, their orders, the lines.
  std::string Text =
      "object dmPedidos: TDataModule\n"
      "  object qryCustomers: TQuery\n"
      "    DatabaseName = '" +
      std::string(OMB_SAMPLE_DB) +
      "'\n"
      "    SQL.Strings = (\n"
      "      'SELECT id AS customer_id, name FROM customers ORDER BY id')\n"
      "    UniDirectional = True\n"
      "  end\n"
      "  object dsCustomers: TDataSource\n"
      "    DataSet = qryCustomers\n"
      "  end\n"
      "  object qryOrders: TQuery\n"
      "    DatabaseName = '" +
      std::string(OMB_SAMPLE_DB) +
      "'\n"
      "    DataSource = dsCustomers\n"
      "    SQL.Strings = (\n"
      "      'SELECT id, total FROM orders WHERE customer_id = :customer_id ORDER BY id')\n"
      "    ParamData = <\n"
      "      item\n"
      "        DataType = ftInteger\n"
      "        Name = 'customer_id'\n"
      "      end>\n"
      "  end\n"
      "  object dsOrders: TDataSource\n"
      "    DataSet = qryOrders\n"
      "  end\n"
      "  object qryLines: TQuery\n"
      "    DatabaseName = '" +
      std::string(OMB_SAMPLE_DB) +
      "'\n"
      "    DataSource = dsOrders\n"
      "    SQL.Strings = (\n"
      "      'SELECT amount FROM order_lines WHERE order_id = :id')\n"
      "  end\n"
      "end\n";
  TObjectPtr<TDataModule> Module(new TDataModule(nullptr));
  TextToComponent(Text, Module.get());
  auto* Customers = static_cast<TQuery*>(Module->FindComponent("qryCustomers"));
  auto* Orders = static_cast<TQuery*>(Module->FindComponent("qryOrders"));
  auto* Lines = static_cast<TQuery*>(Module->FindComponent("qryLines"));
  ASSERT_EQ(Lines->DataSource(), Module->FindComponent("dsOrders"));
  EXPECT_TRUE(Customers->UniDirectional());
  Customers->Open();
  Orders->Open();
  Lines->Open();
  int OrderCount = 0, LineCount = 0;
  for (; !Customers->Eof(); Customers->Next()) {
    for (Orders->First(); !Orders->Eof(); Orders->Next()) {
      ++OrderCount;
      double Sum = 0;
      for (Lines->First(); !Lines->Eof(); Lines->Next(), ++LineCount) Sum += Lines->FieldByName("amount")->AsFloat();
      // The stored total and the sum of line amounts are compared to within half a cent.
      EXPECT_NEAR(Sum, Orders->FieldByName("total")->AsFloat(), 0.005)
          << "order " << Orders->FieldByName("id")->AsInteger();
    }
  }
  // The sample database has 120 orders, so reaching that count means each order was reached
  // exactly once through its customer.
  EXPECT_EQ(OrderCount, 120) << "every order belongs to one customer";
  // An unlinked query counts every line independently, to confirm that no line was skipped or
  // visited twice by the nested walk.
  TObjectPtr<TQuery> All(new TQuery(nullptr));
  All->SetDatabaseName(OMB_SAMPLE_DB);
  All->SQL()->SetText("SELECT * FROM order_lines");
  All->Open();
  EXPECT_EQ(LineCount, All->RecordCount());
}

// A source with no data set, and only AutoEdit and Enabled changed, streams just those two
// properties.
TEST(DataSources, RegisteredAndStreamedWithTheirProperties) {
  RegisterDataSetClasses();
  EXPECT_EQ(FindClass("TDataSource"), TDataSource::StaticClass());
  TObjectPtr<TDataSource> S(new TDataSource(nullptr));
  S->SetName("dsX");
  S->SetAutoEdit(false);
  S->SetEnabled(false);
  EXPECT_EQ(PlainText(S.get()),
            "object dsX: TDataSource\n"
            "  AutoEdit = False\n"
            "  Enabled = False\n"
            "end\n");
}

}  // namespace
