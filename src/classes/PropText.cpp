/*
 * Reads and writes published properties by name, as text in the component-stream notation and as
 * variants. A text call first locates the property as a TTarget (holding object, property info,
 * owning component, full path), then TextOf or SetTextOf converts by type kind, parsing with
 * TParser and printing with the same helpers the stream converter uses. References go through the
 * component's pending-reference list, so a name that a stream could not resolve yet can be shown
 * and written back unchanged. The variant entry points switch on the kind directly and use
 * SetReference for component names.
 */
#include "classes/PropText.h"

#include "classes/Classes.h"
#include "classes/Consts.h"
#include "classes/ObjectText.h"

namespace {

// A property reached by name: the object that holds it, and the component
// and path it is known by (pending references are kept by those).
struct TTarget {
  // The object whose property is read or set; for a dotted path this is the last sub-object
  // reached, not the instance.
  TObject* Holder;
  PPropInfo Prop;
  // The instance passed in when it is a component, else null; pending references are kept under it
  // and Path, and events and names are resolved from its lookup root.
  TComponent* Component;
  // The full path as given ("Font.Color"), not only its last part, so each sub-object property has
  // its own pending entry.
  std::string Path;
};

// For a property given by info, the instance is its own holder and the path is the bare property
// name.
TTarget Locate(TObject* Instance, PPropInfo P) { return {Instance, P, dynamic_cast<TComponent*>(Instance), P->Name}; }

// Walks "Font.Color" down the sub-objects the instance owns; a path does
// not lead on into another component.
TTarget Locate(TObject* Instance, std::string_view Path) {
  TObject* Holder = Instance;
  std::string_view Rest = Path;
  // Each pass looks up the part before the next dot on the current holder; for "Frame.DrawTop" it
  // fetches Frame from the instance and leaves "DrawTop" for the final lookup.
  for (size_t Dot; (Dot = Rest.find('.')) != std::string_view::npos; Rest = Rest.substr(Dot + 1)) {
    PPropInfo Sub = FindPropInfo(Holder, Rest.substr(0, Dot));
    TObject* Next = Sub->PropType()->Kind == tkClass ? GetObjectProp(Holder, Sub) : nullptr;
    // A non-class part, an unassigned object or a component all stop the walk, since a component
    // there would be a reference rather than an owned sub-object.
    if (!Next || dynamic_cast<TComponent*>(Next)) throw EPropertyError(Format("%s: %s", {SInvalidPropertyPath, Path}));
    Holder = Next;
  }
  // Component stays the starting instance, not the sub-object, so references inside sub-objects
  // are named from the instance's root.
  return {Holder, FindPropInfo(Holder, Rest), dynamic_cast<TComponent*>(Instance), std::string(Path)};
}

// The root a stream of the component would be written from: references
// are named from it and events are its methods.
TComponent* LookupRoot(TComponent* Component) {
  // An owned component is named from its owner; an unowned one is its own root; null stays null.
  return Component && Component->Owner() ? Component->Owner() : Component;
}

[[noreturn]] void NotAValue(PPropInfo P, std::string_view Text) {
  throw EPropertyConvertError(Format("'%s' is not a value of %s (%s)", {Text, P->Name, P->PropType()->Name}));
}

bool IsComponentClass(TClass C) { return C && C->InheritsFrom(TComponent::StaticClass()); }

// A string as streams write it: as a wide string when it holds other
// characters than ASCII, else (and when it is not UTF-8) byte for byte.
std::string StringText(const std::string& S) {
  // Valid UTF-8 with non-ASCII characters goes through UTF-16 so each character becomes one #code;
  // ASCII, or bytes that are not UTF-8, are quoted byte for byte.
  return !IsAscii(S) && IsUtf8(S) ? QuotedText(std::u16string_view(Utf8ToUtf16(S))) : QuotedText(std::string_view(S));
}

std::string VariantText(const Variant& V) {
  switch (V.VarType()) {
    case varEmpty: return {};
    case varNull: return "Null";
    case varBoolean: return V.AsBoolean() ? "True" : "False";
    case varString: return StringText(V.AsString());
    // Ordinal variants print as integers; every other type falls to the float form.
    default: return V.IsOrdinal() ? IntToStr(V.AsInt64()) : FloatText(V.AsDouble());
  }
}

std::string TextOf(const TTarget& T) {
  TObject* I = T.Holder;
  PPropInfo P = T.Prop;
  PTypeInfo Type = P->PropType();
  switch (Type->Kind) {
    case tkInteger:
    case tkEnumeration: {
      int64_t V = GetOrdProp(I, P);
      std::string Ident;
      // A value with a named constant shows its identifier (clRed), any other value its decimal
      // number.
      return OrdinalToIdent(Type, V, Ident) ? Ident : IntToStr(V);
    }
    case tkChar: return QuotedText(std::string_view(std::string(1, static_cast<char>(GetOrdProp(I, P)))));
    case tkWChar: return QuotedText(std::u16string_view(std::u16string(1, static_cast<char16_t>(GetOrdProp(I, P)))));
    case tkSet: {
      int64_t V = GetOrdProp(I, P);
      std::vector<std::string> Elements;
      // Only the low 32 bits are tested; each set bit E adds the name of element E, so a value of
      // 5 lists elements 0 and 2.
      for (int E = 0; E < 32; ++E)
        if (V & (int64_t(1) << E)) Elements.push_back(GetEnumName(Type->Data.CompType, E));
      return SetElementsText(Elements);
    }
    case tkFloat: return FloatText(GetFloatProp(I, P));
    case tkString:
    case tkLString:
    case tkWString: return StringText(GetStrProp(I, P));
    case tkInt64: return IntToStr(GetInt64Prop(I, P));
    case tkVariant: return VariantText(GetVariantProp(I, P));
    case tkMethod: {
      TMethod M = GetMethodProp(I, P);
      TComponent* Root = LookupRoot(T.Component);
      // An event shows as the root's name for the handler; with no handler or no root the text is
      // empty.
      return M.Assigned() && Root ? Root->MethodName(M) : std::string();
    }
    case tkClass: {
      TObject* O = GetObjectProp(I, P);
      if (auto* C = dynamic_cast<TComponent*>(O)) return ReferenceName(C, LookupRoot(T.Component));
      // An unassigned component reference shows the name a stream left pending for this component
      // and path, and is empty when the holder is no component.
      if (IsComponentClass(Type->Data.ClassType))
        return T.Component ? PendingReference(T.Component, T.Path) : std::string();
      // Any other object shows only its class in parentheses, such as "(TFont)".
      return "(" + Type->Data.ClassType->ClassName() + ")";
    }
    default: throw EPropertyError(Format(SInvalidPropertyType, {Type->Name}));
  }
}

// The component a name stands for from a holder that is no component:
// only global components and theirs.
TComponent* ResolveGlobal(std::string_view Name) {
  size_t Dot = Name.find('.');
  // A plain name is a global component; "Module.Name" finds the global Module, then Name among its
  // components.
  if (Dot == std::string_view::npos) return FindGlobalComponent(Name);
  TComponent* Module = FindGlobalComponent(Name.substr(0, Dot));
  return Module ? Module->FindComponent(Name.substr(Dot + 1)) : nullptr;
}

// Points a reference at the component Name stands for, or at nothing for
// an empty name; either way the name a stream left pending for it goes.
void SetReference(const TTarget& T, std::string_view Name) {
  TClass Class = T.Prop->PropType()->Data.ClassType;
  if (!IsComponentClass(Class)) throw EPropertyError(Format("%s has no text form", {T.Prop->Name}));
  TComponent* Target = nullptr;
  if (!Name.empty()) {
    // Writing back what is shown of a reference still pending keeps it.
    if (T.Component && !GetObjectProp(T.Holder, T.Prop) && SameText(PendingReference(T.Component, T.Path), Name))
      return;
    // A component holder resolves the name from its own context; any other holder only among
    // global components.
    Target = T.Component ? ResolveReference(T.Component, Name) : ResolveGlobal(Name);
    if (!Target) throw EPropertyConvertError(Format("Component '%s' not found for %s", {Name, T.Prop->Name}));
    if (!Target->InheritsFrom(Class))
      throw EPropertyConvertError(
          Format("'%s' is a %s, not a %s, for %s", {Name, Target->ClassName(), Class->ClassName(), T.Prop->Name}));
  }
  SetObjectProp(T.Holder, T.Prop, Target);
  // The pending entry is dropped both when a component is assigned and when the reference is
  // cleared, so later text shows the new state.
  if (T.Component) RemovePendingReference(T.Component, T.Path);
}

// Quoted runs and codes joined by '+', as the converter reads them.
struct TParsedString {
  std::string Bytes;
  std::u16string Wide;
  bool IsWide = false;
  // Bytes and Wide are built in parallel from every piece; IsWide is set once any piece was a wide
  // string, and only then is the UTF-16 form converted.
  std::string Utf8() const { return IsWide ? Utf16ToUtf8(Wide) : Bytes; }
};

TParsedString ParseString(TParser& Parser, PPropInfo P, std::string_view Text) {
  auto IsString = [&] { return Parser.Token() == TParser::toString || Parser.Token() == TParser::toWString; };
  if (!IsString()) NotAValue(P, Text);
  TParsedString R;
  do {
    R.IsWide = R.IsWide || Parser.Token() == TParser::toWString;
    R.Bytes += Parser.TokenString();
    R.Wide += Parser.TokenWideString();
    // Pieces joined by '+' are concatenated; after '+' another string must follow. The loop leaves
    // the token after the last string current for End to check.
    if (Parser.NextToken() != '+') break;
    Parser.NextToken();
    if (!IsString()) NotAValue(P, Text);
  } while (true);
  return R;
}

int64_t ParseOrdinal(TParser& Parser, PTypeInfo Type, PPropInfo P, std::string_view Text) {
  int64_t V = 0;
  // Identifiers are looked up in the type (enumeration names or integer constants); a bare number
  // is accepted only for integer kinds, so an enumeration cannot be given by ordinal.
  if (Parser.Token() == TParser::toSymbol) {
    if (!IdentToOrdinal(Type, Parser.TokenString(), V)) NotAValue(P, Text);
  } else if (Parser.Token() == TParser::toInteger && Type->Kind == tkInteger) {
    V = Parser.TokenInt();
  } else {
    NotAValue(P, Text);
  }
  Parser.NextToken();
  return V;
}

int64_t ParseSet(TParser& Parser, PTypeInfo Type, PPropInfo P, std::string_view Text) {
  PTypeInfo Comp = Type->Data.CompType;
  if (Parser.Token() != '[') NotAValue(P, Text);
  int64_t Bits = 0;
  Parser.NextToken();
  while (Parser.Token() != ']') {
    int64_t E;
    // Each element is an identifier of the component type within its MaxValue; "[fsBold,
    // fsItalic]" with ordinals 0 and 1 gives bits 3, and "[]" gives 0.
    if (Parser.Token() != TParser::toSymbol || !IdentToOrdinal(Comp, Parser.TokenString(), E) ||
        E > Comp->Data.MaxValue)
      NotAValue(P, Text);
    Bits |= int64_t(1) << E;
    if (Parser.NextToken() == ',')
      Parser.NextToken();
    else if (Parser.Token() != ']')
      NotAValue(P, Text);
  }
  Parser.NextToken();
  return Bits;
}

Variant ParseVariant(TParser& Parser, PPropInfo P, std::string_view Text) {
  switch (Parser.Token()) {
    case TParser::toString:
    case TParser::toWString: return ParseString(Parser, P, Text).Utf8();
    case TParser::toInteger: {
      int64_t V = Parser.TokenInt();
      Parser.NextToken();
      // Integers that fit 32 bits become an int variant, larger ones a 64-bit one.
      if (V >= INT32_MIN && V <= INT32_MAX) return static_cast<int>(V);
      return static_cast<long long>(V);
    }
    case TParser::toFloat: {
      long double V = Parser.TokenFloat();
      // A number marked 'c' (currency) is divided by 10000, so a token value of 12345 gives
      // 1.2345.
      if (Parser.FloatType() == 'c') V /= 10000;
      Parser.NextToken();
      return static_cast<double>(V);
    }
    case TParser::toSymbol: {
      std::string S = Parser.TokenString();
      Parser.NextToken();
      if (SameText(S, "True")) return true;
      if (SameText(S, "False")) return false;
      if (SameText(S, "Null")) return Variant::Null();
      // "Null" gives the null variant and "nil" the empty one; any other identifier is rejected.
      if (SameText(S, "nil")) return Variant();
      NotAValue(P, Text);
    }
    default: NotAValue(P, Text);
  }
}

void SetTextOf(const TTarget& T, std::string_view Text) {
  TObject* I = T.Holder;
  PPropInfo P = T.Prop;
  PTypeInfo Type = P->PropType();
  // Read-only properties are refused before any parsing.
  if (!P->SetProc) throw EPropertyError(Format("%s: %s", {SReadOnlyProperty, P->Name}));
  std::string Value = Trim(Text);
  bool Nothing = Value.empty() || SameText(Value, "nil");
  switch (Type->Kind) {
    case tkClass:
      // Empty or "nil" clears a reference or an event; a string takes only the empty text as
      // empty, so "nil" for a string goes on to parsing and is rejected as not quoted.
      if (Nothing) return SetReference(T, {});
      break;
    case tkMethod:
      if (Nothing) return SetMethodProp(I, P, TMethod());
      break;
    case tkString:
    case tkLString:
    case tkWString:
      if (Value.empty()) return SetStrProp(I, P, {});
      break;
    default: break;
  }
  // Every other kind has no empty value.
  if (Value.empty()) NotAValue(P, Text);

  // Parser errors are turned into NotAValue, so callers always see the text and property named
  // rather than a parser position.
  try {
    TParser Parser(Value);
    // The whole text must be consumed: "alClient x" is rejected after alClient parses.
    auto End = [&] {
      if (Parser.Token() != TParser::toEOF) NotAValue(P, Text);
    };
    switch (Type->Kind) {
      case tkInteger:
      case tkEnumeration: {
        int64_t V = ParseOrdinal(Parser, Type, P, Text);
        End();
        return SetOrdProp(I, P, V);
      }
      case tkSet: {
        int64_t V = ParseSet(Parser, Type, P, Text);
        End();
        return SetOrdProp(I, P, V);
      }
      case tkChar:
      case tkWChar: {
        TParsedString S = ParseString(Parser, P, Text);
        End();
        // One character: a byte, or a wide character within the type.
        if (!S.IsWide && S.Bytes.size() == 1) return SetOrdProp(I, P, static_cast<unsigned char>(S.Bytes[0]));
        if (S.Wide.size() != 1 || (Type->Kind == tkChar && S.Wide[0] > 255)) NotAValue(P, Text);
        return SetOrdProp(I, P, S.Wide[0]);
      }
      case tkString:
      case tkLString:
      case tkWString: {
        TParsedString S = ParseString(Parser, P, Text);
        End();
        return SetStrProp(I, P, S.Utf8());
      }
      case tkFloat: {
        // A number with an 's', 'c' or 'd' suffix is refused for floats; plain integers are
        // accepted.
        if ((Parser.Token() != TParser::toInteger && Parser.Token() != TParser::toFloat) || Parser.FloatType())
          NotAValue(P, Text);
        long double V = Parser.TokenFloat();
        Parser.NextToken();
        End();
        return SetFloatProp(I, P, static_cast<double>(V));
      }
      case tkInt64: {
        if (Parser.Token() != TParser::toInteger) NotAValue(P, Text);
        int64_t V = Parser.TokenInt();
        Parser.NextToken();
        End();
        return SetInt64Prop(I, P, V);
      }
      case tkVariant: {
        Variant V = ParseVariant(Parser, P, Text);
        End();
        return SetVariantProp(I, P, V);
      }
      case tkMethod: {
        if (Parser.Token() != TParser::toSymbol) NotAValue(P, Text);
        std::string Name = Parser.TokenString();
        Parser.NextToken();
        End();
        TComponent* Root = LookupRoot(T.Component);
        // The handler is looked up by method name on the lookup root; without a root every name
        // fails.
        TMethod M = Root ? Root->MethodAddress(Name) : TMethod();
        if (!M.Assigned()) throw EMethodNotFound(Format("Method '%s' not found", {Name}));
        return SetMethodProp(I, P, M);
      }
      case tkClass: {
        if (Parser.Token() != TParser::toSymbol) NotAValue(P, Text);
        // Reads dotted names such as dmSales.qryOrders as one identifier.
        std::string Name = Parser.TokenComponentIdent();
        Parser.NextToken();
        End();
        return SetReference(T, Name);
      }
      default: throw EPropertyError(Format(SInvalidPropertyType, {Type->Name}));
    }
  } catch (const EParserError&) {
    NotAValue(P, Text);
  }
}

// A character property takes its code, or a text of exactly one character.
int64_t CharValue(PPropInfo P, const Variant& Value) {
  // Non-string values are taken as the code; a string must be exactly one UTF-16 unit after
  // conversion, so "€" gives 8364 and "ab" raises.
  if (!Value.IsString()) return Value.AsInt64();
  std::string S = Value.AsString();
  std::u16string W = Utf8ToUtf16(S);
  if (W.size() == 1) return W[0];
  throw EPropertyConvertError(Format("'%s' is not a single character for %s", {S, P->Name}));
}

// An integer given as text: a number, or one of its type's constants.
int64_t IntegerValue(PPropInfo P, const Variant& Value) {
  if (!Value.IsString()) return Value.AsInt64();
  int64_t V;
  // Named constants are tried first, so "clRed" works; a type without a constant map lets the
  // variant's own conversion error pass through, while one with a map reports the text as not a
  // value of the property.
  if (IdentToOrdinal(P->PropType(), Trim(Value.AsString()), V)) return V;
  if (!FindIdentToInt(P->PropType())) return Value.AsInt64();
  try {
    return Value.AsInt64();
  } catch (const Exception&) {
    NotAValue(P, Value.AsString());
  }
}

// A float given as text, in the user's notation or the streams' one.
double FloatValue(const Variant& Value) {
  double D;
  // The user's format settings are tried first, then the invariant '.' notation; text neither
  // accepts falls to the variant's conversion.
  if (Value.IsString() &&
      (TryStrToFloat(Value.AsString(), D) || TryStrToFloat(Value.AsString(), D, InvariantFormatSettings())))
    return D;
  return Value.AsDouble();
}

}  // namespace

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

