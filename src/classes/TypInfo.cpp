/*
 * Builds and keeps the run-time type records for property types and classes, and implements the
 * lookup and typed reading and writing of published properties. Each record comes from NewTypeInfo
 * and stays in one static list. A class descriptor is filled by TClassBuilderBase in a fixed
 * order: Start, then Add, Publish, AddMethod and AddMessage as declared, then Finish. Lookups walk
 * the class's PropList. Typed accessors first check the property's kind with Require, then go
 * through GetProc or SetProc with a TPropValue, and writes to ordinals are range-checked first.
 */
#include "classes/TypInfo.h"

#include "classes/Consts.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

// ---------------------------------------------------------------------------
// Type information kept for the life of the program
// ---------------------------------------------------------------------------
namespace {

// Every type record is made here. The mutex serialises first uses on different threads. Returned
// pointers stay valid because the vector holds unique_ptrs: growing it moves the owning pointers,
// not the records.
TTypeInfo* NewTypeInfo(TTypeKind Kind, std::string Name) {
  // Type information lives as long as the program; the list keeps it
  // reachable so that leak checkers do not report it.
  static std::mutex Lock;
  static std::vector<std::unique_ptr<TTypeInfo>> All;
  std::lock_guard<std::mutex> Guard(Lock);
  All.push_back(std::make_unique<TTypeInfo>());
  All.back()->Kind = Kind;
  All.back()->Name = std::move(Name);
  return All.back().get();
}

// Fills the range of an integer-like type; for example, Byte gets otUByte with bounds 0 and 255.
PTypeInfo Ordinal(TTypeKind Kind, const char* Name, TOrdType Ord, int32_t Min, int32_t Max) {
  TTypeInfo* I = NewTypeInfo(Kind, Name);
  I->Data.OrdType = Ord;
  I->Data.MinValue = Min;
  I->Data.MaxValue = Max;
  return I;
}

PTypeInfo Float(const char* Name, TFloatType Type) {
  TTypeInfo* I = NewTypeInfo(tkFloat, Name);
  I->Data.FloatType = Type;
  return I;
}

// MinValue and MaxValue are 32-bit, so Int64 keeps its bounds in the separate 64-bit fields.
PTypeInfo Int64Info() {
  TTypeInfo* I = NewTypeInfo(tkInt64, "Int64");
  I->Data.MinInt64Value = INT64_MIN;
  I->Data.MaxInt64Value = INT64_MAX;
  return I;
}

}  // namespace

// Each specialisation builds its record on the first call, and the function-local static returns
// that same pointer on every later call.
#define OMB_DEFINE_TYPEINFO(T, Make)    \
  PTypeInfo TTypeInfoOf<T>::Get() {     \
    static const PTypeInfo Info = Make; \
    return Info;                        \
  }
OMB_DEFINE_TYPEINFO(signed char, Ordinal(tkInteger, "ShortInt", otSByte, -128, 127))
OMB_DEFINE_TYPEINFO(unsigned char, Ordinal(tkInteger, "Byte", otUByte, 0, 255))
OMB_DEFINE_TYPEINFO(short, Ordinal(tkInteger, "SmallInt", otSWord, -32768, 32767))
OMB_DEFINE_TYPEINFO(unsigned short, Ordinal(tkInteger, "Word", otUWord, 0, 65535))
OMB_DEFINE_TYPEINFO(int, Ordinal(tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX))
// The platform keeps the bounds of Cardinal in signed fields: 0 and -1.
OMB_DEFINE_TYPEINFO(unsigned int, Ordinal(tkInteger, "Cardinal", otULong, 0, -1))
OMB_DEFINE_TYPEINFO(long, Int64Info())
OMB_DEFINE_TYPEINFO(long long, TypeInfo<long>())
OMB_DEFINE_TYPEINFO(char, Ordinal(tkChar, "Char", otUByte, 0, 255))
OMB_DEFINE_TYPEINFO(char16_t, Ordinal(tkWChar, "WideChar", otUWord, 0, 65535))
OMB_DEFINE_TYPEINFO(float, Float("Single", ftSingle))
OMB_DEFINE_TYPEINFO(double, Float("Double", ftDouble))
OMB_DEFINE_TYPEINFO(long double, Float("Extended", ftExtended))
OMB_DEFINE_TYPEINFO(std::string, NewTypeInfo(tkLString, "String"))
OMB_DEFINE_TYPEINFO(Variant, NewTypeInfo(tkVariant, "Variant"))
OMB_DEFINE_TYPEINFO(bool, MakeEnumTypeInfo("Boolean", "False, True"))

