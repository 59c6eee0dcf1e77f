/*
 * Implements the persistence base, owned components with names and free notices, component
 * references that clear themselves, collections of numbered items, and a process-wide registry of
 * classes, palette pages, integer constants, global finders and references pending by name. A
 * component joins its owner's list on construction. On destruction it notifies its free-notice
 * peers, frees what it owns last first, leaves its owner and drops its pending references. A
 * reference registers with its holder, asks its target for free notices, and is nulled by the
 * holder's Notification. Finder and fixup passes copy the registry's lists and work outside its
 * lock.
 */
#include "classes/Classes.h"

#include "classes/Consts.h"
#include "classes/Filers.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

// ---------------------------------------------------------------------------
// TFiler, TPersistent
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TFiler) {}
OMB_IMPLEMENT_CLASS(TPersistent) {}

// Copying is handed to Source's AssignTo, so either side may know how; a nil Source, or a base
// AssignTo, ends in AssignError.
void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

// The base knows no copy and reports the pair, with this object as the source.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  throw EConvertError(Format(SAssignError, {Source ? Source->ClassName() : std::string("nil"), ClassName()}));
}

// Builds the path from the owner outward: an owner path "A" and class "TB" give "A.TB"; an empty
// owner path leaves the class name alone.
std::string TPersistent::GetNamePath() const {
  std::string R = ClassName();
  if (TPersistent* O = GetOwner()) {
    std::string P = O->GetNamePath();
    if (!P.empty()) R = P + "." + R;
  }
  return R;
}

void TPersistent::DefineProperties(TFiler&) {}

// ---------------------------------------------------------------------------
// TComponent
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TComponent) {
  // Name is published but marked not stored through the property system; Tag is written only when
  // it differs from 0.
  C.Prop("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
  C.Prop("Tag", &TComponent::FTag).Default(0);
}

// Joining goes through InsertComponent, so its checks and the owner's opInsert notice run from the
// constructor; calls on the new component here reach TComponent's own virtuals, as its descendant
// parts are not built yet.
TComponent::TComponent(TComponent* AOwner) {
  FComponentStyle = {csInheritable};
  if (AOwner) AOwner->InsertComponent(this);
}

// Marks the whole tree as destroying before any destructor runs; Teardown repeats the call, which
// the flag check makes a no-op.
void TComponent::BeforeDestruction() { Destroying(); }

// Runs after the destructors of descendants, as the platform's does: what
// a descendant's destructor still uses of its owned components is intact.
TComponent::~TComponent() { Teardown(); }

// Peers hear first, while the owned list is still whole; then owned components are freed; then
// leaving the owner sends its opRemove, which clears its other components' references to this one.
void TComponent::Teardown() {
  Destroying();
  // Peers that asked to hear of this component's end hear of it now.
  while (!FFreeNotifies.empty()) {
    // Popping before the calls means the peer's notice handling, which also erases the peer from
    // this list, finds nothing left to erase.
    TComponent* Peer = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Peer->RemoveNotification(this);
    Peer->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
  // Pending names stored for this component would otherwise outlive it in the registry.
  RemovePendingReference(this, {});
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(Format(SListIndexError, {Index}));
  return FComponents[Index];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& L = FOwner->FComponents;
  // While FOwner is set the component is in that list, since Insert and Remove keep both in step.
  return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& L = FOwner->FComponents;
  int Cur = ComponentIndex();
  // Out-of-range values are clamped: with components [a,b,c], moving a to 7 clamps to 2, erases a
  // to give [b,c] and inserts at 2, giving [b,c,a].
  Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
  if (Cur == Value) return;
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
}

void TComponent::SetName(const std::string& NewName) {
  // The equality test is exact, so a case-only change still goes through validation.
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName)) throw EComponentError(Format(SInvalidName, {NewName}));
  // Uniqueness is checked among the owner's components; without an owner this component's
  // ValidateRename gets nil and, in the base, accepts any name.
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  // Runs only after every check passed, so a refused name leaves FName as it was; the virtual lets
  // descendants react.
  ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName) {
  // A case-only rename such as "label1" to "Label1" skips the search, where FindComponent would
  // find the component itself; an empty name is never a duplicate.
  if (AComponent && !SameText(CurName, NewName) && !NewName.empty()) {
    TComponent* Other = FindComponent(NewName);
    if (Other && Other != AComponent) throw EComponentError(Format(SDuplicateName, {NewName}));
  }
}

