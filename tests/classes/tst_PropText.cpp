// Published properties by name as variants and as the text report files
// hold, for every kind of property.
#include "TestClasses.h"

#include "classes/PropText.h"

#include <gtest/gtest.h>

namespace {

// Each pair links a colour value with its identifier. The two functions below use the table in
// both directions, value to name and name to value.
const TIdentMapEntry TestColors[] = {{0x0000FF, "tcRed"}, {0xFFFFFF, "tcWhite"}};
bool TestColorToIdent(int32_t V, std::string& S) { return IntToIdent(V, S, TestColors, std::size(TestColors)); }
bool IdentToTestColor(std::string_view S, int32_t& V) { return IdentToInt(S, V, TestColors, std::size(TestColors)); }

// Obj and Other are owned by Root, which publishes the handler Clicked.
class PropTextTest : public ::testing::Test {
protected:
  // The decimal separator is set to '.' so that texts such as 1899.70833333333 parse whatever the
  // local settings are. TearDown puts the saved settings back. Registering the TTestColor
  // constants is what lets "tcRed" convert. Each test gets a fresh Root, Obj and Other.
  void SetUp() override {
    Saved = FormatSettings();
    FormatSettings().DecimalSeparator = '.';
    RegisterIntegerConsts(TypeInfo<TTestColor>(), IdentToTestColor, TestColorToIdent);
    Root.reset(new TTestBase(nullptr));
    Root->SetName("Root");
    Obj = new TTestDerived(Root.get());
    Obj->SetName("Obj");
    Other = new TTestBase(Root.get());
    Other->SetName("Other");
  }
  void TearDown() override { FormatSettings() = Saved; }
  TFormatSettings Saved;
  TObjectPtr<TTestBase> Root;
  TTestDerived* Obj = nullptr;
  TTestBase* Other = nullptr;
};

// Shown is the normalized form of each text. Identifier case is corrected (TCWHITE becomes
// tcWhite). Hex becomes decimal. A colour with no constant stays a number (16). Joined strings and
// codes merge into 'ab'#13#10. An empty Caption becomes ''. Obj's own owner is written as Owner,
// whether named Root or Owner. Variant nil reads as empty.
TEST_F(PropTextTest, EveryKindShowsAndTakesTheTextAReportFileHolds) {
  const struct {
    const char* Prop;
    const char* Text;
    const char* Shown;
  } Cases[] = {
      {"Count", "-208", "-208"},
      {"Count", "$FF", "255"},
      {"Color", "tcRed", "tcRed"},
      {"Color", "TCWHITE", "tcWhite"},
      {"Color", "16", "16"},
      {"Shape", "tsTriangle", "tsTriangle"},
      {"Round", "tssquare", "tsSquare"},
      {"Visible", "False", "False"},
      {"Shapes", "[tsCircle, tsTriangle]", "[tsCircle, tsTriangle]"},
      {"Shapes", "[ ]", "[]"},
      {"Ratio", "1899.70833333333", "1899.70833333333"},
      {"Ratio", "-1E-5", "-1E-5"},
      {"Ratio", "3", "3"},
      {"Caption", "'It'#39's caf'#233", "'It'#39's caf'#233"},
      {"Caption", "'a' +\r\n  'b'#13#10", "'ab'#13#10"},
      {"Caption", "", "''"},
      {"Letter", "'Z'", "'Z'"},
      {"Letter", "#9", "#9"},
      {"Big", "9000000000", "9000000000"},
      {"Value", "'x'", "'x'"},
      {"Value", "12", "12"},
      {"Value", "True", "True"},
      {"Value", "nil", ""},
      {"Link", "Other", "Other"},
      {"Link", "Root", "Owner"},
      {"Link", "Owner", "Owner"},
      {"Link", "nil", ""},
      {"OnChange", "Clicked", "Clicked"},
      {"OnChange", "", ""},
      {"Font.Size", "12", "12"},
      {"Font.Name", "'Courier New'", "'Courier New'"},
  };
  // All cases act on the same Obj in order, so the Font.Size check after the loop sees the value
  // the case list set.
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Prop) + " = " + C.Text);
    SetPropText(Obj, C.Prop, C.Text);
    EXPECT_EQ(GetPropText(Obj, C.Prop), C.Shown);
  }
  EXPECT_EQ(Obj->Font()->Size(), 12);
  // A property holding an object that is not a component reads as its class name in parentheses
  // and takes no text.
  EXPECT_EQ(GetPropText(Obj, "Font"), "(TTestFont)") << "an object of its own has no text";
  // A component of another owner is named by its owner and its name.
  TObjectPtr<TComponent> Module(new TComponent(nullptr));
  Module->SetName("dmSales");
  auto* Query = new TComponent(Module.get());
  Query->SetName("qryOrders");
  Obj->FLink = Query;
  EXPECT_EQ(GetPropText(Obj, "Link"), "dmSales.qryOrders");
}