PTypeInfo MakeEnumTypeInfo(const char* Name, const char* Identifiers) {
  // Splits Identifiers at commas and trims each name; "alNone, alTop" gives NameList {alNone,
  // alTop} with ordinals 0 and 1. A name that is not a valid identifier, such as the empty name in
  // "a,,b", throws on first use of the type.
  TTypeInfo* I = NewTypeInfo(tkEnumeration, Name);
  std::string_view S = Identifiers;
  while (!S.empty()) {
    size_t Comma = S.find(',');
    std::string Ident = Trim(S.substr(0, Comma));
    if (!IsValidIdent(Ident))
      throw std::logic_error(std::string("bad enumeration identifier in ") + Name + ": " + Ident);
    I->Data.NameList.push_back(Ident);
    // After the last name, find returns npos and S is cleared, which ends the loop.
    S = Comma == std::string_view::npos ? std::string_view() : S.substr(Comma + 1);
  }
  I->Data.OrdType = otUByte;
  I->Data.MinValue = 0;
  // The highest ordinal is the name count minus one, so "False, True" spans 0..1.
  I->Data.MaxValue = static_cast<int32_t>(I->Data.NameList.size()) - 1;
  // A full enumeration is its own base, so name lookups can always go through BaseType.
  I->Data.BaseType = I;
  return I;
}

// The subrange narrows only the bounds. It takes Base's BaseType rather than Base itself, so even
// a subrange of a subrange points at the full enumeration and its complete NameList.
PTypeInfo MakeEnumSubrangeTypeInfo(const char* Name, PTypeInfo Base, int First, int Last) {
  TTypeInfo* I = NewTypeInfo(tkEnumeration, Name);
  I->Data.OrdType = otUByte;
  I->Data.MinValue = First;
  I->Data.MaxValue = Last;
  I->Data.BaseType = Base->Data.BaseType;
  I->Data.NameList = Base->Data.BaseType->Data.NameList;
  return I;
}

PTypeInfo MakeSetTypeInfo(const char* Name, PTypeInfo CompType) {
  // Sets are stored as 32-bit masks, so the element type's highest ordinal may be at most 31.
  if (CompType->Data.MaxValue > 31) throw std::logic_error(std::string("set with more than 32 elements: ") + Name);
  TTypeInfo* I = NewTypeInfo(tkSet, Name);
  I->Data.OrdType = otULong;
  I->Data.CompType = CompType;
  return I;
}

// Copies the base's kind and all of its data under a new name. OMB_INTEGER_TYPE(TColor, int), for
// example, gives a tkInteger record named TColor with Integer's bounds.
PTypeInfo MakeIntegerTypeInfo(const char* Name, PTypeInfo Base) {
  TTypeInfo* I = NewTypeInfo(Base->Kind, Name);
  I->Data = Base->Data;
  return I;
}

PTypeInfo MakeMethodTypeInfo(const char* Name) { return NewTypeInfo(tkMethod, Name); }

PTypeInfo MakeClassTypeInfo(TClass Class) {
  // Reads the finished PropList, so it must run after every declaration. PropCount counts
  // inherited and own published properties. ParentInfo is the parent's record, which already
  // exists because Build asks for the parent's class first.
  TTypeInfo* I = NewTypeInfo(tkClass, Class->ClassName());
  I->Data.ClassType = Class;
  I->Data.ParentInfo = Class->ClassParent() ? Class->ClassParent()->ClassInfo() : nullptr;
  I->Data.PropCount = static_cast<int16_t>(Class->PropList().size());
  return I;
}

