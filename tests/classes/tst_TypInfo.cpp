// Published properties: listing, kinds, defaults, and typed access by name.
#include "TestClasses.h"

#include "classes/TypInfo.h"

#include <gtest/gtest.h>

namespace {

class TypInfoTest : public ::testing::Test {
protected:
  // The global settings are saved before the separator is forced to '.', so float text does not
  // depend on locale and TearDown can restore what other tests expect.
  void SetUp() override {
    Saved = FormatSettings();
    FormatSettings().DecimalSeparator = '.';
    Obj.reset(new TTestDerived(nullptr));
  }
  void TearDown() override { FormatSettings() = Saved; }
  TFormatSettings Saved;
  // A fresh object for each test, so tests that change its Font or OnChange do not affect one
  // another.
  TObjectPtr<TTestDerived> Obj;
};

// The expected table fixes order, kind and type name together; a property re-declared or newly
// published by the derived class stays at the place given here.
TEST_F(TypInfoTest, PropertiesAreListedInDeclarationOrderAncestorsFirstWithTheirKinds) {
  TPropList L;
  GetPropInfos(Obj->ClassInfo(), L);
  struct {
    const char* Name;
    TTypeKind Kind;
    const char* Type;
  } Expected[] = {
      {"Name", tkLString, "String"},
      {"Tag", tkInteger, "Integer"},
      {"Count", tkInteger, "Integer"},
      {"Shape", tkEnumeration, "TTestShape"},
      {"Visible", tkEnumeration, "Boolean"},
      {"Ratio", tkFloat, "Double"},
      {"Caption", tkLString, "String"},
      {"Letter", tkChar, "Char"},
      {"Shapes", tkSet, "TTestShapes"},
      {"Font", tkClass, "TTestFont"},
      {"Link", tkClass, "TComponent"},
      {"OnChange", tkMethod, "TNotifyEvent"},
      {"Big", tkInt64, "Int64"},
      {"Value", tkVariant, "Variant"},
      {"Color", tkInteger, "TTestColor"},
      // published here, though declared by the ancestor
      {"Hidden", tkInteger, "Integer"},
      {"Round", tkEnumeration, "TTestRound"},
  };
  ASSERT_EQ(L.size(), std::size(Expected));
  // The count kept in the type data must agree with the list that GetPropInfos fills.
  EXPECT_EQ(GetTypeData(Obj->ClassInfo())->PropCount, static_cast<int>(std::size(Expected)));
  for (size_t I = 0; I < L.size(); ++I) {
    EXPECT_EQ(L[I]->Name, Expected[I].Name);
    EXPECT_EQ(L[I]->PropType()->Kind, Expected[I].Kind) << L[I]->Name;
    EXPECT_EQ(L[I]->PropType()->Name, Expected[I].Type) << L[I]->Name;
    // NameIndex is the property's position in the full list, ancestors included.
    EXPECT_EQ(L[I]->NameIndex, static_cast<int>(I));
  }
  // The ancestor does not publish what it only declared.
  EXPECT_FALSE(IsPublishedProp(TTestBase::StaticClass(), "Hidden"));
  // Lookup by name ignores case, so "hidden" finds Hidden.
  EXPECT_TRUE(IsPublishedProp(Obj.get(), "hidden"));
}

TEST_F(TypInfoTest, DefaultsAndStoredRules) {
  // NoDefault marks a property without a declared default; a Boolean default of 1 means True, and
  // a set's default is its bit mask, here 1 << 0 for tsCircle.
  EXPECT_EQ(GetPropInfo(Obj.get(), "Count")->Default, NoDefault);
  EXPECT_EQ(GetPropInfo(Obj.get(), "Tag")->Default, 0);
  EXPECT_EQ(GetPropInfo(Obj.get(), "Visible")->Default, 1);
  EXPECT_EQ(GetPropInfo(Obj.get(), "Shapes")->Default, 1 << tsCircle);
  // re-declared with another default, at the ancestor's place
  EXPECT_EQ(GetPropInfo(Obj.get(), "Shape")->Default, tsCircle);
  // The ancestor's own info keeps tsSquare, so the derived re-declaration does not change it.
  EXPECT_EQ(GetPropInfo(TTestBase::StaticClass(), "Shape")->Default, tsSquare);
  // Name is never stored here, and Font is stored only after its state changes, as SetSize(12)
  // shows.
  EXPECT_FALSE(IsStoredProp(Obj.get(), "Name"));
  EXPECT_FALSE(IsStoredProp(Obj.get(), "Font"));
  Obj->Font()->SetSize(12);
  EXPECT_TRUE(IsStoredProp(Obj.get(), "Font"));
}

TEST_F(TypInfoTest, AcceptedKindMaskMeansWhatItMeansOnThePlatform) {
  // Bits puts each kind's ordinal at that bit, so the mask's value rests on every ordinal; the two
  // below are pinned directly.
  TTypeKinds Accepted = {tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkLString};
  EXPECT_EQ(Accepted.Bits(), 1278u);
  EXPECT_EQ(static_cast<int>(tkDynArray), 17);
  EXPECT_EQ(static_cast<int>(tkInt64), 16);
}

// Reading or writing an unknown name throws EPropertyError naming the property, while GetPropInfo
// returns null instead.
TEST_F(TypInfoTest, UnknownPropertiesRaisePropertyError) {
  try {
    GetPropValue(Obj.get(), "Nope");
    FAIL();
  } catch (const EPropertyError& E) {
    EXPECT_EQ(E.Message(), "Property Nope does not exist");
  }
  EXPECT_THROW(SetPropValue(Obj.get(), "Nope", 1), EPropertyError);
  EXPECT_EQ(GetPropInfo(Obj.get(), "Nope"), nullptr);
  // A kind filter that excludes the property's kind also gives null, and a typed getter of the
  // wrong kind throws.
  EXPECT_EQ(GetPropInfo(Obj.get(), "Count", TTypeKinds{tkFloat}), nullptr);
  EXPECT_THROW(GetFloatProp(Obj.get(), "Count"), EPropertyError) << "access of the wrong kind";
}

TEST_F(TypInfoTest, EnumerationNamesAndValues) {
  PTypeInfo Shape = TypeInfo<TTestShape>();
  // Past the last value (3 for three shapes) the name is empty; GetEnumValue ignores case and
  // gives -1 for an unknown name.
  EXPECT_EQ(GetEnumName(Shape, 2), "tsTriangle");
  EXPECT_EQ(GetEnumName(Shape, 3), "");
  EXPECT_EQ(GetEnumValue(Shape, "TSTRIANGLE"), 2);
  EXPECT_EQ(GetEnumValue(Shape, "nope"), -1);
  PTypeInfo Bool = TypeInfo<bool>();
  EXPECT_EQ(GetTypeData(Bool)->MinValue, 0);
  EXPECT_EQ(GetTypeData(Bool)->MaxValue, 1);
  // Boolean's values come from its base type, whose ordinal 1 is named True.
  EXPECT_EQ(GetEnumName(GetTypeData(Bool)->BaseType, 1), "True");
  PTypeInfo Round = TypeInfo<TTestRound>();
  EXPECT_EQ(GetTypeData(Round)->MaxValue, 1);
  // TTestRound is a subrange of TTestShape ending at ordinal 1, so its BaseType is TTestShape's
  // own info.
  EXPECT_EQ(GetTypeData(Round)->BaseType, Shape);
  EXPECT_EQ(GetTypeData(TypeInfo<TTestShapes>())->CompType, Shape);
  // For a non-enumerated type the name is the number as text.
  EXPECT_EQ(GetEnumName(TypeInfo<int>(), 42), "42");
}

TEST_F(TypInfoTest, ObjectPropertiesAndTheirClasses) {
  EXPECT_EQ(GetObjectPropClass(Obj.get(), "Font"), TTestFont::StaticClass());
  EXPECT_EQ(GetObjectProp(Obj.get(), "Font"), Obj->Font());
  // With a class filter the object is returned only if it is of that class; TTestFont is not a
  // TComponent here, so null.
  EXPECT_EQ(GetObjectProp(Obj.get(), "Font", TComponent::StaticClass()), nullptr);
  TTestFont Other;
  Other.SetSize(20);
  // Size 20 afterwards shows that the setter copies the other font's state into the existing font.
  SetObjectProp(Obj.get(), "Font", &Other);  // the setter assigns
  EXPECT_EQ(Obj->Font()->Size(), 20);
  // An object of another class is ignored, as on the platform.
  TObjectPtr<TComponent> Wrong(new TComponent(nullptr));
  SetObjectProp(Obj.get(), "Font", Wrong.get());
  EXPECT_EQ(Obj->Font()->Size(), 20);
}

TEST_F(TypInfoTest, MethodPropertiesAndPublishedMethods) {
  TObjectPtr<TTestBase> Handler(new TTestBase(nullptr));
  // MethodAddress finds a published method ignoring case, and MethodName maps a TMethod back to
  // the published name.
  TMethod M = Handler->MethodAddress("clicked");
  ASSERT_TRUE(M.Assigned());
  SetMethodProp(Obj.get(), "OnChange", M);
  ASSERT_TRUE(static_cast<bool>(Obj->FOnChange));
  Obj->FOnChange(Obj.get());
  EXPECT_EQ(Handler->Clicks, 1);
  EXPECT_EQ(Handler->MethodName(GetMethodProp(Obj.get(), "OnChange")), "Clicked");
  // A handler bound in code is the same method.
  Obj->FOnChange = TNotifyEvent(Handler.get(), &TTestBase::Clicked);
  EXPECT_EQ(Handler->MethodName(Obj->FOnChange.Method()), "Clicked");
  // A lambda is assigned but has no published name.
  Obj->FOnChange = [](TObject*) {};
  EXPECT_EQ(Handler->MethodName(Obj->FOnChange.Method()), "");
  // An empty TMethod unassigns the event.
  SetMethodProp(Obj.get(), "OnChange", TMethod());
  EXPECT_FALSE(static_cast<bool>(Obj->FOnChange));
}

TEST_F(TypInfoTest, SortedPropListFiltersByKind) {
  TPropList L;
  // Of the integer and set properties, the five found come back sorted by name rather than in
  // declaration order.
  int N = GetPropList(Obj->ClassInfo(), TTypeKinds{tkInteger, tkSet}, L);
  ASSERT_EQ(N, 5);
  std::vector<std::string> Names;
  for (PPropInfo P : L) Names.push_back(P->Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"Color", "Count", "Hidden", "Shapes", "Tag"}));
}

}  // namespace
