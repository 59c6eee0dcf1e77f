// Ownership, names, notifications and the class registry.
#include "TestClasses.h"

#include <gtest/gtest.h>

namespace {

TEST(Ownership, OwnerFreesWhatItOwnsAndFreedComponentsLeaveTheirOwner) {
  int Before = TTestBase::Alive;
  auto* Root = new TComponent(nullptr);
  auto* A = new TTestBase(Root);
  auto* B = new TTestBase(Root);
  new TTestBase(A);  // owned two levels down
  EXPECT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(A->Owner(), Root);
  EXPECT_EQ(B->ComponentIndex(), 1);

  A->Free();
  EXPECT_EQ(Root->ComponentCount(), 1);
  EXPECT_EQ(Root->Components(0), B);
  // Freeing A also frees the TTestBase that A owns. Three were created and two are gone, so one
  // (B) remains above Before.
  EXPECT_EQ(TTestBase::Alive, Before + 1);

  Root->Free();
  // Freeing Root frees B, bringing the count back to Before.
  EXPECT_EQ(TTestBase::Alive, Before);
}

TEST(Ownership, RemovalAndInsertionNoticesReachTheOwnersComponents) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  auto* Watcher = new TTestBase(Root.get());
  Watcher->SetName("Watcher");
  auto* Other = new TTestBase(Root.get());
  Other->SetName("Other");
  Watcher->FLink = Other;
  // Cleared so that only the notices caused below are checked.
  Watcher->Notices.clear();

  // Other shares Watcher's owner, so the owner's removal notice reaches Watcher and its
  // Notification clears FLink.
  Other->Free();
  ASSERT_FALSE(Watcher->Notices.empty());
  EXPECT_EQ(Watcher->Notices.back(), std::make_pair(std::string("Other"), opRemove));
  EXPECT_EQ(Watcher->FLink, nullptr) << "a removal notice lets a component drop its reference";

  auto* Late = new TTestBase(nullptr);
  Late->SetName("Late");
  // Inserting into Root tells Root's existing components with opInsert.
  Root->InsertComponent(Late);
  EXPECT_EQ(Watcher->Notices.back(), std::make_pair(std::string("Late"), opInsert));
}

TEST(Ownership, FreeNotificationWorksAcrossOwnersAndIsWithdrawnWhenEitherSideGoes) {
  TObjectPtr<TComponent> RootA(new TComponent(nullptr));
  TObjectPtr<TComponent> RootB(new TComponent(nullptr));
  auto* Listener = new TTestBase(RootA.get());
  auto* Target = new TTestBase(RootB.get());
  Target->SetName("Target");
  Listener->FLink = Target;
  // Target and Listener have different owners, so only this registration makes Target's freeing
  // reach Listener.
  Target->FreeNotification(Listener);
  Listener->Notices.clear();

  Target->Free();
  EXPECT_EQ(Listener->FLink, nullptr);
  // Exactly one notice arrives: the removal of Target.
  ASSERT_EQ(Listener->Notices.size(), 1u);

  // The other way round: a listener freed first is never called again.
  auto* Target2 = new TTestBase(RootB.get());
  auto* Listener2 = new TTestBase(RootA.get());
  Target2->FreeNotification(Listener2);
  Listener2->Free();
  Target2->Free();  // would touch freed memory if the notice were still registered
  SUCCEED();
}

TEST(Ownership, ComponentsThatWatchEachOtherAreFreedWithTheirOwner) {
  // Siblings linked by free notices: freeing the owner must not notify a
  // sibling that is already gone.
  int Before = TTestBase::Alive;
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  std::vector<TTestBase*> All;
  for (int I = 0; I < 5; ++I) All.push_back(new TTestBase(Root.get()));
  // The components form a ring: All[(I+1) % 5] is told when All[I] is freed. With I = 4, All[0]
  // watches All[4], so every component is both watcher and watched when Root goes.
  for (int I = 0; I < 5; ++I) All[I]->FreeNotification(All[(I + 1) % 5]);
  Root.reset();
  // All five are freed.
  EXPECT_EQ(TTestBase::Alive, Before);
}

