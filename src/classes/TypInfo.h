// TypInfo: run-time type information for published properties, and the
// functions that list, read and write them by name.
//
// A class publishes its properties in its source file, one line each:
//
//   OMB_IMPLEMENT_CLASS(TControl) {
//     C.Prop("Left", &TControl::Left, &TControl::SetLeft);       // no default: always stored
//     C.Prop("Tag", &TComponent::FTag).Default(0);               // a field, read and written directly
//     C.Declare("Color", &TControl::Color, &TControl::SetColor).Default(clWindow);  // not published here
//   }
//   OMB_IMPLEMENT_CLASS(TPanel) {
//     C.Publish("Color");                                         // published from here on
//     C.Prop("Caption", &TPanel::Caption, &TPanel::SetCaption).Stored(&TPanel::IsCaptionStored);
//   }
//
// The property's type information comes from the accessor's C++ type:
// integers, bool, char, floating point, std::string, Variant, pointers to
// library classes, and the enumerations, sets, named integer types and
// events declared with the OMB_ENUM, OMB_SET, OMB_INTEGER_TYPE and
// OMB_EVENT macros below. Listing order is declaration order, ancestors
// first; a descendant that publishes what an ancestor only declared lists it
// at its own place, and one that re-declares a published property keeps the
// ancestor's place.
#pragma once

#include "classes/System.h"
#include "classes/SysUtils.h"
#include "classes/Variants.h"

#include <climits>
#include <concepts>
#include <variant>

// ---------------------------------------------------------------------------
// Type information
// ---------------------------------------------------------------------------

// The platform's ordinals, in the platform's order: a kind mask such as 1278
// (bits 1 to 7 and 10) means the same here.
enum TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray
};
using TTypeKinds = TSet<TTypeKind>;
inline constexpr TTypeKinds tkAny = TTypeKinds::FromBits((1u << (tkDynArray + 1)) - 1);
inline constexpr TTypeKinds tkMethods = {tkMethod};
inline constexpr TTypeKinds tkProperties = tkAny - tkMethods - TTypeKinds{tkUnknown};

enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeData {
  // tkInteger, tkChar, tkWChar, tkEnumeration, tkSet
  TOrdType OrdType = otSLong;
  // tkInteger, tkChar, tkWChar, tkEnumeration
  int32_t MinValue = 0;
  int32_t MaxValue = 0;
  // tkEnumeration: the full enumeration (itself unless a subrange), whose
  // NameList holds the identifiers by ordinal.
  PTypeInfo BaseType = nullptr;
  std::vector<std::string> NameList;
  // tkSet: the element type.
  PTypeInfo CompType = nullptr;
  // tkFloat
  TFloatType FloatType = ftDouble;
  // tkClass
  TClass ClassType = nullptr;
  PTypeInfo ParentInfo = nullptr;
  int16_t PropCount = 0;
  std::string UnitName;
  // tkInt64
  int64_t MinInt64Value = 0;
  int64_t MaxInt64Value = 0;
};
using PTypeData = const TTypeData*;

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  std::string Name;
  TTypeData Data;
};

// What a property's getter returns and its setter takes, by kind group:
// ordinals (and sets as bit masks) and Int64 as int64_t, floats as double,
// strings, objects, method pointers and variants.
using TPropValue = std::variant<int64_t, double, std::string, TObject*, TMethod, Variant>;

inline constexpr int32_t NoDefault = INT32_MIN;  // the platform's $80000000
inline constexpr int32_t NoIndex = INT32_MIN;

struct TPropInfo {
  // Resolved on use, so that classes can have properties of each other's types.
  PTypeInfo (*PropTypeRef)() = nullptr;
  std::string Name;
  int32_t Index = NoIndex;
  // For ordinal properties; NoDefault means the property is always stored.
  int32_t Default = NoDefault;
  // Position in the class's list of published properties.
  int16_t NameIndex = 0;
  std::function<TPropValue(TObject*)> GetProc;
  std::function<void(TObject*, const TPropValue&)> SetProc;  // empty when read-only
  std::function<bool(TObject*)> StoredProc;                  // empty: StoredConst decides
  bool StoredConst = true;

