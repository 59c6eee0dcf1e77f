/*
 * Registers the published properties of the test classes and gives TTestFont and TTestBase their
 * behaviour. Assign copies a font's size and name. The TTestBase constructor and destructor keep a
 * live-instance counter. Its Notification records every notice and drops FLink when that component
 * is removed. TTestDerived only republishes, re-defaults or adds to what TTestBase registers.
 */
#include "TestClasses.h"

OMB_IMPLEMENT_CLASS(TTestFont) {
  C.Prop("Name", &TTestFont::Name, &TTestFont::SetName);
  C.Prop("Size", &TTestFont::Size, &TTestFont::SetSize).Default(10);
}

void TTestFont::Assign(TPersistent* Source) {
  if (auto* F = dynamic_cast<TTestFont*>(Source)) {
    FSize = F->FSize;
    FName = F->FName;
    return;
  }
  inherited::Assign(Source);
}

int TTestBase::Alive = 0;

OMB_IMPLEMENT_CLASS(TTestBase) {
  C.Prop("Count", &TTestBase::Count, &TTestBase::SetCount);
  C.Prop("Shape", &TTestBase::Shape, &TTestBase::SetShape).Default(tsSquare);
  C.Prop("Visible", &TTestBase::FVisible).Default(true);
  C.Prop("Ratio", &TTestBase::FRatio);
  C.Prop("Caption", &TTestBase::FCaption);
  C.Prop("Letter", &TTestBase::FLetter);
  C.Prop("Shapes", &TTestBase::FShapes).Default(TTestShapes{tsCircle});
  // Font is stored only when its size differs from 10, the size a TTestFont starts with.
  C.Prop("Font", &TTestBase::Font, &TTestBase::SetFont).Stored(&TTestBase::IsFontStored);
  C.Prop("Link", &TTestBase::FLink);
  C.Prop("OnChange", &TTestBase::FOnChange);
  C.Prop("Big", &TTestBase::FBig);
  C.Prop("Value", &TTestBase::FValue);
  C.Prop("Color", &TTestBase::FColor);
  // Hidden is declared here with Declare, and TTestDerived calls Publish on it.
  C.Declare("Hidden", &TTestBase::FHidden).Default(0);
  C.Method("Clicked", &TTestBase::Clicked);
}

// Alive rises with each construction and falls in the destructor, so tests can see exactly how
// many instances an owner freed.
TTestBase::TTestBase(TComponent* AOwner) : TComponent(AOwner), FFont(new TTestFont) { ++Alive; }

TTestBase::~TTestBase() {
  --Alive;
  delete FFont;
}

void TTestBase::Clicked(TObject*) { ++Clicks; }

void TTestBase::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The notice is recorded before the check below, so the removal of any component shows up in
  // Notices, not only the removal of FLink.
  Notices.emplace_back(AComponent->Name(), Operation);
  if (Operation == opRemove && AComponent == FLink) FLink = nullptr;
}

OMB_IMPLEMENT_CLASS(TTestLinks) {
  C.Prop("First", &TTestLinks::First, &TTestLinks::SetFirst);
  C.Prop("Second", &TTestLinks::Second, &TTestLinks::SetSecond);
}

OMB_IMPLEMENT_CLASS(TTestDerived) {
  C.Publish("Hidden");
  // The derived class republishes Shape with a different default than the tsSquare its base
  // registers.
  C.Publish("Shape").Default(tsCircle);
  C.Prop("Round", &TTestDerived::FRound).Type(&TTypeInfoOf<TTestRound>::Get);
}