// ---------------------------------------------------------------------------
// Class building
// ---------------------------------------------------------------------------

TMetaClass* TClassBuilderBase::Start(const char* Name, TClass Parent, TMetaClass::TFactory Factory) {
  // The new class starts with copies of the parent's published and declared lists. Its own
  // properties therefore append after the ancestors', and the copies share the same entries.
  auto* M = new TMetaClass;
  M->FClassName = Name;
  M->FParent = Parent;
  M->FFactory = Factory;
  if (Parent) {
    M->FPropList = Parent->FPropList;
    M->FDeclared = Parent->FDeclared;
  }
  return M;
}

// Case-insensitive search; returns the index, or -1 when the name is absent.
static int FindByName(const std::vector<std::shared_ptr<TPropInfo>>& List, std::string_view Name) {
  for (size_t I = 0; I < List.size(); ++I)
    if (SameText(List[I]->Name, Name)) return static_cast<int>(I);
  return -1;
}

// A name already listed is replaced in its slot and keeps that index; a new name is appended. With
// a parent list [Left, Top], re-publishing Top gets NameIndex 1, and Caption gets 2.
static void PublishIn(TMetaClass* M, std::vector<PPropInfo>& List, TPropInfo& P) {
  for (size_t I = 0; I < List.size(); ++I)
    if (SameText(List[I]->Name, P.Name)) {
      P.NameIndex = static_cast<int16_t>(I);
      List[I] = &P;
      return;
    }
  (void)M;
  P.NameIndex = static_cast<int16_t>(List.size());
  List.push_back(&P);
}

TPropInfo& TClassBuilderBase::Add(std::shared_ptr<TPropInfo> P, bool Publish) {
  // A same-named declaration replaces the inherited one in FDeclared, so a later Publish in a
  // descendant copies this class's version.
  int Existing = FindByName(FClass->FDeclared, P->Name);
  if (Existing >= 0)
    FClass->FDeclared[Existing] = P;
  else
    FClass->FDeclared.push_back(P);
  // FPropList holds raw pointers, and FOwned keeps the shared records they point to alive.
  FClass->FOwned.push_back(P);
  if (Publish) {
    PublishIn(FClass, FClass->FPropList, *P);
  } else {
    // declaring anew hides what an ancestor published under that name
    auto& L = FClass->FPropList;
    // A class may not declare, unpublished, a name that an ancestor already publishes.
    if (std::any_of(L.begin(), L.end(), [&](PPropInfo Q) { return SameText(Q->Name, P->Name); }))
      throw std::logic_error(FClass->FClassName + " cannot unpublish " + P->Name);
  }
  return *P;
}

TPropInfo& TClassBuilderBase::Publish(const std::string& Name) {
  // Publishes a copy, so settings chained on the returned reference (Default, Stored) affect this
  // class and its descendants, never the ancestor's record.
  int Existing = FindByName(FClass->FDeclared, Name);
  if (Existing < 0) throw std::logic_error(FClass->FClassName + " publishes an undeclared property " + Name);
  auto P = std::make_shared<TPropInfo>(*FClass->FDeclared[Existing]);
  FClass->FDeclared[Existing] = P;
  FClass->FOwned.push_back(P);
  PublishIn(FClass, FClass->FPropList, *P);
  return *P;
}

void TClassBuilderBase::AddMethod(const char* Name, std::shared_ptr<const TMethodCode> Code) {
  FClass->FMethods.push_back({Name, std::move(Code)});
}

