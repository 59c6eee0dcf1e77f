// System: the root of the class library. Objects with class references,
// class names and published-method tables, and method pointers (a handler
// bound to an object) for events.
//
// Every class of the library declares itself with OMB_CLASS in its body and
// describes itself, published properties included, with OMB_IMPLEMENT_CLASS
// in its source file (see TypInfo.h for the builder).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TObject;
class TMetaClass;
struct TTypeInfo;
struct TPropInfo;
template <class T>
class TClassBuilder;

// A class reference: the descriptor of a class, shared by all its instances.
using TClass = const TMetaClass*;
using PTypeInfo = const TTypeInfo*;
using PPropInfo = const TPropInfo*;

// ---------------------------------------------------------------------------
// Sets
// ---------------------------------------------------------------------------

// A set of up to 32 elements of an enumeration, one bit per ordinal, as the
// platform stores published sets.
template <class E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Elements) {
    for (E El : Elements) FBits |= Bit(El);
  }
  static constexpr TSet FromBits(uint32_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }
  constexpr uint32_t Bits() const { return FBits; }

  constexpr bool Contains(E El) const { return (FBits & Bit(El)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E El) {
    FBits |= Bit(El);
    return *this;
  }
  constexpr TSet& Exclude(E El) {
    FBits &= ~Bit(El);
    return *this;
  }
  constexpr TSet operator+(TSet O) const { return FromBits(FBits | O.FBits); }
  constexpr TSet operator-(TSet O) const { return FromBits(FBits & ~O.FBits); }
  constexpr TSet operator*(TSet O) const { return FromBits(FBits & O.FBits); }
  constexpr bool operator==(const TSet& O) const = default;
  // Subset test, as `<=` on the platform's sets.
  constexpr bool operator<=(TSet O) const { return (FBits & ~O.FBits) == 0; }

private:
  static constexpr uint32_t Bit(E El) { return uint32_t(1) << static_cast<unsigned>(El); }
  uint32_t FBits = 0;
};

// ---------------------------------------------------------------------------
// Method pointers
// ---------------------------------------------------------------------------

// The code half of a method pointer: which method, independent of the object.
// Two codes are the same method when SameAs says so, which lets a root find
// the published name of a handler (MethodName) and streaming write it.
class TMethodCode {
public:
  virtual ~TMethodCode() = default;
  virtual bool SameAs(const TMethodCode& Other) const = 0;
};

// A method pointer: code plus the object it is bound to. "Assigned" means
// the code is set; Data may be nil for plain functions bound to no object.
struct TMethod {
  std::shared_ptr<const TMethodCode> Code;
  TObject* Data = nullptr;

  bool Assigned() const { return Code != nullptr; }
  bool operator==(const TMethod& Other) const;
};

template <class... A>
class TMethodCodeOf : public TMethodCode {
public:
  virtual void Invoke(TObject* Data, A... Args) const = 0;
};

// Code of a member function of class C.
template <class C, class... A>
class TMemberCode final : public TMethodCodeOf<A...> {
public:
  using TMember = void (C::*)(A...);
  explicit TMemberCode(TMember M) : FMember(M) {}
  void Invoke(TObject* Data, A... Args) const override { (static_cast<C*>(Data)->*FMember)(std::forward<A>(Args)...); }
  bool SameAs(const TMethodCode& Other) const override {
    auto* O = dynamic_cast<const TMemberCode*>(&Other);
    return O != nullptr && O->FMember == FMember;
  }

private:
  TMember FMember;
};

// Code of a free-standing callable (a lambda in a test, an adapter): it is
// only ever the same as itself.
template <class... A>
class TFunctionCode final : public TMethodCodeOf<A...> {
public:
  explicit TFunctionCode(std::function<void(A...)> F) : FFunction(std::move(F)) {}
  void Invoke(TObject*, A... Args) const override { FFunction(std::forward<A>(Args)...); }
  bool SameAs(const TMethodCode& Other) const override { return &Other == this; }

private:
  std::function<void(A...)> FFunction;
};

// An event: a typed method pointer. Assign a member function bound to an
// object, or any callable; test with `if (Event)`; call with `Event(args)`,
// which does nothing when the event is unassigned.
template <class... A>
class TEvent {
public:
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class C, class B>
  TEvent(C* Object, void (B::*Member)(A...)) {
    static_assert(std::is_base_of_v<B, C>, "the method must belong to the object's class");
    FMethod.Code = std::make_shared<TMemberCode<B, A...>>(Member);
    FMethod.Data = static_cast<B*>(Object);
  }
  template <class F,
            class = std::enable_if_t<std::is_invocable_v<F&, A...> && !std::is_base_of_v<TEvent, std::decay_t<F>>>>
  TEvent(F&& Function) {
    FMethod.Code = std::make_shared<TFunctionCode<A...>>(std::function<void(A...)>(std::forward<F>(Function)));
  }

  explicit operator bool() const { return FMethod.Assigned(); }
  bool operator==(const TEvent& Other) const { return FMethod == Other.FMethod; }

