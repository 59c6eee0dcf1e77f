/*
 * Every TObject adds its address to a process-wide set when built and removes it when destroyed,
 * so FromAddress turns an integer back into a pointer only while that object lives. Class queries
 * go through the metaclass from ClassType, and method lookups walk from the object's class up
 * through its parents.
 */
#include "classes/System.h"

#include "classes/Consts.h"
#include "classes/TypInfo.h"

#include <mutex>
#include <unordered_set>

// Equal only with the same Data and codes that are both null or match by SameAs.
bool TMethod::operator==(const TMethod& Other) const {
  if (Data != Other.Data) return false;
  if (!Code || !Other.Code) return Code == Other.Code;
  return Code->SameAs(*Other.Code);
}

// ---------------------------------------------------------------------------
// Live objects
// ---------------------------------------------------------------------------
namespace {

struct TLiveObjects {
  std::mutex Lock;
  std::unordered_set<const TObject*> Set;
};

TLiveObjects& Live() {
  // Never destroyed: objects may outlive static destruction at exit.
  static auto* L = new TLiveObjects;
  return *L;
}

}  // namespace

TObject::TObject() {
  TLiveObjects& L = Live();
  std::lock_guard<std::mutex> G(L.Lock);
  L.Set.insert(this);
}

TObject::~TObject() {
  TLiveObjects& L = Live();
  std::lock_guard<std::mutex> G(L.Lock);
  L.Set.erase(this);
}

// Returns the object only if its address is in the live set, otherwise null.
TObject* TObject::FromAddress(intptr_t Address) {
  auto* O = reinterpret_cast<TObject*>(Address);
  TLiveObjects& L = Live();
  std::lock_guard<std::mutex> G(L.Lock);
  return L.Set.count(O) ? O : nullptr;
}

// ---------------------------------------------------------------------------
// TObject
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TObject) {}

TClass TObject::ClassType() const { return StaticClass(); }
const std::string& TObject::ClassName() const { return ClassType()->ClassName(); }
bool TObject::ClassNameIs(std::string_view Name) const { return ClassType()->ClassNameIs(Name); }
TClass TObject::ClassParent() const { return ClassType()->ClassParent(); }
bool TObject::InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }
PTypeInfo TObject::ClassInfo() const { return ClassType()->ClassInfo(); }

// BeforeDestruction runs while the object is still whole, before any destructor.
void TObject::Free() {
  BeforeDestruction();
  delete this;
}

// A derived class's entry hides an ancestor's of the same name, matched ignoring ASCII case; no
// match gives an empty TMethod.
TMethod TObject::MethodAddress(const std::string& Name) {
  for (TClass C = ClassType(); C; C = C->ClassParent())
    for (const auto& M : C->MethodTable())
      if (SameText(M.Name, Name)) return TMethod{M.Code, this};
  return {};
}

std::string TObject::MethodName(const TMethod& Method) const {
  if (!Method.Code) return {};
  for (TClass C = ClassType(); C; C = C->ClassParent())
    for (const auto& M : C->MethodTable())
      if (M.Code->SameAs(*Method.Code)) return M.Name;
  return {};
}

// ---------------------------------------------------------------------------
// TMetaClass
// ---------------------------------------------------------------------------

bool TMetaClass::ClassNameIs(std::string_view Name) const { return SameText(FClassName, Name); }

bool TMetaClass::InheritsFrom(TClass AClass) const {
  for (TClass C = this; C; C = C->FParent)
    if (C == AClass) return true;
  return false;
}

const TMetaClass::TMessageHandler* TMetaClass::MessageHandler(uint32_t Msg) const {
  for (const auto& [M, H] : FMessages)
    if (M == Msg) return &H;
  return nullptr;
}

// A class without a factory raises EInvalidOperation. If AfterConstruction throws, the object is
// freed and the exception rethrown, so callers never get a half-built object.
TObject* TMetaClass::Create(TObject* Arg) const {
  if (!FFactory) throw EInvalidOperation(Format(SAbstractClass, {FClassName}));
  TObject* O = FFactory(Arg);
  try {
    O->AfterConstruction();
  } catch (...) {
    O->Free();
    throw;
  }
  return O;
}