void TClassBuilderBase::AddMessage(uint32_t Msg, TMetaClass::TMessageHandler Handler) {
  // Only this class's own messages are in the list, so overriding an ancestor's message is
  // allowed, but declaring the same number twice in one class throws.
  for (auto& [M, H] : FClass->FMessages)
    if (M == Msg) throw std::logic_error(FClass->FClassName + " declares message " + std::to_string(Msg) + " twice");
  FClass->FMessages.emplace_back(Msg, std::move(Handler));
}

// Must come last, because the class record captures the final property count.
void TClassBuilderBase::Finish() { FClass->FTypeInfo.reset(const_cast<TTypeInfo*>(MakeClassTypeInfo(FClass))); }

// ---------------------------------------------------------------------------
// Look-up
// ---------------------------------------------------------------------------

PTypeData GetTypeData(PTypeInfo TypeInfo) { return TypeInfo ? &TypeInfo->Data : nullptr; }

// Integer kinds give their decimal text, and other non-enumeration kinds give empty text. Names
// come from the base type, so a subrange also yields names, checked against the full name list.
std::string GetEnumName(PTypeInfo TypeInfo, int Value) {
  if (TypeInfo->Kind == tkInteger) return IntToStr(Value);
  if (TypeInfo->Kind != tkEnumeration) return {};
  const auto& Names = TypeInfo->Data.BaseType->Data.NameList;
  if (Value < 0 || Value >= static_cast<int>(Names.size())) return {};
  return Names[Value];
}

// Matches case-insensitively. For an integer kind, Name is parsed as a number instead.
int GetEnumValue(PTypeInfo TypeInfo, std::string_view Name) {
  if (TypeInfo->Kind == tkInteger) return StrToInt(Name);
  if (TypeInfo->Kind != tkEnumeration) return -1;
  const auto& Names = TypeInfo->Data.BaseType->Data.NameList;
  for (size_t I = 0; I < Names.size(); ++I)
    if (SameText(Names[I], Name)) return static_cast<int>(I);
  return -1;
}

// A null or non-class type yields a shared empty list.
static const TPropList& PropsOf(PTypeInfo TypeInfo) {
  static const TPropList None;
  if (!TypeInfo || TypeInfo->Kind != tkClass) return None;
  return TypeInfo->Data.ClassType->PropList();
}

void GetPropInfos(PTypeInfo TypeInfo, TPropList& PropList) { PropList = PropsOf(TypeInfo); }

// Filters by kind, then sorts case-insensitively by name, whereas GetPropInfos keeps declaration
// order.
int GetPropList(PTypeInfo TypeInfo, TTypeKinds TypeKinds, TPropList& PropList) {
  PropList.clear();
  for (PPropInfo P : PropsOf(TypeInfo))
    if (TypeKinds.Contains(P->PropType()->Kind)) PropList.push_back(P);
  std::sort(PropList.begin(), PropList.end(),
            [](PPropInfo A, PPropInfo B) { return CompareText(A->Name, B->Name) < 0; });
  return static_cast<int>(PropList.size());
}

PPropInfo GetPropInfo(PTypeInfo TypeInfo, std::string_view PropName) {
  for (PPropInfo P : PropsOf(TypeInfo))
    if (SameText(P->Name, PropName)) return P;
  return nullptr;
}

// A property whose kind is outside AKinds is reported as nil, just like an absent one.
PPropInfo GetPropInfo(TClass AClass, std::string_view PropName, TTypeKinds AKinds) {
  PPropInfo P = AClass ? GetPropInfo(AClass->ClassInfo(), PropName) : nullptr;
  return P && AKinds.Contains(P->PropType()->Kind) ? P : nullptr;
}

PPropInfo GetPropInfo(const TObject* Instance, std::string_view PropName, TTypeKinds AKinds) {
  return Instance ? GetPropInfo(Instance->ClassType(), PropName, AKinds) : nullptr;
}

// The only lookup here that raises instead of returning nil.
PPropInfo FindPropInfo(const TObject* Instance, std::string_view PropName) {
  PPropInfo P = GetPropInfo(Instance, PropName);
  if (!P) throw EPropertyError(Format(SUnknownProperty, {PropName}));
  return P;
}