  PTypeInfo PropType() const { return PropTypeRef(); }
};
using TPropList = std::vector<PPropInfo>;

// Type information of a C++ type; specialised for each type a property may have.
template <class T, class Enable = void>
struct TTypeInfoOf {
  static_assert(sizeof(T) == 0, "no type information for this type: declare it with OMB_ENUM, OMB_SET, ...");
};
// The platform's TypeInfo(T).
template <class T>
PTypeInfo TypeInfo() {
  return TTypeInfoOf<T>::Get();
}

#define OMB_DECLARE_TYPEINFO(T) \
  template <>                   \
  struct TTypeInfoOf<T> {       \
    static PTypeInfo Get();     \
  };
OMB_DECLARE_TYPEINFO(signed char)     // ShortInt
OMB_DECLARE_TYPEINFO(unsigned char)   // Byte
OMB_DECLARE_TYPEINFO(short)           // SmallInt
OMB_DECLARE_TYPEINFO(unsigned short)  // Word
OMB_DECLARE_TYPEINFO(int)             // Integer
OMB_DECLARE_TYPEINFO(unsigned int)    // Cardinal
OMB_DECLARE_TYPEINFO(long)            // Int64
OMB_DECLARE_TYPEINFO(long long)       // Int64
OMB_DECLARE_TYPEINFO(bool)            // Boolean
OMB_DECLARE_TYPEINFO(char)            // Char
OMB_DECLARE_TYPEINFO(char16_t)        // WideChar
OMB_DECLARE_TYPEINFO(float)           // Single
OMB_DECLARE_TYPEINFO(double)          // Double
OMB_DECLARE_TYPEINFO(long double)     // Extended
OMB_DECLARE_TYPEINFO(std::string)     // String
OMB_DECLARE_TYPEINFO(Variant)         // Variant

template <class T>
struct TTypeInfoOf<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static PTypeInfo Get() { return T::StaticClass()->ClassInfo(); }
};

// Type information made once and kept for the life of the program.
PTypeInfo MakeEnumTypeInfo(const char* Name, const char* Identifiers);
PTypeInfo MakeEnumSubrangeTypeInfo(const char* Name, PTypeInfo Base, int First, int Last);
PTypeInfo MakeSetTypeInfo(const char* Name, PTypeInfo CompType);
PTypeInfo MakeIntegerTypeInfo(const char* Name, PTypeInfo Base);
PTypeInfo MakeMethodTypeInfo(const char* Name);
PTypeInfo MakeClassTypeInfo(TClass Class);

#define OMB_TYPEINFO_OF(TName, Make)      \
  template <>                             \
  struct TTypeInfoOf<TName> {             \
    static PTypeInfo Get() {              \
      static const PTypeInfo Info = Make; \
      return Info;                        \
    }                                     \
  };