// The check is asked of the would-be owner: the child passes itself to the owner's ValidateInsert.
void TComponent::ValidateContainer(TComponent* AComponent) { AComponent->ValidateInsert(this); }

void TComponent::ValidateInsert(TComponent*) {}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  // An empty name matches nothing, so unnamed components, which may be many, are never found by
  // name.
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // Inserting into the current owner again does nothing, so the checks and opInsert run only for a
  // real move.
  if (AComponent->FOwner == this) return;
  AComponent->ValidateContainer(this);
  // The platform lets a named component join an owner that already has the
  // name; names must stay unique per owner, so this is refused here.
  ValidateRename(AComponent, "", AComponent->FName);
  // Leaving the old owner sends that owner's opRemove, clearing its components' references to the
  // moving one before it joins here.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  // A component joining a designing owner becomes designing together with all it owns.
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  // Sent once the child is in the list, so the child hears of its own insertion in the owner's
  // pass.
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // A component not owned here is ignored; the notice goes out before removal, so the leaving
  // component still hears it.
  if (AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

// Only unlinks and sends no notice; callers that need one send it themselves.
void TComponent::Remove(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

// Each instance is unlinked before Free, so its own Teardown finds no owner to leave; taking the
// back keeps the front of the list stable.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Instance = FComponents.back();
    // Components that asked for notices get the removal notice first.
    if (Instance->FComponentState.Contains(csFreeNotification))
      RemoveComponent(Instance);
    else
      Remove(Instance);
    Instance->Free();
  }
}

void TComponent::Destroying() {
  // The flag stops repeat calls and is set before the children are marked, so each component is
  // marked once.
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState.Include(csDestroying);
  for (size_t I = 0; I < FComponents.size(); ++I) FComponents[I]->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // On removal, drops the mutual notices with the leaving component and nulls every reference of
  // this one that points at it, before passing the notice to all owned components.
  if (Operation == opRemove && AComponent) {
    RemoveFreeNotification(AComponent);
    for (TComponentRefBase* R : FReferences)
      if (R->FTarget == AComponent) {
        R->FTarget = nullptr;
        R->FTyped = nullptr;
      }
  }
  // A handler may free components: the list is read afresh at every step.
  for (size_t I = 0; I < FComponents.size(); ++I) FComponents[I]->Notification(AComponent, Operation);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Self and nil are ignored.
  if (!AComponent || AComponent == this) return;
  // Registration is mutual: A asking B pushes B, then B asks A and pushes A, then A finds B
  // already listed and stops; both end with the flag.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FreeNotification(this);
  }
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
  auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
  if (It != FFreeNotifies.end()) FFreeNotifies.erase(It);
}

// Undoes both directions at once.
void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  // With SetChildren false only this component changes.
  SetComponentState(csDesigning, Value);
  if (SetChildren)
    for (TComponent* C : FComponents) C->SetDesigning(Value);
}

void TComponent::SetComponentState(TComponentStateElement Element, bool On) {
  if (On)
    FComponentState.Include(Element);
  else
    FComponentState.Exclude(Element);
}

// Unlike the base, a component's path is its name alone, without owner or class.
std::string TComponent::GetNamePath() const { return FName; }

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}
void TComponent::SetChildOrder(TComponent*, int) {}
void TComponent::SetParentComponent(TComponent*) {}
// Reading and writing the component's own data are left to the reader and writer.
void TComponent::ReadState(TReader& Reader) { Reader.ReadData(this); }
void TComponent::WriteState(TWriter& Writer) { Writer.WriteData(this); }