bool IsPublishedProp(const TObject* Instance, std::string_view PropName) {
  return GetPropInfo(Instance, PropName) != nullptr;
}

bool IsPublishedProp(TClass AClass, std::string_view PropName) { return GetPropInfo(AClass, PropName) != nullptr; }

bool IsStoredProp(TObject* Instance, PPropInfo PropInfo) {
  // A stored method, when one is set, overrides the constant.
  return PropInfo->StoredProc ? PropInfo->StoredProc(Instance) : PropInfo->StoredConst;
}

bool IsStoredProp(TObject* Instance, std::string_view PropName) {
  return IsStoredProp(Instance, FindPropInfo(Instance, PropName));
}

TTypeKind PropType(const TObject* Instance, std::string_view PropName) {
  return FindPropInfo(Instance, PropName)->PropType()->Kind;
}

TTypeKind PropType(TClass AClass, std::string_view PropName) {
  PPropInfo P = GetPropInfo(AClass, PropName);
  if (!P) throw EPropertyError(Format(SUnknownProperty, {PropName}));
  return P->PropType()->Kind;
}

bool PropIsType(const TObject* Instance, std::string_view PropName, TTypeKind Kind) {
  return PropType(Instance, PropName) == Kind;
}

// ---------------------------------------------------------------------------
// Typed access
// ---------------------------------------------------------------------------
namespace {

[[noreturn]] void WrongKind(PPropInfo P) { throw EPropertyError(Format(SInvalidPropertyType, {P->PropType()->Name})); }

// Raises EPropertyError naming the property's type when its kind is not among Kinds.
void Require(PPropInfo P, TTypeKinds Kinds) {
  if (!Kinds.Contains(P->PropType()->Kind)) WrongKind(P);
}

// Without a setter the property is read-only, and the write raises before anything changes.
void Write(TObject* Instance, PPropInfo P, TPropValue V) {
  if (!P->SetProc) throw EPropertyError(SReadOnlyProperty);
  P->SetProc(Instance, V);
}

// tkClass counts as ordinal so that objects can be read and written as addresses.
constexpr TTypeKinds OrdinalKinds = {tkInteger, tkChar, tkEnumeration, tkSet, tkWChar, tkClass};

// Checks an ordinal against its type's range; raises naming the bounds.
void CheckRange(PPropInfo P, int64_t Value) {
  PTypeInfo T = P->PropType();
  const TTypeData& D = T->Data;
  switch (T->Kind) {
    case tkSet: {
      // Only bits 0..Max may be set; for Max 2, Allowed is binary 111, so the value 8 or any
      // negative value raises.
      int64_t Max = D.CompType->Data.MaxValue;
      uint64_t Allowed = Max >= 63 ? ~uint64_t(0) : ((uint64_t(1) << (Max + 1)) - 1);
      if (Value < 0 || (static_cast<uint64_t>(Value) & ~Allowed) != 0)
        throw EPropertyConvertError(SInvalidPropertyValue);
      return;
    }
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration: {
      int64_t Min = D.MinValue, Max = D.MaxValue;
      // Cardinal stores its bounds as 0 and -1, so the real range 0..4294967295 is substituted
      // here.
      if (D.OrdType == otULong) {
        Min = 0;
        Max = UINT32_MAX;
      }
      if (Value < Min || Value > Max)
        throw EPropertyConvertError(Format("%s: %d is not between %d and %d", {P->Name, Value, Min, Max}));
      return;
    }
    // Other kinds get no range check.
    default: return;
  }
}

}  // namespace

int64_t GetOrdProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, OrdinalKinds);
  TPropValue V = PropInfo->GetProc(Instance);
  // An object is returned as its address, which SetOrdProp maps back through FromAddress.
  if (PropInfo->PropType()->Kind == tkClass) return reinterpret_cast<intptr_t>(std::get<TObject*>(V));
  return std::get<int64_t>(V);
}