// Refusals raise EConvertError, naming the text, the property and its type. For the subrange
// Round, tsTriangle has ordinal 2, outside 0..1, so the message gives the numbers instead.
TEST_F(PropTextTest, TextThatIsNotAValueOfThePropertyRaisesNamingBoth) {
  const struct {
    const char* Prop;
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"Count", "abc", "'abc' is not a value of Count (Integer)"},
      {"Count", "1 2", "'1 2' is not a value of Count (Integer)"},
      {"Color", "tcReddish", "'tcReddish' is not a value of Color (TTestColor)"},
      {"Shape", "tsHexagon", "'tsHexagon' is not a value of Shape (TTestShape)"},
      {"Shape", "", "'' is not a value of Shape (TTestShape)"},
      {"Round", "tsTriangle", "Round: 2 is not between 0 and 1"},
      {"Shapes", "[tsCircle, bogus]", "'[tsCircle, bogus]' is not a value of Shapes (TTestShapes)"},
      {"Shapes", "[tsCircle", "'[tsCircle' is not a value of Shapes (TTestShapes)"},
      {"Ratio", "1.5s", "'1.5s' is not a value of Ratio (Double)"},
      {"Caption", "plain", "'plain' is not a value of Caption (String)"},
      {"Caption", "'open", "''open' is not a value of Caption (String)"},
      {"Letter", "'ab'", "''ab'' is not a value of Letter (Char)"},
      {"Link", "Nobody", "Component 'Nobody' not found for Link"},
      {"Value", "Maybe", "'Maybe' is not a value of Value (Variant)"},
  };
  for (const auto& C : Cases) {
    try {
      SetPropText(Obj, C.Prop, C.Text);
      ADD_FAILURE() << C.Prop << " took " << C.Text;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  // Count was never set successfully in this test, so 0 shows that the refused "abc" and "1 2"
  // changed nothing.
  EXPECT_EQ(Obj->Count(), 0) << "a refused text leaves the property as it was";
  // Other failures raise other classes. An unknown handler gives EMethodNotFound. Text for an
  // object property, an unknown name, or a path through a component property gives EPropertyError.
  EXPECT_THROW(SetPropText(Obj, "OnChange", "NoSuchHandler"), EMethodNotFound);
  EXPECT_THROW(SetPropText(Obj, "Font", "x"), EPropertyError);
  EXPECT_THROW(SetPropText(Obj, "Nope", "1"), EPropertyError);
  EXPECT_THROW(SetPropText(Obj, "Link.Name", "'x'"), EPropertyError) << "a path does not lead into another component";
}

// A pending reference is a name kept until it can be resolved. It is shown as that name. Writing
// the same name in another case keeps it pending, since names match ignoring case. Writing a
// component that resolves (Other) clears it and sets FLink. SetPropValue with "" clears both.
TEST_F(PropTextTest, AReferenceStillPendingShowsItsNameAndKeepsItUntilSet) {
  AddPendingReference(Obj, "Link", "dmSales.qryOrders");
  EXPECT_EQ(GetPropText(Obj, "Link"), "dmSales.qryOrders");
  SetPropText(Obj, "Link", "DMSALES.qryOrders");
  EXPECT_EQ(PendingReference(Obj, "Link"), "dmSales.qryOrders") << "writing back what is shown changes nothing";
  SetPropText(Obj, "Link", "Other");
  EXPECT_EQ(PendingReference(Obj, "Link"), "");
  EXPECT_EQ(Obj->FLink, Other);
  AddPendingReference(Obj, "Link", "dmSales.qryOrders");
  SetPropValue(Obj, "Link", "");
  EXPECT_EQ(GetPropText(Obj, "Link"), "");
}

// SetPropValue takes strings and converts constant names and component names. The value read back,
// though, is the plain integer, not the name.
TEST_F(PropTextTest, VariantsTakeTheNamesOfIntegerConstantsAndOfComponents) {
  SetPropValue(Obj, "Color", "tcRed");
  EXPECT_EQ(Obj->FColor, TTestColor(0x0000FF));
  EXPECT_EQ(GetPropValue(Obj, "Color").VarType(), varInteger) << "read as the platform reads it: a number";
  SetPropValue(Obj, "Link", "Other");
  EXPECT_EQ(Obj->FLink, Other);
  SetPropValue(Obj, "Link", "");
  EXPECT_EQ(Obj->FLink, nullptr);
  SetPropValue(Obj, "Ratio", "0.25");
  EXPECT_EQ(Obj->FRatio, 0.25);
  try {
    SetPropValue(Obj, "Color", "tcReddish");
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "'tcReddish' is not a value of Color (TTestColor)");
  }
  try {
    SetPropValue(Obj, "Link", "Font");
    ADD_FAILURE();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Component 'Font' not found for Link");
  }
}

// One SetPropValue input and the text expected when its result is read back with GetPropValue.
struct TRoundTrip {
  const char* Prop;
  Variant In;
  std::string Out;  // GetPropValue with preferred strings, as text
};

