/*
 * Gives the streaming test classes their stored form. TStreamSize and TStreamBlob write their
 * contents through a defined list property and a defined binary property. TStreamItem and
 * TStreamRoot register their published properties and defaults, and their two GetChildren
 * overrides decide how items nest. A writer starts at TStreamRoot::GetChildren, which yields items
 * that have no parent or are parented by the root. Each TStreamItem then yields the root's items
 * whose parent it is, which is how Label1 comes out nested in Band1. Each Assign copies from its
 * own class and otherwise defers to the inherited Assign.
 */
#include "StreamClasses.h"

OMB_IMPLEMENT_CLASS(TStreamSize) {}
OMB_IMPLEMENT_CLASS(TStreamBlob) {}

void TStreamSize::DefineProperties(TFiler& Filer) {
  // Values is written only when it is non-empty, as the last argument says. The reader clears
  // Values first, so reading into an existing object replaces the list instead of appending to it.
  Filer.DefineProperty(
      "Values",
      [this](TReader& R) {
        Values.clear();
        R.ReadListBegin();
        while (!R.EndOfList()) Values.push_back(static_cast<double>(R.ReadFloat()));
        R.ReadListEnd();
      },
      [this](TWriter& W) {
        W.WriteListBegin();
        for (double V : Values) W.WriteFloat(V);
        W.WriteListEnd();
      },
      !Values.empty());
}

void TStreamSize::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStreamSize*>(Source)) {
    Values = S->Values;
    return;
  }
  inherited::Assign(Source);
}

void TStreamBlob::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& S) {
        // The buffer is sized to the whole stream handed over for the property and then filled by
        // a single ReadBuffer.
        Bytes.assign(static_cast<size_t>(S.Size()), '\0');
        S.ReadBuffer(Bytes.data(), S.Size());
      },
      [this](TStream& S) { S.WriteString(Bytes); }, !Bytes.empty());
}

void TStreamBlob::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TStreamBlob*>(Source)) {
    Bytes = S->Bytes;
    return;
  }
  inherited::Assign(Source);
}

OMB_IMPLEMENT_CLASS(TStreamEntry) {
  C.Prop("Name", &TStreamEntry::FName);
  // Default values are left out of the written text: the entry 'dos' has no Value line in TreeText
  // because its Value is 0.
  C.Prop("Value", &TStreamEntry::FValue).Default(0);
}

OMB_IMPLEMENT_CLASS(TStreamItem) {
  C.Prop("Count", &TStreamItem::FCount);
  C.Prop("Shape", &TStreamItem::FShape).Default(tsSquare);
  C.Prop("Shapes", &TStreamItem::FShapes);
  C.Prop("Visible", &TStreamItem::FVisible).Default(true);
  C.Prop("Ratio", &TStreamItem::FRatio);
  C.Prop("Caption", &TStreamItem::FCaption);
  C.Prop("Letter", &TStreamItem::FLetter).Default('A');
  // Subobject properties go through setters that Assign into the object the item already owns, so
  // a read fills FFont and the others in place instead of replacing them.
  C.Prop("Font", &TStreamItem::Font, &TStreamItem::SetFont);
  C.Prop("Link", &TStreamItem::Link, &TStreamItem::SetLink);
  C.Prop("Lines", &TStreamItem::Lines, &TStreamItem::SetLines);
  C.Prop("Size", &TStreamItem::Size, &TStreamItem::SetSize);
  C.Prop("Picture", &TStreamItem::Picture, &TStreamItem::SetPicture);
  C.Prop("Entries", &TStreamItem::Entries, &TStreamItem::SetEntries);
  C.Prop("Big", &TStreamItem::FBig);
}

// Every subobject is created here and owned by the item; the destructor frees each one. The
// collection is given this item as its owner.
TStreamItem::TStreamItem(TComponent* AOwner)
    : TComponent(AOwner),
      FFont(new TTestFont),
      FLines(new TStringList),
      FSize(new TStreamSize),
      FPicture(new TStreamBlob),
      FEntries(new TCollection(TStreamEntry::StaticClass(), this)) {}

TStreamItem::~TStreamItem() {
  FFont->Free();
  FLines->Free();
  FSize->Free();
  FPicture->Free();
  FEntries->Free();
}

void TStreamItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Walks the root's components, not this item's own, so the children come out in the root's
  // creation order.
  for (int I = 0; I < Root->ComponentCount(); ++I)
    if (auto* C = dynamic_cast<TStreamItem*>(Root->Components(I)); C && C->FParent == this) Proc(C);
}

void TStreamItem::Loaded() {
  // This is captured before inherited::Loaded, which clears csLoading. That lets the test see
  // whether Loaded ran while the component was still loading.
  LoadingSeenInLoaded = ComponentState().Contains(csLoading);
  inherited::Loaded();
  LoadedCalled = true;
}

void TStreamItem::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    // A parent that is being removed is forgotten, so GetParentComponent and GetChildren stop
    // pointing at it.
    if (AComponent == FParent) FParent = nullptr;
  }
}

OMB_IMPLEMENT_CLASS(TStreamRoot) {
  C.Prop("Title", &TStreamRoot::FTitle);
  C.Prop("Master", &TStreamRoot::Master, &TStreamRoot::SetMaster);
}

// The Root argument is ignored; only the root's own components are walked.
void TStreamRoot::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (int I = 0; I < ComponentCount(); ++I) {
    TComponent* C = Components(I);
    if (!C->HasParent() || C->GetParentComponent() == nullptr || C->GetParentComponent() == this) Proc(C);
  }
}

void RegisterStreamClasses() { RegisterClasses({TStreamItem::StaticClass(), TStreamRoot::StaticClass()}); }
