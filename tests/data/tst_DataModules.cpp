// A data module holding an SQL data set over the sample database, as hosts
// will give reports their data: listed by the screen, found by name from
// report text, opened and walked.
#include "classes/ObjectText.h"
#include "controls/Forms.h"
#include "data/SqlDataSets.h"

#include <gtest/gtest.h>

namespace {

TEST(DataModules, AModuleWithAQueryOnTheSampleDatabaseIsListedFoundAndRead) {
  RegisterClass(TDataModule::StaticClass());
  // The module as a host stores it: component text with the query inside.
  std::string Text =
      "object dmVentas: TDataModule\n"
      "  object qrClientes: TQuery\n"
      "    DatabaseName = '" +
      std::string(OMB_SAMPLE_DB) +
      "'\n"
      "    SQL.Strings = (\n"
      "      'SELECT id, name, customer_since, credit_limit, vip, notes, logo'\n"
      "      'FROM customers ORDER BY id')\n"
      "  end\n"
      "end\n";
  TObjectPtr<TDataModule> Module(new TDataModule(nullptr));
  TextToComponent(Text, Module.get());
  ASSERT_EQ(Screen->DataModuleCount(), 1);
  EXPECT_EQ(Screen->DataModules(0), Module.get());
  EXPECT_EQ(FindGlobalComponent("dmVentas"), Module.get());

  auto* Q = dynamic_cast<TQuery*>(Module->FindComponent("qrClientes"));
  ASSERT_NE(Q, nullptr);
  Q->Open();
  EXPECT_EQ(Q->FindField("no_such_field"), nullptr);
  EXPECT_THROW(Q->FieldByName("no_such_field"), EDatabaseError);
  int Rows = 0;
  for (Q->First(); !Q->Eof(); Q->Next()) {
    ++Rows;
    EXPECT_FALSE(Q->FieldByName("name")->AsString().empty());
    EXPECT_GT(Q->FieldByName("customer_since")->AsDateTime(), 0);
    EXPECT_GE(Q->FieldByName("credit_limit")->AsFloat(), 0);
    (void)Q->FieldByName("vip")->AsBoolean();
  }
  EXPECT_EQ(Rows, Q->RecordCount());
  EXPECT_GT(Rows, 0);

  Module.reset();
  EXPECT_EQ(Screen->DataModuleCount(), 0);
}

}  // namespace