// A Char reads back as its code, so "Q" gives 81. A set reads back as a comma list without
// brackets or spaces. Color given as "$0000FF" reads back as 255, not as tcRed, even with
// preferred strings. A single element name is accepted as a set.
TEST_F(PropTextTest, SetAndGetPropValueRoundTripEveryAcceptedKind) {
  const TRoundTrip Cases[] = {
      {"Count", Variant("12"), "12"},
      {"Count", Variant(-7), "-7"},
      {"Shape", Variant("tsTriangle"), "tsTriangle"},
      {"Shape", Variant("TSSQUARE"), "tsSquare"},
      {"Shape", Variant(0), "tsCircle"},
      {"Visible", Variant("False"), "False"},
      {"Visible", Variant(true), "True"},
      {"Ratio", Variant("2.5"), "2.5"},
      {"Ratio", Variant(0.1), "0.1"},
      {"Caption", Variant("Caf\xc3\xa9 'x'"), "Caf\xc3\xa9 'x'"},
      {"Letter", Variant("Q"), "81"},
      {"Letter", Variant(66), "66"},
      {"Shapes", Variant("[tsCircle, tsTriangle]"), "tsCircle,tsTriangle"},
      {"Shapes", Variant("tsSquare"), "tsSquare"},
      {"Shapes", Variant(""), ""},
      {"Big", Variant("9000000000"), "9000000000"},
      {"Color", Variant("$0000FF"), "255"},
      {"Hidden", Variant(3), "3"},
      {"Round", Variant("tsSquare"), "tsSquare"},
  };
  for (const auto& C : Cases) {
    SetPropValue(Obj, C.Prop, C.In);
    EXPECT_EQ(VarToStr(GetPropValue(Obj, C.Prop, true)), C.Out) << C.Prop << " = " << VarToStr(C.In);
  }
  // Without preferred strings enumerations and sets come as numbers.
  SetPropValue(Obj, "Shape", "tsTriangle");
  // tsTriangle has ordinal 2. A Boolean still comes back as varBoolean, and a method property
  // reads as its type name.
  EXPECT_EQ(GetPropValue(Obj, "Shape", false).AsInteger(), 2);
  EXPECT_EQ(GetPropValue(Obj, "Visible", false).VarType(), varBoolean);
  EXPECT_EQ(VarToStr(GetPropValue(Obj, "OnChange")), "TNotifyEvent");
}

// This local Other has no owner and hides the fixture's Other. Its address, as a 64-bit integer,
// sets the link, and reading gives the same number back; 0 sets nil.
TEST_F(PropTextTest, ObjectsRoundTripByAddressAndOnlyLiveObjectsAreTaken) {
  TObjectPtr<TComponent> Other(new TComponent(nullptr));
  Variant Address = static_cast<long long>(reinterpret_cast<intptr_t>(Other.get()));
  SetPropValue(Obj, "Link", Address);
  EXPECT_EQ(Obj->FLink, Other.get());
  EXPECT_EQ(GetPropValue(Obj, "Link").AsInt64(), Address.AsInt64());
  SetPropValue(Obj, "Link", 0);
  EXPECT_EQ(Obj->FLink, nullptr);

  // A font is not a component; an address where nothing lives is refused.
  TTestFont F;
  // The address of a TTestFont, which is not a component, and an address where no object lives
  // both raise EPropertyConvertError. FLink stays nil after both.
  EXPECT_THROW(SetPropValue(Obj, "Link", static_cast<long long>(reinterpret_cast<intptr_t>(&F))),
               EPropertyConvertError);
  EXPECT_THROW(SetPropValue(Obj, "Link", 12345678), EPropertyConvertError);
  EXPECT_EQ(Obj->FLink, nullptr);
}

// SetPropValue reports in different words from SetPropText: generic integer and float messages,
// and "Invalid property element" naming just the bad element. That element is empty for "" and
// only "bogus" inside a set.
TEST_F(PropTextTest, TextThatDoesNotConvertRaisesNamingTheText) {
  struct {
    const char* Prop;
    const char* Text;
    const char* Message;
  } Cases[] = {
      {"Count", "12x", "'12x' is not a valid integer value"},
      {"Ratio", "abc", "'abc' is not a valid floating point value"},
      {"Shape", "tsHexagon", "Invalid property element: tsHexagon"},
      {"Shape", "", "Invalid property element: "},
      {"Shapes", "[tsCircle, bogus]", "Invalid property element: bogus"},
      {"Round", "tsTriangle", "Round: 2 is not between 0 and 1"},
      {"Letter", "AB", "'AB' is not a single character for Letter"},
  };
  for (const auto& C : Cases) {
    try {
      SetPropValue(Obj, C.Prop, C.Text);
      ADD_FAILURE() << C.Prop << " took " << C.Text;
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
  // Ordinal 7 is outside TTestShape. After all these refusals, Shape still holds what it held
  // before this test's calls.
  EXPECT_THROW(SetPropValue(Obj, "Shape", 7), EConvertError);
  EXPECT_EQ(Obj->Shape(), tsSquare) << "a refused value leaves the property as it was";
}

}  // namespace