std::string GetPropText(TObject* Instance, PPropInfo PropInfo) { return TextOf(Locate(Instance, PropInfo)); }

std::string GetPropText(TObject* Instance, std::string_view PropPath) { return TextOf(Locate(Instance, PropPath)); }

void SetPropText(TObject* Instance, PPropInfo PropInfo, std::string_view Text) {
  SetTextOf(Locate(Instance, PropInfo), Text);
}

void SetPropText(TObject* Instance, std::string_view PropPath, std::string_view Text) {
  SetTextOf(Locate(Instance, PropPath), Text);
}

// ---------------------------------------------------------------------------
// Variants
// ---------------------------------------------------------------------------

Variant GetPropValue(TObject* Instance, std::string_view PropName, bool PreferStrings) {
  PPropInfo P = FindPropInfo(Instance, PropName);
  PTypeInfo T = P->PropType();
  switch (T->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar: {
      int64_t V = GetOrdProp(Instance, P);
      // Ordinals fitting 32 bits come back as int, wider values as 64-bit.
      if (V >= INT32_MIN && V <= INT32_MAX) return static_cast<int>(V);
      return static_cast<long long>(V);
    }
    // An object comes back as its address, which SetPropValue accepts in return.
    case tkClass: return static_cast<long long>(GetOrdProp(Instance, P));
    case tkEnumeration:
      if (PreferStrings) return GetEnumProp(Instance, P);
      // An enumeration based on bool comes back as a Boolean, not 0 or 1.
      if (T->Data.BaseType == TypeInfo<bool>()) return GetOrdProp(Instance, P) != 0;
      return static_cast<int>(GetOrdProp(Instance, P));
    case tkSet:
      if (PreferStrings) return GetSetProp(Instance, P);
      return static_cast<int>(GetOrdProp(Instance, P));
    case tkFloat: return GetFloatProp(Instance, P);
    // An event gives its type's name, not the handler.
    case tkMethod: return T->Name;
    case tkString:
    case tkLString:
    case tkWString: return GetStrProp(Instance, P);
    case tkVariant: return GetVariantProp(Instance, P);
    case tkInt64: return static_cast<long long>(GetInt64Prop(Instance, P));
    default: throw EPropertyConvertError(Format(SInvalidPropertyType, {T->Name}));
  }
}