// A non-visual component stores its icon position on a design surface.
void TComponent::DefineProperties(TFiler& Filer) {
  inherited::DefineProperties(Filer);
  // Left is the low and Top the high 16 bits, each read back signed: Left 100 and Top 40 give
  // 40*65536+100 = 2621540, and a Left of -8 is stored as 0xFFF8 and read back as -8.
  auto Lo = [this] { return static_cast<int16_t>(FDesignInfo & 0xFFFF); };
  auto Hi = [this] { return static_cast<int16_t>((FDesignInfo >> 16) & 0xFFFF); };
  auto SetLo = [this](int V) { FDesignInfo = static_cast<int32_t>((FDesignInfo & 0xFFFF0000u) | (V & 0xFFFF)); };
  auto SetHi = [this](int V) {
    FDesignInfo = static_cast<int32_t>((FDesignInfo & 0xFFFF) | (uint32_t(V & 0xFFFF) << 16));
  };
  // Each half is written only when non-zero, so a component at 0,0 stores neither.
  Filer.DefineProperty(
      "Left", [SetLo](TReader& R) { SetLo(R.ReadInteger()); }, [Lo](TWriter& W) { W.WriteInteger(Lo()); }, Lo() != 0);
  Filer.DefineProperty(
      "Top", [SetHi](TReader& R) { SetHi(R.ReadInteger()); }, [Hi](TWriter& W) { W.WriteInteger(Hi()); }, Hi() != 0);
}
// Only csLoading is cleared; other state flags stay as streaming left them.
void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

// ---------------------------------------------------------------------------
// TComponentRef
// ---------------------------------------------------------------------------

TComponentRefBase::TComponentRefBase(TComponent* Holder, const char* PropName) : FHolder(Holder), FPropName(PropName) {
  // An empty name would stand for all of the holder's pending references.
  if (!PropName || !*PropName) throw std::logic_error("a component reference needs its property's name");
  // As a member of its holder, the reference is destroyed before the holder's TComponent base,
  // whose FReferences is still whole then.
  FHolder->FReferences.push_back(this);
}

// The holder's notices need not be undone: it is being destroyed, and ends
// them all itself.
TComponentRefBase::~TComponentRefBase() { std::erase(FHolder->FReferences, this); }

void TComponentRefBase::Assign(TComponent* Value, void* Typed) {
  // Dropping the pending name comes before the equality test, so setting the current target again
  // still replaces a name a stream left.
  RemovePendingReference(FHolder, FPropName);
  if (FTarget == Value) return;
  TComponent* Old = FTarget;
  FTarget = Value;
  FTyped = Typed;
  // The old target may still be another reference's.
  if (Old && std::none_of(FHolder->FReferences.begin(), FHolder->FReferences.end(),
                          [Old](const TComponentRefBase* R) { return R->FTarget == Old; }))
    Old->RemoveFreeNotification(FHolder);
  // Asking again for a target already watched leaves both lists unchanged.
  if (Value) Value->FreeNotification(FHolder);
}

// ---------------------------------------------------------------------------
// TCollectionItem, TCollection
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TCollectionItem) {}
OMB_IMPLEMENT_CLASS(TCollection) {}

// Joining calls InsertItem, which gives the item the collection's next ID.
TCollectionItem::TCollectionItem(TCollection* Collection) { SetCollection(Collection); }

// Leaving announces a change unless the collection is in an update, as its destructor arranges.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// A move removes then inserts, so the item gets a new ID in the new collection; InsertItem sends
// no change notice, while RemoveItem does.
void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& L = FCollection->FItems;
  return static_cast<int>(std::find(L.begin(), L.end(), this) - L.begin());
}

// Clamped like SetComponentIndex; a move reports a change of all items, since the others' indices
// shift.
void TCollectionItem::SetIndex(int Value) {
  int Cur = Index();
  if (Cur < 0) return;
  auto& L = FCollection->FItems;
  Value = std::clamp(Value, 0, static_cast<int>(L.size()) - 1);
  if (Value == Cur) return;
  L.erase(L.begin() + Cur);
  L.insert(L.begin() + Value, this);
  Changed(true);
}

std::string TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  // The item at index 2 of a collection whose path is "R.Items" gives "R.Items[2]".
  return Format("%s[%d]", {FCollection->GetNamePath(), Index()});
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollectionItem::Changed(bool AllItems) {
  // Sends nothing during an update; AllItems passes nil to Update.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TCollection::TCollection(TClass ItemClass, TPersistent* Owner) : FItemClass(ItemClass), FOwner(Owner) {
  // Nil and non-item classes are refused here, which lets Add cast the created object without
  // checking.
  if (!ItemClass || !ItemClass->InheritsFrom(TCollectionItem::StaticClass()))
    throw EInvalidOperation(Format("%s is not a collection item class", {ItemClass ? ItemClass->ClassName() : "nil"}));
}