TEST(References, ClearThemselvesWhenTheTargetGoesAndNeverDangle) {
  TObjectPtr<TComponent> Report(new TComponent(nullptr));
  TObjectPtr<TComponent> Module(new TComponent(nullptr));
  auto* Links = new TTestLinks(Report.get());
  auto* Query = new TComponent(Module.get());
  auto* Sibling = new TComponent(Report.get());

  // Two references to one target of another owner: letting go of one
  // keeps the other told of the target's end.
  Links->SetFirst(Query);
  Links->SetSecond(Query);
  // First moves to Sibling while Second still holds Query, so Query's end must still reach the
  // holder.
  Links->SetFirst(Sibling);
  Query->Free();
  // Freeing Query clears Second; First, now on Sibling, is untouched.
  EXPECT_EQ(Links->Second(), nullptr);
  EXPECT_EQ(Links->First(), Sibling);

  // A component leaving the holder's owner is let go of too, as the
  // owner's removal notice says.
  Report->RemoveComponent(Sibling);
  // Removing Sibling from Report sends the removal notice that clears First.
  EXPECT_EQ(Links->First(), nullptr);
  // Sibling no longer has an owner, so it is freed by hand.
  Sibling->Free();

  // A holder freed before its target is never told of it afterwards.
  auto* Target = new TComponent(Module.get());
  Links->SetFirst(Target);
  Links->SetSecond(Target);
  // Links goes first while both of its references point at Target, and Target's freeing afterwards
  // must not reach it.
  Links->Free();
  Target->Free();
  SUCCEED();
}

TEST(Names, DuplicatesIgnoringCaseRaiseAndKeepTheOldName) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  auto* A = new TComponent(Root.get());
  auto* B = new TComponent(Root.get());
  A->SetName("Label1");
  B->SetName("Label2");
  try {
    // Names compare without regard to case, so LABEL1 clashes with A's Label1 and B keeps Label2.
    B->SetName("LABEL1");
    FAIL() << "a duplicate name was accepted";
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), "A component named LABEL1 already exists");
  }
  EXPECT_EQ(B->Name(), "Label2");
  A->SetName("label1");  // the same name in another case is not a clash with itself
  EXPECT_EQ(A->Name(), "label1");
  // An empty name is accepted.
  B->SetName("");
  EXPECT_EQ(B->Name(), "");
}

TEST(Names, InvalidIdentifiersRaise) {
  TObjectPtr<TComponent> C(new TComponent(nullptr));
  C->SetName("Good_1");
  // Each case breaks the identifier rule in one way: a leading digit, a space, a hyphen, bytes
  // outside ASCII, a leading space or a trailing dot.
  for (const char* Bad : {"1abc", "a b", "a-b", "caf\xc3\xa9", " x", "x."}) {
    try {
      C->SetName(Bad);
      ADD_FAILURE() << Bad << " was accepted";
    } catch (const EComponentError& E) {
      EXPECT_EQ(E.Message(), std::string("'") + Bad + "' is not a valid component name");
    }
    // A refused name leaves the previous one in place.
    EXPECT_EQ(C->Name(), "Good_1");
  }
}

TEST(Names, InsertingANamedComponentThatClashesIsRefused) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  (new TComponent(Root.get()))->SetName("Band1");
  TObjectPtr<TComponent> Stray(new TComponent(nullptr));
  Stray->SetName("BAND1");
  // Stray's name clashes with Band1 when case is ignored, so the insertion is refused before Stray
  // joins Root.
  EXPECT_THROW(Root->InsertComponent(Stray.get()), EComponentError);
  EXPECT_EQ(Stray->Owner(), nullptr);
  EXPECT_EQ(Root->ComponentCount(), 1);
}

TEST(Names, FindComponentIgnoresCase) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  auto* A = new TComponent(Root.get());
  A->SetName("QRLabel1");
  EXPECT_EQ(Root->FindComponent("qrlabel1"), A);
  EXPECT_EQ(Root->FindComponent("QRLABEL1"), A);
  // Only whole names match: a prefix finds nothing, and neither does an empty name.
  EXPECT_EQ(Root->FindComponent("QRLabel"), nullptr);
  EXPECT_EQ(Root->FindComponent(""), nullptr);
}