void SetPropValue(TObject* Instance, std::string_view PropName, const Variant& Value) {
  PPropInfo P = FindPropInfo(Instance, PropName);
  PTypeInfo T = P->PropType();
  switch (T->Kind) {
    case tkInteger: SetOrdProp(Instance, P, IntegerValue(P, Value)); break;
    case tkChar:
    case tkWChar: SetOrdProp(Instance, P, CharValue(P, Value)); break;
    case tkEnumeration:
      // Text is matched as an identifier, a Boolean becomes 0 or 1, and any other value is taken
      // as the ordinal.
      if (Value.IsString())
        SetEnumProp(Instance, P, Trim(Value.AsString()));
      else if (Value.VarType() == varBoolean)
        SetOrdProp(Instance, P, Value.AsBoolean() ? 1 : 0);
      else
        SetOrdProp(Instance, P, Value.AsInt64());
      break;
    case tkSet:
      // An ordinal is taken as the raw bits; anything else as text, an identifier list.
      if (Value.IsOrdinal())
        SetOrdProp(Instance, P, Value.AsInt64());
      else
        SetSetProp(Instance, P, VarToStr(Value));
      break;
    case tkFloat: SetFloatProp(Instance, P, FloatValue(Value)); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(Instance, P, VarToStr(Value)); break;
    case tkVariant: SetVariantProp(Instance, P, Value); break;
    case tkInt64: SetInt64Prop(Instance, P, Value.AsInt64()); break;
    case tkClass: {
      // A component by name, as the text form gives it.
      int64_t Address;
      // A string that is not an integer is a component name; a numeric string falls through and is
      // taken as an address.
      if (Value.IsString() && !TryStrToInt64(Trim(Value.AsString()), Address)) {
        SetReference(Locate(Instance, P), Trim(Value.AsString()));
        break;
      }
      // Or an object by address, as GetPropValue gives it. Only a live object
      // is taken: an address is never dereferenced blindly.
      TObject* O = TObject::FromAddress(Value.AsInt64());
      // Zero clears the property; any other address must map to a live object of the property's
      // class.
      if (Value.AsInt64() != 0 && (!O || !O->InheritsFrom(T->Data.ClassType)))
        throw EPropertyConvertError(SInvalidPropertyValue);
      SetObjectProp(Instance, P, O);
      break;
    }
    default: throw EPropertyConvertError(Format(SInvalidPropertyType, {T->Name}));
  }
}