TCollection::~TCollection() {
  // Clear's own BeginUpdate raises the count to 2 and its EndUpdate brings it back to 1, not 0, so
  // no Update fires.
  FUpdateCount = 1;  // no change notices while dying
  Clear();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format(SListIndexError, {Index}));
  return FItems[Index];
}

TCollectionItem* TCollection::Add() {
  // Creating the item with this collection already appends it through InsertItem, so Add only
  // announces the change.
  auto* Item = static_cast<TCollectionItem*>(FItemClass->Create(this));
  Changed();
  return Item;
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* Item = Add();
  // Appends then moves, so an Index past the end leaves the item last and one below zero puts it
  // first.
  Item->SetIndex(Index);
  return Item;
}

void TCollection::Delete(int Index) {
  // Items raises EListError for a bad index before anything is freed.
  Items(Index)->Free();
  Changed();
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  while (!FItems.empty()) FItems.back()->Free();
  EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
  // IDs come from a counter that only grows, so an ID stays unique within a collection after
  // deletions.
  for (TCollectionItem* I : FItems)
    if (I->FID == ID) return I;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // An EndUpdate at zero is ignored rather than going negative; only the last of nested updates
  // announces.
  if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

// Called from the item's constructor, where its class is not yet its own:
// the item class is trusted here and made sure of by Add.
void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  Item->FCollection = this;
  // The ID is taken at join time: after three items the fourth gets ID 3.
  Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  std::erase(FItems, Item);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  // Another collection is copied item by item into fresh items of this collection's class, inside
  // one update so a single notice follows.
  if (auto* C = dynamic_cast<TCollection*>(Source)) {
    WithinUpdate(*this, [&] {
      Clear();
      for (TCollectionItem* I : C->FItems) Add()->Assign(I);
    });
    return;
  }
  inherited::Assign(Source);
}

std::string TCollection::GetNamePath() const {
  if (!FOwner) return ClassName();
  std::string P = FOwner->GetNamePath();
  if (P.empty()) return ClassName();
  // The owner's property that holds this collection names it.
  for (PPropInfo Prop : FOwner->ClassType()->PropList())
    if (Prop->PropType()->Kind == tkClass && GetObjectProp(FOwner, Prop) == this) return P + "." + Prop->Name;
  // Without such a property the class name is used.
  return P + "." + ClassName();
}

// ---------------------------------------------------------------------------
// The class registry
// ---------------------------------------------------------------------------
namespace {

// Recursive, because registering a class calls GetClass, which locks again on the same thread.
struct TRegistry {
  std::recursive_mutex Lock;
  std::vector<TClass> Classes;
  std::vector<std::pair<std::string, TClass>> Aliases;
  std::map<std::string, std::vector<TClass>> Palette;
  std::map<PTypeInfo, std::pair<TIdentToInt, TIntToIdent>> IntConsts;
  std::vector<TFindGlobalComponent> GlobalFinders;
  struct TPending {
    TComponent* Component;
    std::string PropPath;
    std::string Name;
  };
  // One entry per component and property path, matched ignoring case.
  std::vector<TPending> Pending;
};

TRegistry& Registry() {
  static auto* R = new TRegistry;  // lives as long as the classes it names
  return *R;
}

}  // namespace

TClass GetClass(std::string_view ClassName) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // Class names are searched before aliases, so an alias never hides a registered class of the
  // same name.
  for (TClass C : R.Classes)
    if (C->ClassNameIs(ClassName)) return C;
  for (const auto& [Alias, C] : R.Aliases)
    if (SameText(Alias, ClassName)) return C;
  return nullptr;
}

TClass FindClass(std::string_view ClassName) {
  TClass C = GetClass(ClassName);
  if (!C) throw EClassNotFound(Format(SClassNotFound, {ClassName}));
  return C;
}

void RegisterClass(TClass AClass) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // Walks up the ancestry, registering each class, and stops at the first class already present or
  // after TPersistent.
  while (AClass && std::find(R.Classes.begin(), R.Classes.end(), AClass) == R.Classes.end()) {
    // A different class with that name, or an alias of it, is refused.
    if (GetClass(AClass->ClassName())) throw EFilerError(Format(SDuplicateClass, {AClass->ClassName()}));
    R.Classes.push_back(AClass);
    if (AClass == TPersistent::StaticClass()) break;
    AClass = AClass->ClassParent();
  }
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