  void operator()(A... Args) const {
    if (FMethod.Code)
      static_cast<const TMethodCodeOf<A...>&>(*FMethod.Code).Invoke(FMethod.Data, std::forward<A>(Args)...);
  }

  const TMethod& Method() const { return FMethod; }
  // Whether a generic method pointer has this event's argument list.
  static bool Accepts(const TMethod& M) {
    return !M.Code || dynamic_cast<const TMethodCodeOf<A...>*>(M.Code.get()) != nullptr;
  }
  void SetMethod(const TMethod& M) { FMethod = M; }

private:
  TMethod FMethod;
};

// ---------------------------------------------------------------------------
// Objects and class references
// ---------------------------------------------------------------------------

// Declares the class-reference members of a class; put it first in the
// class body. `inherited` names the parent class, as in Parent::Paint().
#define OMB_CLASS(TName, TParent)                                    \
public:                                                              \
  using inherited = TParent;                                         \
  static TClass StaticClass();                                       \
  TClass ClassType() const override { return TName::StaticClass(); } \
                                                                     \
private:                                                             \
  friend class TClassBuilder<TName>;                                 \
  static void DeclareClass(TClassBuilder<TName>& C);

class TObject {
public:
  TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  static TClass StaticClass();
  virtual TClass ClassType() const;

  const std::string& ClassName() const;
  bool ClassNameIs(std::string_view Name) const;
  TClass ClassParent() const;
  bool InheritsFrom(TClass AClass) const;
  // Type information of the class (kind tkClass), with its published properties.
  PTypeInfo ClassInfo() const;

  // Published methods, found by name and by code.
  TMethod MethodAddress(const std::string& Name);
  std::string MethodName(const TMethod& Method) const;

  // The live object at an address (as handed through integers: window
  // message parameters, variants), or nil when none lives there.
  static TObject* FromAddress(intptr_t Address);

  // Runs once the whole object is constructed: class references call it
  // after creating; code that creates with new calls it where it matters.
  virtual void AfterConstruction() {}
  // Frees the object: BeforeDestruction runs while the whole object is
  // still alive, then the object is deleted.
  void Free();
  virtual void BeforeDestruction() {}

private:
  static void DeclareClass(TClassBuilder<TObject>& C);
  friend class TClassBuilder<TObject>;
};

// Frees the object, if any, and clears the reference.
template <class T>
void FreeAndNil(T*& Object) {
  T* O = Object;
  Object = nullptr;
  if (O) O->Free();
}

// Frees through Free() so that BeforeDestruction runs; for roots held by
// code rather than by an owner.
struct TFreeObject {
  void operator()(TObject* O) const {
    if (O) O->Free();
  }
};
template <class T>
using TObjectPtr = std::unique_ptr<T, TFreeObject>;

// The descriptor behind a class reference. Built once per class, on first
// use, by TClassBuilder; never destroyed.
class TMetaClass {
public:
  using TFactory = TObject* (*)(TObject* Arg);

  const std::string& ClassName() const { return FClassName; }
  bool ClassNameIs(std::string_view Name) const;
  TClass ClassParent() const { return FParent; }
  bool InheritsFrom(TClass AClass) const;
  PTypeInfo ClassInfo() const { return FTypeInfo.get(); }

  // Whether instances can be made by class reference (streaming needs it).
  bool CanCreate() const { return FFactory != nullptr; }
  // Makes an instance; Arg is the constructor's argument (the owner of a
  // component, the collection of a collection item). Raises when abstract.
  TObject* Create(TObject* Arg = nullptr) const;

  // Published properties in declaration order, ancestors first.
  const std::vector<PPropInfo>& PropList() const { return FPropList; }
  // Published methods declared by this class alone.
  struct TMethodEntry {
    std::string Name;
    std::shared_ptr<const TMethodCode> Code;
  };
  const std::vector<TMethodEntry>& MethodTable() const { return FMethods; }
  // Message methods declared by this class alone (not its ancestors'): the
  // handler of message Msg, which takes the message record, or nil.
  using TMessageHandler = std::function<void(TObject* Self, void* Message)>;
  const TMessageHandler* MessageHandler(uint32_t Msg) const;

private:
  template <class T>
  friend class TClassBuilder;
  friend struct TClassBuilderBase;
  TMetaClass() = default;

  std::string FClassName;
  TClass FParent = nullptr;
  TFactory FFactory = nullptr;
  std::unique_ptr<TTypeInfo> FTypeInfo;
  std::vector<PPropInfo> FPropList;
  // Properties declared (published or not) by this class and its ancestors,
  // for descendants that publish what an ancestor only declared.
  std::vector<std::shared_ptr<TPropInfo>> FDeclared;
  std::vector<std::shared_ptr<TPropInfo>> FOwned;
  std::vector<TMethodEntry> FMethods;
  std::vector<std::pair<uint32_t, TMessageHandler>> FMessages;
};
