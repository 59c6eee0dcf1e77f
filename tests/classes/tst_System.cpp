// Objects, class references, sets and method pointers.
#include "TestClasses.h"

#include <gtest/gtest.h>

namespace {

// Class names compare exactly through ClassName but without case through ClassNameIs, and
// InheritsFrom walks up through every ancestor, never down.
TEST(System, ClassReferencesKnowTheirNamesAndAncestry) {
  TObjectPtr<TTestDerived> D(new TTestDerived(nullptr));
  EXPECT_EQ(D->ClassName(), "TTestDerived");
  EXPECT_EQ(D->ClassParent(), TTestBase::StaticClass());
  EXPECT_TRUE(D->InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(D->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TTestBase::StaticClass()->InheritsFrom(TTestDerived::StaticClass()));
  EXPECT_TRUE(D->ClassNameIs("ttestderived"));
  EXPECT_EQ(D->ClassInfo()->Kind, tkClass);
  // The class's type data links back to the class reference and to the parent's type info, so each
  // can be reached from the other.
  EXPECT_EQ(GetTypeData(D->ClassInfo())->ClassType, TTestDerived::StaticClass());
  EXPECT_EQ(GetTypeData(D->ClassInfo())->ParentInfo, TTestBase::StaticClass()->ClassInfo());
}

// FromAddress maps an integer address back to an object only while that object is live; after
// FreeAndNil, which also nulls the pointer, the same address gives null, as does zero.
TEST(System, FreedObjectsAreNoLongerLive) {
  auto* O = new TTestFont;
  intptr_t A = reinterpret_cast<intptr_t>(O);
  EXPECT_EQ(TObject::FromAddress(A), O);
  FreeAndNil(O);
  EXPECT_EQ(O, nullptr);
  EXPECT_EQ(TObject::FromAddress(A), nullptr);
  EXPECT_EQ(TObject::FromAddress(0), nullptr);
}

TEST(System, SetsHaveThePlatformsBitLayout) {
  // With bit n for ordinal n, tsCircle (0) and tsTriangle (2) give 0b101; removing tsCircle leaves
  // 0b100, and intersecting with tsSquare leaves nothing.
  TTestShapes S = {tsCircle, tsTriangle};
  EXPECT_EQ(S.Bits(), 0b101u);
  EXPECT_TRUE(S.Contains(tsTriangle));
  EXPECT_FALSE(S.Contains(tsSquare));
  EXPECT_EQ((S - TTestShapes{tsCircle}).Bits(), 0b100u);
  EXPECT_TRUE(TTestShapes{tsCircle} <= S);
  EXPECT_TRUE((S * TTestShapes{tsSquare}).Empty());
}

TEST(System, EventsAreAssignableTestableAndComparable) {
  TObjectPtr<TTestBase> H(new TTestBase(nullptr));
  TNotifyEvent E;
  EXPECT_FALSE(E);
  E(nullptr);  // calling an unassigned event does nothing
  E = TNotifyEvent(H.get(), &TTestBase::Clicked);
  EXPECT_TRUE(E);
  E(H.get());
  EXPECT_EQ(H->Clicks, 1);
  // Equality compares both the bound object and the method, so the same method on another object
  // is unequal.
  EXPECT_TRUE(E == TNotifyEvent(H.get(), &TTestBase::Clicked));
  TObjectPtr<TTestBase> Other(new TTestBase(nullptr));
  EXPECT_FALSE(E == TNotifyEvent(Other.get(), &TTestBase::Clicked)) << "same code, other object";
  // Assigning nullptr unassigns the event again.
  E = nullptr;
  EXPECT_FALSE(E);
}

}  // namespace