void SetOrdProp(TObject* Instance, PPropInfo PropInfo, int64_t Value) {
  Require(PropInfo, OrdinalKinds);
  if (PropInfo->PropType()->Kind == tkClass) {
    // A non-zero address with no live object raises, while 0 sets nil. A live object of the wrong
    // class is skipped silently by SetObjectProp.
    TObject* O = TObject::FromAddress(Value);
    if (Value != 0 && !O) throw EPropertyConvertError(SInvalidPropertyValue);
    SetObjectProp(Instance, PropInfo, O);
    return;
  }
  // A Byte property given 256, for example, raises a message naming the bounds 0 and 255.
  CheckRange(PropInfo, Value);
  Write(Instance, PropInfo, Value);
}

std::string GetEnumProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkEnumeration});
  // Yields empty text when the stored ordinal has no name.
  return GetEnumName(PropInfo->PropType(), static_cast<int>(GetOrdProp(Instance, PropInfo)));
}

void SetEnumProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value) {
  Require(PropInfo, {tkEnumeration});
  // -1 means the identifier is unknown. A known identifier outside a subrange's bounds is still
  // rejected by the range check in SetOrdProp.
  int Data = GetEnumValue(PropInfo->PropType(), Value);
  if (Data < 0) throw EPropertyConvertError(Format(SInvalidPropertyElement, {Value}));
  SetOrdProp(Instance, PropInfo, Data);
}

// Walks bits 0..31 and joins the names of the set bits with commas, no spaces: bits 0 and 2 of
// {alNone, alTop, alBottom} give "alNone,alBottom".
std::string SetToString(PPropInfo PropInfo, int64_t Value, bool Brackets) {
  PTypeInfo Comp = PropInfo->PropType()->Data.CompType;
  std::string R;
  for (int I = 0; I < 32; ++I)
    if (Value & (int64_t(1) << I)) {
      if (!R.empty()) R += ',';
      R += GetEnumName(Comp, I);
    }
  return Brackets ? "[" + R + "]" : R;
}

int64_t StringToSet(PPropInfo PropInfo, std::string_view Value) {
  Require(PropInfo, {tkSet});
  PTypeInfo Comp = PropInfo->PropType()->Data.CompType;
  int64_t R = 0;
  size_t I = 0;
  // Leading brackets and spaces are skipped. Names are split at any of comma, space or closing
  // bracket, and the empty pieces between separators are ignored, so "[a, b]" and "a,b" read
  // alike.
  auto Skip = [&](std::string_view Chars) {
    while (I < Value.size() && Chars.find(Value[I]) != std::string_view::npos) ++I;
  };
  Skip("[ ");
  while (I < Value.size()) {
    size_t Start = I;
    while (I < Value.size() && std::string_view(", ]").find(Value[I]) == std::string_view::npos) ++I;
    std::string_view Name = Value.substr(Start, I - Start);
    Skip(", ]");
    if (Name.empty()) continue;
    // An unknown name gives -1, which lies below every enumeration's MinValue; names outside a
    // subrange are rejected the same way.
    int E = GetEnumValue(Comp, Name);
    if (E < Comp->Data.MinValue || E > Comp->Data.MaxValue)
      throw EPropertyConvertError(Format(SInvalidPropertyElement, {Name}));
    R |= int64_t(1) << E;
  }
  return R;
}

std::string GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets) {
  Require(PropInfo, {tkSet});
  return SetToString(PropInfo, GetOrdProp(Instance, PropInfo), Brackets);
}

void SetSetProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value) {
  // StringToSet checks each element, then SetOrdProp checks the whole mask again before writing.
  SetOrdProp(Instance, PropInfo, StringToSet(PropInfo, Value));
}

std::string GetStrProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkString, tkLString, tkWString});
  return std::get<std::string>(PropInfo->GetProc(Instance));
}

void SetStrProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value) {
  Require(PropInfo, {tkString, tkLString, tkWString});
  Write(Instance, PropInfo, std::string(Value));
}

double GetFloatProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkFloat});
  return std::get<double>(PropInfo->GetProc(Instance));
}

void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value) {
  Require(PropInfo, {tkFloat});
  Write(Instance, PropInfo, Value);
}

int64_t GetInt64Prop(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkInt64});
  return std::get<int64_t>(PropInfo->GetProc(Instance));
}

void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, int64_t Value) {
  Require(PropInfo, {tkInt64});
  Write(Instance, PropInfo, Value);
}

Variant GetVariantProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkVariant});
  return std::get<Variant>(PropInfo->GetProc(Instance));
}

void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value) {
  Require(PropInfo, {tkVariant});
  Write(Instance, PropInfo, Value);
}

TClass GetObjectPropClass(TObject*, PPropInfo PropInfo) {
  Require(PropInfo, {tkClass});
  return PropInfo->PropType()->Data.ClassType;
}

TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass) {
  Require(PropInfo, {tkClass});
  TObject* O = std::get<TObject*>(PropInfo->GetProc(Instance));
  // An object that does not descend from MinClass is reported as nil, not as an error.
  return O && (!MinClass || O->InheritsFrom(MinClass)) ? O : nullptr;
}

void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value) {
  // GetObjectPropClass performs the kind check. A value of an unrelated class leaves the property
  // unchanged without raising.
  if (!Value || Value->InheritsFrom(GetObjectPropClass(Instance, PropInfo))) Write(Instance, PropInfo, Value);
}

TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo) {
  Require(PropInfo, {tkMethod});
  return std::get<TMethod>(PropInfo->GetProc(Instance));
}

void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value) {
  Require(PropInfo, {tkMethod});
  // The setter's conversion rejects a method whose argument list does not fit the event type.
  Write(Instance, PropInfo, Value);
}

// By name: each raises EPropertyError for an unknown property.
#define OMB_BY_NAME_GET(R, Fn) \
  R Fn(TObject* Instance, std::string_view PropName) { return Fn(Instance, FindPropInfo(Instance, PropName)); }
// Each by-name overload resolves the name with FindPropInfo, so an unknown name raises before any
// access, then delegates to the overload taking PropInfo.
#define OMB_BY_NAME_SET(T, Fn)                                     \
  void Fn(TObject* Instance, std::string_view PropName, T Value) { \
    Fn(Instance, FindPropInfo(Instance, PropName), Value);         \
  }
OMB_BY_NAME_GET(int64_t, GetOrdProp)
OMB_BY_NAME_SET(int64_t, SetOrdProp)
OMB_BY_NAME_GET(std::string, GetEnumProp)
OMB_BY_NAME_SET(std::string_view, SetEnumProp)
OMB_BY_NAME_SET(std::string_view, SetSetProp)
OMB_BY_NAME_GET(std::string, GetStrProp)
OMB_BY_NAME_SET(std::string_view, SetStrProp)
OMB_BY_NAME_GET(double, GetFloatProp)
OMB_BY_NAME_SET(double, SetFloatProp)
OMB_BY_NAME_GET(TClass, GetObjectPropClass)
OMB_BY_NAME_SET(TObject*, SetObjectProp)
OMB_BY_NAME_GET(TMethod, GetMethodProp)
OMB_BY_NAME_SET(const TMethod&, SetMethodProp)

std::string GetSetProp(TObject* Instance, std::string_view PropName, bool Brackets) {
  // Written out by hand because of the extra Brackets argument, which the macros do not pass.
  return GetSetProp(Instance, FindPropInfo(Instance, PropName), Brackets);
}

// Likewise for MinClass, which the macros do not pass.
TObject* GetObjectProp(TObject* Instance, std::string_view PropName, TClass MinClass) {
  return GetObjectProp(Instance, FindPropInfo(Instance, PropName), MinClass);
}