void RegisterClassAlias(TClass AClass, const std::string& Alias) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // The class is registered first, so an alias always names a known class.
  RegisterClass(AClass);
  R.Aliases.emplace_back(Alias, AClass);
}

void UnRegisterClass(TClass AClass) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // Only this class goes, with its aliases; its ancestors and palette entries stay.
  std::erase(R.Classes, AClass);
  std::erase_if(R.Aliases, [&](const auto& A) { return A.second == AClass; });
}

void RegisterComponents(const std::string& Page, std::initializer_list<TClass> Classes) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  for (TClass C : Classes) {
    RegisterClass(C);
    // The page is created on first use, and a class appears on it once.
    auto& L = R.Palette[Page];
    if (std::find(L.begin(), L.end(), C) == L.end()) L.push_back(C);
  }
}

std::vector<TClass> GetPaletteClasses(const std::string& Page) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  auto It = R.Palette.find(Page);
  // A copy is returned, so callers hold no lock.
  return It == R.Palette.end() ? std::vector<TClass>() : It->second;
}

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // A second registration for the same type replaces the first pair.
  R.IntConsts[IntegerType] = {IdentToIntFn, IntToIdentFn};
}

TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  auto It = R.IntConsts.find(IntegerType);
  return It == R.IntConsts.end() ? nullptr : It->second.first;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  auto It = R.IntConsts.find(IntegerType);
  return It == R.IntConsts.end() ? nullptr : It->second.second;
}

bool IdentToInt(std::string_view Ident, int32_t& Int, const TIdentMapEntry* Map, size_t Count) {
  for (size_t I = 0; I < Count; ++I)
    if (SameText(Map[I].Name, Ident)) {
      Int = Map[I].Value;
      return true;
    }
  return false;
}

bool IntToIdent(int32_t Int, std::string& Ident, const TIdentMapEntry* Map, size_t Count) {
  for (size_t I = 0; I < Count; ++I)
    if (Map[I].Value == Int) {
      Ident = Map[I].Name;
      return true;
    }
  return false;
}

bool OrdinalToIdent(PTypeInfo TypeInfo, int64_t Value, std::string& Ident) {
  if (TypeInfo->Kind == tkEnumeration) {
    // An enumeration is judged by GetEnumName alone: an empty name means false.
    Ident = GetEnumName(TypeInfo, static_cast<int>(Value));
    return !Ident.empty();
  }
  TIntToIdent ToIdent = TypeInfo->Kind == tkInteger ? FindIntToIdent(TypeInfo) : nullptr;
  // Only integer types with registered constants are tried, and only values that fit 32 bits: 2^32
  // gives false without calling the converter.
  return ToIdent && Value >= INT32_MIN && Value <= INT32_MAX && ToIdent(static_cast<int32_t>(Value), Ident);
}

bool IdentToOrdinal(PTypeInfo TypeInfo, std::string_view Ident, int64_t& Value) {
  if (TypeInfo->Kind == tkEnumeration) {
    int V = GetEnumValue(TypeInfo, Ident);
    // A negative result from GetEnumValue means no match.
    if (V < 0) return false;
    Value = V;
    return true;
  }
  TIdentToInt ToInt = TypeInfo->Kind == tkInteger ? FindIdentToInt(TypeInfo) : nullptr;
  int32_t V;
  if (!ToInt || !ToInt(Ident, V)) return false;
  Value = V;
  return true;
}

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // Each finder is kept once.
  if (std::find(R.GlobalFinders.begin(), R.GlobalFinders.end(), Proc) == R.GlobalFinders.end())
    R.GlobalFinders.push_back(Proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  std::erase(R.GlobalFinders, Proc);
}

TComponent* FindGlobalComponent(std::string_view Name) {
  std::vector<TFindGlobalComponent> Finders;
  {
    TRegistry& R = Registry();
    std::lock_guard G(R.Lock);
    // The finders are copied and called without holding the lock.
    Finders = R.GlobalFinders;
  }
  for (TFindGlobalComponent F : Finders)
    if (TComponent* C = F(Name)) return C;
  return nullptr;
}

void AddPendingReference(TComponent* Component, const std::string& PropPath, const std::string& Name) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  for (auto& P : R.Pending)
    if (P.Component == Component && SameText(P.PropPath, PropPath)) {
      P.Name = Name;
      return;
    }
  R.Pending.push_back({Component, PropPath, Name});
}