// An enumeration whose identifiers are also its run-time names:
//   OMB_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
#define OMB_ENUM(TName, ...)            \
  enum TName : uint8_t { __VA_ARGS__ }; \
  OMB_TYPEINFO_OF(TName, MakeEnumTypeInfo(#TName, #__VA_ARGS__))
// The same, scoped, for identifiers that would clash (A4, Default, Custom).
#define OMB_SCOPED_ENUM(TName, ...)           \
  enum class TName : uint8_t { __VA_ARGS__ }; \
  OMB_TYPEINFO_OF(TName, MakeEnumTypeInfo(#TName, #__VA_ARGS__))
// A set of an enumeration: OMB_SET(TFontStyles, TFontStyle).
#define OMB_SET(TName, TEnum) \
  using TName = TSet<TEnum>;  \
  OMB_TYPEINFO_OF(TSet<TEnum>, MakeSetTypeInfo(#TName, TypeInfo<TEnum>()))
// A named integer type with its own type name: OMB_INTEGER_TYPE(TColor, int).
// Values convert explicitly: TColor(0x0000FF).
#define OMB_INTEGER_TYPE(TName, TBase) \
  enum TName : TBase {};               \
  OMB_TYPEINFO_OF(TName, MakeIntegerTypeInfo(#TName, TypeInfo<TBase>()))
// A subrange of an enumeration, as a type of its own:
//   OMB_ENUM_SUBRANGE(TBorderStyle, TFormBorderStyle, bsNone, bsSingle)
#define OMB_ENUM_SUBRANGE(TName, TBase, First, Last) \
  enum TName : uint8_t {};                           \
  OMB_TYPEINFO_OF(TName, MakeEnumSubrangeTypeInfo(#TName, TypeInfo<TBase>(), First, Last))
// An event type: OMB_EVENT(TNotifyEvent, TObject*).
#define OMB_EVENT(TName, ...)          \
  struct TName : TEvent<__VA_ARGS__> { \
    using TEvent::TEvent;              \
  };                                   \
  OMB_TYPEINFO_OF(TName, MakeMethodTypeInfo(#TName))

OMB_EVENT(TNotifyEvent, TObject*)

// ---------------------------------------------------------------------------
// Conversion between C++ property types and TPropValue
// ---------------------------------------------------------------------------
namespace PropValueDetail {

template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};

template <class T>
concept EventType = requires(const T& E) {
  { E.Method() } -> std::same_as<const TMethod&>;
};
template <class T>
concept ObjectPointer = std::is_pointer_v<T> && std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<T>>>;
template <class T>
concept Int64Type = std::is_same_v<T, long> || std::is_same_v<T, long long>;
template <class T>
concept OrdinalType = (std::is_integral_v<T> && !Int64Type<T>) || std::is_enum_v<T> || IsSet<T>::value;

template <class T>
TPropValue ToValue(const T& V) {
  if constexpr (IsSet<T>::value)
    return int64_t(V.Bits());
  else if constexpr (std::is_same_v<T, bool>)
    return int64_t(V ? 1 : 0);
  else if constexpr (std::is_same_v<T, char>)
    return int64_t(static_cast<unsigned char>(V));
  else if constexpr (std::is_enum_v<T>)
    return int64_t(static_cast<std::underlying_type_t<T>>(V));
  else if constexpr (std::is_integral_v<T>)
    return int64_t(V);
  else if constexpr (std::is_floating_point_v<T>)
    return double(V);
  else if constexpr (std::is_same_v<T, std::string>)
    return V;
  else if constexpr (ObjectPointer<T>)
    return static_cast<TObject*>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(V));
  else if constexpr (EventType<T>)
    return V.Method();
  else if constexpr (std::is_same_v<T, Variant>)
    return V;
  else
    static_assert(sizeof(T) == 0, "unsupported property type");
}

template <class T>
T FromValue(const TPropValue& V) {
  if constexpr (IsSet<T>::value)
    return T::FromBits(static_cast<uint32_t>(std::get<int64_t>(V)));
  else if constexpr (std::is_same_v<T, bool>)
    return std::get<int64_t>(V) != 0;
  else if constexpr (std::is_enum_v<T>)
    return static_cast<T>(static_cast<std::underlying_type_t<T>>(std::get<int64_t>(V)));
  else if constexpr (std::is_integral_v<T>)
    return static_cast<T>(std::get<int64_t>(V));
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(std::get<double>(V));
  else if constexpr (std::is_same_v<T, std::string>)
    return std::get<std::string>(V);
  else if constexpr (ObjectPointer<T>)
    return dynamic_cast<T>(std::get<TObject*>(V));
  else if constexpr (EventType<T>) {
    const TMethod& M = std::get<TMethod>(V);
    if (!T::Accepts(M)) throw EPropertyConvertError("Invalid property value");
    T E;
    E.SetMethod(M);
    return E;
  } else if constexpr (std::is_same_v<T, Variant>)
    return std::get<Variant>(V);
  else
    static_assert(sizeof(T) == 0, "unsupported property type");
}

template <class T>
int32_t OrdinalDefault(const T& V) {
  static_assert(OrdinalType<T>, "only ordinal and set properties have defaults");
  return static_cast<int32_t>(std::get<int64_t>(ToValue(V)));
}

}  // namespace PropValueDetail

// ---------------------------------------------------------------------------
// Declaring a class: OMB_IMPLEMENT_CLASS and TClassBuilder
// ---------------------------------------------------------------------------

// The parts of class building that do not depend on the class.
struct TClassBuilderBase {
  explicit TClassBuilderBase(TMetaClass* M) : FClass(M) {}
  TPropInfo& Add(std::shared_ptr<TPropInfo> P, bool Publish);
  TPropInfo& Publish(const std::string& Name);
  void AddMethod(const char* Name, std::shared_ptr<const TMethodCode> Code);
  void AddMessage(uint32_t Msg, TMetaClass::TMessageHandler Handler);
  static TMetaClass* Start(const char* Name, TClass Parent, TMetaClass::TFactory Factory);
  void Finish();

  TMetaClass* FClass;
};

template <class T>
class TClassBuilder : private TClassBuilderBase {
public:
  // Settings of one property, chained after Prop, Declare or Publish.
  class TPropBuilder {
  public:
    explicit TPropBuilder(TPropInfo& P) : FProp(P) {}
    template <class V>
    TPropBuilder& Default(const V& Value) {
      FProp.Default = PropValueDetail::OrdinalDefault(Value);
      return *this;
    }
    TPropBuilder& NoDefault() {
      FProp.Default = ::NoDefault;
      return *this;
    }
    TPropBuilder& Stored(bool Value) {
      FProp.StoredProc = nullptr;
      FProp.StoredConst = Value;
      return *this;
    }
    template <class B>
    TPropBuilder& Stored(bool (B::*Proc)() const) {
      static_assert(std::is_base_of_v<B, T>);
      FProp.StoredProc = [Proc](TObject* O) { return (static_cast<T*>(O)->*Proc)(); };
      return *this;
    }
    TPropBuilder& Index(int32_t Value) {
      FProp.Index = Value;
      return *this;
    }
    // A type other than the accessor's (a subrange, a named alias).
    TPropBuilder& Type(PTypeInfo (*TypeRef)()) {
      FProp.PropTypeRef = TypeRef;
      return *this;
    }

  private:
    TPropInfo& FProp;
  };

  // A published property read by Getter and written by Setter: member
  // functions or fields.
  template <class G, class S>
  TPropBuilder Prop(const char* Name, G Getter, S Setter) {
    return TPropBuilder(Add(Make(Name, Getter, Setter), true));
  }
  // A published property over a field (read and written directly), or a
  // read-only one over a getter.
  template <class M>
  TPropBuilder Prop(const char* Name, M FieldOrGetter) {
    if constexpr (std::is_member_object_pointer_v<M>)
      return TPropBuilder(Add(Make(Name, FieldOrGetter, FieldOrGetter), true));
    else
      return TPropBuilder(Add(Make(Name, FieldOrGetter, nullptr), true));
  }
  // A property that exists with its kind and default but is published only
  // by descendants that Publish it.
  template <class G, class S>
  TPropBuilder Declare(const char* Name, G Getter, S Setter) {
    return TPropBuilder(Add(Make(Name, Getter, Setter), false));
  }
  template <class M>
  TPropBuilder Declare(const char* Name, M FieldOrGetter) {
    if constexpr (std::is_member_object_pointer_v<M>)
      return TPropBuilder(Add(Make(Name, FieldOrGetter, FieldOrGetter), false));
    else
      return TPropBuilder(Add(Make(Name, FieldOrGetter, nullptr), false));
  }
  // Publishes a property an ancestor declared, or re-declares one it
  // published (to change its default or stored rule).
  TPropBuilder Publish(const char* Name) { return TPropBuilder(TClassBuilderBase::Publish(Name)); }
  // Publishes several in the order given.
  void Publish(std::initializer_list<const char*> Names) {
    for (const char* Name : Names) TClassBuilderBase::Publish(Name);
  }

  // A published method, found by MethodAddress and named by MethodName.
  template <class B, class... A>
  void Method(const char* Name, void (B::*Member)(A...)) {
    static_assert(std::is_base_of_v<B, T>);
    AddMethod(Name, std::make_shared<TMemberCode<B, A...>>(Member));
  }

  // A message method: the handler that Dispatch runs for message Msg on
  // objects of this class and its descendants (unless they declare their
  // own), with the message record:
  //   C.Message(WM_COMPONENT_SELECTED, &TInspector::WMComponentSelected);
  template <class B, class M>
  void Message(uint32_t Msg, void (B::*Member)(M&)) {
    static_assert(std::is_base_of_v<B, T>);
    AddMessage(Msg,
               [Member](TObject* Self, void* Record) { (static_cast<T*>(Self)->*Member)(*static_cast<M*>(Record)); });
  }

  static TClass Build(const char* Name, void (*Declare)(TClassBuilder&)) {
    TClass Parent = nullptr;
    if constexpr (!std::is_same_v<T, TObject>) {
      static_assert(std::is_base_of_v<typename T::inherited, T>, "OMB_CLASS names the wrong parent");
      Parent = T::inherited::StaticClass();
    }
    TClassBuilder B(Start(Name, Parent, Factory()));
    Declare(B);
    B.Finish();
    return B.FClass;
  }

private:
  explicit TClassBuilder(TMetaClass* M) : TClassBuilderBase(M) {}

  static TMetaClass::TFactory Factory() {
    if constexpr (std::is_abstract_v<T>) {
      return nullptr;
    } else if constexpr (requires { typename T::TCreateArg; }) {
      using A = typename T::TCreateArg;
      if constexpr (std::is_constructible_v<T, A*>)
        return [](TObject* Arg) -> TObject* { return new T(static_cast<A*>(Arg)); };
      else
        return nullptr;
    } else if constexpr (std::is_default_constructible_v<T>) {
      return [](TObject*) -> TObject* { return new T(); };
    } else {
      return nullptr;
    }
  }

  // Value type and reader of a getter: const or non-const member function,
  // or field.
  template <class B, class R>
  static auto Reader(R (B::*M)() const) {
    return [M](TObject* O) -> TPropValue {
      return PropValueDetail::ToValue<std::remove_cvref_t<R>>((static_cast<T*>(O)->*M)());
    };
  }
  template <class B, class R>
  static auto Reader(R (B::*M)()) {
    return [M](TObject* O) -> TPropValue {
      return PropValueDetail::ToValue<std::remove_cvref_t<R>>((static_cast<T*>(O)->*M)());
    };
  }
  template <class B, class V>
  requires(!std::is_function_v<V>) static auto Reader(V B::*F) {
    return [F](TObject* O) -> TPropValue { return PropValueDetail::ToValue<V>(static_cast<T*>(O)->*F); };
  }
  template <class B, class R>
  static R ValueOf(R (B::*)() const);
  template <class B, class R>
  static R ValueOf(R (B::*)());
  template <class B, class V>
  requires(!std::is_function_v<V>) static V ValueOf(V B::*);

  template <class V, class B, class P>
  static auto Writer(void (B::*M)(P)) {
    return [M](TObject* O, const TPropValue& X) { (static_cast<T*>(O)->*M)(PropValueDetail::FromValue<V>(X)); };
  }
  template <class V, class B, class F>
  requires(!std::is_function_v<F>) static auto Writer(F B::*Field) {
    return [Field](TObject* O, const TPropValue& X) { static_cast<T*>(O)->*Field = PropValueDetail::FromValue<F>(X); };
  }

  template <class G, class S>
  static std::shared_ptr<TPropInfo> Make(const char* Name, G Getter, S Setter) {
    using V = std::remove_cvref_t<decltype(ValueOf(Getter))>;
    auto P = std::make_shared<TPropInfo>();
    P->Name = Name;
    P->PropTypeRef = &TTypeInfoOf<V>::Get;
    P->GetProc = Reader(Getter);
    if constexpr (!std::is_same_v<S, std::nullptr_t>) P->SetProc = Writer<V>(Setter);
    return P;
  }
};

// Stores Value in Field; true when that changed it. The step every setter
// that announces a change takes:
//   void TFont::SetColor(TColor Value) { if (SetField(FColor, Value)) Changed(); }
template <class T, class V>
bool SetField(T& Field, V&& Value) {
  if (Field == Value) return false;
  Field = std::forward<V>(Value);
  return true;
}

// A property kept in a field, with the usual accessors; declare it in the
// class body and publish it with C.Prop("Name", &T::Name, &T::SetName):
//   OMB_FIELD(int, Copies, 1)     int Copies() const; void SetCopies(int);
// OMB_FIELD_CHANGED runs a statement after the value changed (a repaint).
// Both leave the class body in private access.
#define OMB_FIELD(Type, Name, Init)                          \
public:                                                      \
  Type Name() const { return F##Name; }                      \
  void Set##Name(Type Value) { F##Name = std::move(Value); } \
                                                             \
private:                                                     \
  Type F##Name = Init;
#define OMB_FIELD_CHANGED(Type, Name, Init, OnChange)  \
public:                                                \
  Type Name() const { return F##Name; }                \
  void Set##Name(Type Value) {                         \
    if (SetField(F##Name, std::move(Value))) OnChange; \
  }                                                    \
                                                       \
private:                                               \
  Type F##Name = Init;

// Defines StaticClass of TName and opens the body of its declaration:
//   OMB_IMPLEMENT_CLASS(TFoo) { C.Prop(...); }
#define OMB_IMPLEMENT_CLASS(TName)                                                         \
  TClass TName::StaticClass() {                                                            \
    static const TClass Class = TClassBuilder<TName>::Build(#TName, &TName::DeclareClass); \
    return Class;                                                                          \
  }                                                                                        \
  void TName::DeclareClass([[maybe_unused]] TClassBuilder<TName>& C)

// ---------------------------------------------------------------------------
// Property access by name, with the platform's conversions
// ---------------------------------------------------------------------------

PTypeData GetTypeData(PTypeInfo TypeInfo);

// The identifier of an ordinal of an enumeration (the number itself for an
// integer type); empty when out of range.
std::string GetEnumName(PTypeInfo TypeInfo, int Value);
// The ordinal of an identifier, ignoring case; -1 when there is none. For
// an integer type, the number the text stands for.
int GetEnumValue(PTypeInfo TypeInfo, std::string_view Name);

// Published properties in listing order (ancestors first); PropCount entries.
void GetPropInfos(PTypeInfo TypeInfo, TPropList& PropList);
// Published properties of the given kinds, sorted by name; returns the count.
int GetPropList(PTypeInfo TypeInfo, TTypeKinds TypeKinds, TPropList& PropList);
// Found by name, ignoring case; nil when absent (or of another kind).
PPropInfo GetPropInfo(PTypeInfo TypeInfo, std::string_view PropName);
PPropInfo GetPropInfo(TClass AClass, std::string_view PropName, TTypeKinds AKinds = tkAny);
PPropInfo GetPropInfo(const TObject* Instance, std::string_view PropName, TTypeKinds AKinds = tkAny);
// As GetPropInfo, raising EPropertyError "Property X does not exist".
PPropInfo FindPropInfo(const TObject* Instance, std::string_view PropName);

bool IsPublishedProp(const TObject* Instance, std::string_view PropName);
bool IsPublishedProp(TClass AClass, std::string_view PropName);
bool IsStoredProp(TObject* Instance, PPropInfo PropInfo);
bool IsStoredProp(TObject* Instance, std::string_view PropName);
TTypeKind PropType(const TObject* Instance, std::string_view PropName);
TTypeKind PropType(TClass AClass, std::string_view PropName);
bool PropIsType(const TObject* Instance, std::string_view PropName, TTypeKind Kind);

// Ordinals: integers, characters, enumerations, sets (as bit masks), and
// objects (as addresses). Writing checks the type's range.
int64_t GetOrdProp(TObject* Instance, PPropInfo PropInfo);
int64_t GetOrdProp(TObject* Instance, std::string_view PropName);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, int64_t Value);
void SetOrdProp(TObject* Instance, std::string_view PropName, int64_t Value);

std::string GetEnumProp(TObject* Instance, PPropInfo PropInfo);
std::string GetEnumProp(TObject* Instance, std::string_view PropName);
// Raises EPropertyConvertError "Invalid property element: X" for an unknown identifier.
void SetEnumProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value);
void SetEnumProp(TObject* Instance, std::string_view PropName, std::string_view Value);

// "a,b", or "[a,b]" with Brackets.
std::string SetToString(PPropInfo PropInfo, int64_t Value, bool Brackets = false);
// Accepts "[a, b]" and "a,b"; raises for an unknown element.
int64_t StringToSet(PPropInfo PropInfo, std::string_view Value);
std::string GetSetProp(TObject* Instance, PPropInfo PropInfo, bool Brackets = false);
std::string GetSetProp(TObject* Instance, std::string_view PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value);
void SetSetProp(TObject* Instance, std::string_view PropName, std::string_view Value);

std::string GetStrProp(TObject* Instance, PPropInfo PropInfo);
std::string GetStrProp(TObject* Instance, std::string_view PropName);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, std::string_view Value);
void SetStrProp(TObject* Instance, std::string_view PropName, std::string_view Value);

double GetFloatProp(TObject* Instance, PPropInfo PropInfo);
double GetFloatProp(TObject* Instance, std::string_view PropName);
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, double Value);
void SetFloatProp(TObject* Instance, std::string_view PropName, double Value);

int64_t GetInt64Prop(TObject* Instance, PPropInfo PropInfo);
void SetInt64Prop(TObject* Instance, PPropInfo PropInfo, int64_t Value);

Variant GetVariantProp(TObject* Instance, PPropInfo PropInfo);
void SetVariantProp(TObject* Instance, PPropInfo PropInfo, const Variant& Value);

// The object held, or nil when it is not of MinClass.
TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo, TClass MinClass = nullptr);
TObject* GetObjectProp(TObject* Instance, std::string_view PropName, TClass MinClass = nullptr);
// Sets the object when it is nil or of the property's class; otherwise
// leaves the property as it is, as the platform does.
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value);
void SetObjectProp(TObject* Instance, std::string_view PropName, TObject* Value);
// The declared class of an object property.
TClass GetObjectPropClass(TObject* Instance, PPropInfo PropInfo);
TClass GetObjectPropClass(TObject* Instance, std::string_view PropName);

TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo);
TMethod GetMethodProp(TObject* Instance, std::string_view PropName);
// Raises EPropertyConvertError when the method's arguments do not fit.
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value);
void SetMethodProp(TObject* Instance, std::string_view PropName, const TMethod& Value);

// Properties by name as variants and as text come with these.
#include "classes/PropText.h"