TEST(Components, IndexMovesAndBoundsAreChecked) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  auto* A = new TComponent(Root.get());
  auto* B = new TComponent(Root.get());
  auto* C = new TComponent(Root.get());
  // Moving C from index 2 to 0 shifts A and B up by one, which gives the order C, A, B.
  C->SetComponentIndex(0);
  EXPECT_EQ(Root->Components(0), C);
  EXPECT_EQ(Root->Components(1), A);
  EXPECT_EQ(Root->Components(2), B);
  // Index 3 is one past the end and -1 is before the start; both raise.
  EXPECT_THROW(Root->Components(3), EListError);
  EXPECT_THROW(Root->Components(-1), EListError);
}

TEST(Components, StateFlagsAndLoaded) {
  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  auto* A = new TComponent(Root.get());
  // Designing is set on the owner and reaches the component it already owns.
  Root->SetDesigning(true);
  EXPECT_TRUE(A->ComponentState().Contains(csDesigning));
  auto* B = new TComponent(Root.get());
  EXPECT_TRUE(B->ComponentState().Contains(csDesigning)) << "a component joining a designing owner designs too";
  A->SetComponentState(csLoading, true);
  // Loaded clears the csLoading set on the line before.
  A->Loaded();
  EXPECT_FALSE(A->ComponentState().Contains(csLoading));
}

TEST(Persistent, AssignErrorsNameBothClassesAndNamePathFollowsOwners) {
  TTestFont F;
  TObjectPtr<TComponent> C(new TComponent(nullptr));
  try {
    // The message names the source class first and then the target class.
    F.Assign(C.get());
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TComponent to a TTestFont");
  }
  // A null source raises too.
  EXPECT_THROW(F.Assign(nullptr), EConvertError);
  C->SetName("Report");
  EXPECT_EQ(C->GetNamePath(), "Report");
  // A persistent that is not a component falls back to its class name for its name path.
  EXPECT_EQ(F.GetNamePath(), "TTestFont");
}

TEST(ClassRegistry, RegisterFindAndCreateByName) {
  RegisterClass(TTestDerived::StaticClass());
  // Ancestors up to TPersistent are registered with it.
  EXPECT_EQ(GetClass("TTestBase"), TTestBase::StaticClass());
  // Class lookup ignores case.
  EXPECT_EQ(GetClass("ttestderived"), TTestDerived::StaticClass());
  EXPECT_EQ(FindClass("TComponent"), TComponent::StaticClass());

  TObjectPtr<TComponent> Root(new TComponent(nullptr));
  // Create passes Root as the owner, so the new object is freed along with Root.
  TObject* O = FindClass("TTestDerived")->Create(Root.get());
  ASSERT_NE(dynamic_cast<TTestDerived*>(O), nullptr);
  EXPECT_EQ(static_cast<TComponent*>(O)->Owner(), Root.get());

  try {
    // FindClass raises for an unknown name, while GetClass below returns null for it.
    FindClass("TNoSuchThing");
    FAIL();
  } catch (const EClassNotFound& E) {
    EXPECT_EQ(E.Message(), "Class TNoSuchThing not found");
  }
  EXPECT_EQ(GetClass("TNoSuchThing"), nullptr);

  // Unregistering the derived class leaves its ancestor registered.
  UnRegisterClass(TTestDerived::StaticClass());
  EXPECT_EQ(GetClass("TTestDerived"), nullptr);
  EXPECT_NE(GetClass("TTestBase"), nullptr);
  // The alias finds the class under another name, even though it is no longer registered under its
  // own.
  RegisterClassAlias(TTestDerived::StaticClass(), "TOldName");
  EXPECT_EQ(FindClass("TOldName"), TTestDerived::StaticClass());
}

TEST(ClassRegistry, AbstractClassesCannotBeCreated) {
  EXPECT_FALSE(TStrings::StaticClass()->CanCreate());
  // Creating an abstract class raises EInvalidOperation instead of building an object.
  EXPECT_THROW(TStrings::StaticClass()->Create(), EInvalidOperation);
  EXPECT_TRUE(TStringList::StaticClass()->CanCreate());
  // The list is created without an owner, so TObjectPtr frees it.
  TObjectPtr<TObject> L(TStringList::StaticClass()->Create());
  EXPECT_EQ(L->ClassName(), "TStringList");
}

}  // namespace