std::string PendingReference(const TComponent* Component, std::string_view PropPath) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  for (const auto& P : R.Pending)
    if (P.Component == Component && SameText(P.PropPath, PropPath)) return P.Name;
  return {};
}

// An empty path removes every pending reference of the component.
void RemovePendingReference(const TComponent* Component, std::string_view PropPath) {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  std::erase_if(R.Pending, [&](const TRegistry::TPending& P) {
    return P.Component == Component && (PropPath.empty() || SameText(P.PropPath, PropPath));
  });
}

TComponent* ResolveReference(TComponent* Component, std::string_view Name) {
  TComponent* Root = Component;
  while (Root->Owner()) Root = Root->Owner();
  size_t Dot = Name.find('.');
  if (Dot == std::string_view::npos) {
    // Order: "Owner" for the root, then a child of the root, then the root by its own name, then
    // the global finders.
    if (SameText(Name, "Owner")) return Root;
    if (TComponent* C = Root->FindComponent(Name)) return C;
    if (SameText(Root->Name(), Name)) return Root;
    return FindGlobalComponent(Name);
  }
  std::string_view ModuleName = Name.substr(0, Dot);
  // For "Module.Name" the module is the root when its name matches, else a global component; Name
  // is then sought among the module's direct children only.
  TComponent* Module = SameText(Root->Name(), ModuleName) ? Root : FindGlobalComponent(ModuleName);
  return Module ? Module->FindComponent(Name.substr(Dot + 1)) : nullptr;
}

std::string ReferenceName(const TComponent* Component, const TComponent* LookupRoot) {
  // The tests run in order: a component owned by LookupRoot gets its bare name.
  if (LookupRoot && Component->Owner() == LookupRoot) return Component->Name();
  if (Component == LookupRoot) return "Owner";
  if (Component->Owner() && !Component->Owner()->Name().empty() && !Component->Name().empty())
    return Component->Owner()->Name() + "." + Component->Name();
  // A named component whose owner is unnamed also ends here, as "Name.Owner".
  if (!Component->Name().empty()) return Component->Name() + ".Owner";
  return {};
}

// Walks a dotted property path ("Font.Name") down to the object holding the
// last property.
static TObject* PathOwner(TObject* Instance, std::string_view Path, std::string_view& Last) {
  // A path without a dot returns Instance itself with the whole path in Last; a segment that is
  // not a class property or holds nil gives nil.
  size_t Dot;
  while ((Dot = Path.find('.')) != std::string_view::npos) {
    PPropInfo P = GetPropInfo(Instance, Path.substr(0, Dot));
    if (!P || P->PropType()->Kind != tkClass) return nullptr;
    Instance = GetObjectProp(Instance, P);
    if (!Instance) return nullptr;
    Path = Path.substr(Dot + 1);
  }
  Last = Path;
  return Instance;
}

bool ResolvePendingReference(TComponent* Component, const std::string& PropPath, const std::string& Name) {
  TComponent* Target = ResolveReference(Component, Name);
  // An unknown name leaves the entry pending.
  if (!Target) return false;
  std::string_view Last;
  TObject* Holder = PathOwner(Component, PropPath, Last);
  PPropInfo P = Holder ? GetPropInfo(Holder, Last) : nullptr;
  // A found target still returns true when no class property exists at the path, so the caller
  // drops the entry.
  if (P && P->PropType()->Kind == tkClass) SetObjectProp(Holder, P, Target);
  return true;
}

void InitClassesLayer() {
  static bool Started = false;
  // Only the first call reads the number format.
  if (Started) return;
  Started = true;
  FormatSettings();
}

void ResetClassesLayer() {
  TRegistry& R = Registry();
  std::lock_guard G(R.Lock);
  // Only pending references are forgotten; registered classes, finders and constants stay.
  R.Pending.clear();
}

void GlobalFixupReferences() {
  std::vector<TRegistry::TPending> Pending;
  {
    TRegistry& R = Registry();
    std::lock_guard G(R.Lock);
    // The list is copied because resolving sets properties, whose setters may edit the pending
    // list while this loop runs.
    Pending = R.Pending;
  }
  for (const auto& P : Pending)
    if (ResolvePendingReference(P.Component, P.PropPath, P.Name)) RemovePendingReference(P.Component, P.PropPath);
}
