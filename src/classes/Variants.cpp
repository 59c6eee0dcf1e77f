/*
 * Converts a tagged value between integer, float, boolean and text forms, and compares two such
 * values. Each As* method checks the type tag in a fixed order. Empty gives a zero value, Boolean
 * reads as -1 or 0 as a number, ordinal types return the stored integer, float types return the
 * stored double, and String is parsed. Any other tag raises the error built by CannotConvert.
 * AsInteger builds on AsInt64, and operator== falls back on AsDouble and then AsString.
 */
#include "classes/Variants.h"

#include "classes/Consts.h"

#include <cmath>

Variant Variant::Null() {
  Variant V;
  V.FType = varNull;
  return V;
}

bool Variant::IsOrdinal() const {
  switch (FType) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return true;
    default: return false;
  }
}

std::string VarTypeAsText(TVarType Type) {
  switch (Type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varString: return "String";
  }
  return "Unknown";
}

// Builds, but does not throw, the error for an unsupported conversion, naming the source type
// through VarTypeAsText.
static EVariantError CannotConvert(TVarType From, const char* To) {
  return EVariantError(Format(SVarTypeCouldNotConvert, {VarTypeAsText(From), To}));
}

int64_t Variant::AsInt64() const {
  if (FType == varEmpty) return 0;
  // True is stored as 1 but reads as -1 here, so this check must come before the IsOrdinal branch,
  // which would return 1.
  if (FType == varBoolean) return FInt ? -1 : 0;
  if (IsOrdinal()) return FInt;
  if (IsFloat()) {
    double R = std::nearbyint(FFloat);  // ties to even, as the platform's variant conversion
    // The negated test also rejects NaN; the upper bound is exclusive because 2^63 itself does not
    // fit in int64_t.
    if (!(R >= -9.2233720368547758e18 && R < 9.2233720368547758e18)) throw CannotConvert(FType, "Int64");
    return static_cast<int64_t>(R);
  }
  if (FType == varString) {
    int64_t I;
    // Whole-number text is tried first so large integers keep full precision; text such as "2.5"
    // falls back to a float parse and is rounded to even, giving 2.
    if (TryStrToInt64(Trim(FStr), I)) return I;
    double D;
    if (TryStrToFloat(FStr, D) && std::fabs(D) < 9.2e18) return static_cast<int64_t>(std::nearbyint(D));
    throw EConvertError(Format(SInvalidInteger, {FStr}));
  }
  throw CannotConvert(FType, "Int64");
}

int32_t Variant::AsInteger() const {
  int64_t V = AsInt64();
  // LongWord values above INT32_MAX are reinterpreted rather than rejected, e.g. 4294967295
  // becomes -1.
  if (FType == varLongWord && V <= int64_t(UINT32_MAX)) return static_cast<int32_t>(static_cast<uint32_t>(V));
  if (V < INT32_MIN || V > INT32_MAX) {
    // Out-of-range text reports an invalid integer, as unparsable text does in AsInt64, rather
    // than a type conversion error.
    if (FType == varString) throw EConvertError(Format(SInvalidInteger, {FStr}));
    throw CannotConvert(FType, "Integer");
  }
  return static_cast<int32_t>(V);
}

double Variant::AsDouble() const {
  if (FType == varEmpty) return 0;
  if (FType == varBoolean) return FInt ? -1 : 0;
  if (IsOrdinal()) return static_cast<double>(FInt);
  if (IsFloat()) return FFloat;
  if (FType == varString) return StrToFloat(FStr);
  throw CannotConvert(FType, "Double");
}

bool Variant::AsBoolean() const {
  if (FType == varEmpty) return false;
  if (IsOrdinal()) return FInt != 0;
  if (IsFloat()) return FFloat != 0;
  if (FType == varString) return StrToBool(FStr);
  throw CannotConvert(FType, "Boolean");
}

std::string Variant::AsString() const {
  if (FType == varEmpty) return {};
  if (FType == varBoolean) return FInt ? "True" : "False";
  if (IsOrdinal()) return IntToStr(FInt);
  if (IsFloat()) return FloatToStr(FFloat);
  if (FType == varString) return FStr;
  throw CannotConvert(FType, "String");
}

bool Variant::operator==(const Variant& Other) const {
  // Null equals only Null and Empty equals only Empty; both are checked before any conversion, so
  // neither compares as 0 or ''.
  if (FType == varNull || Other.FType == varNull) return FType == Other.FType;
  if (FType == varEmpty || Other.FType == varEmpty) return FType == Other.FType;
  if (FType == varString && Other.FType == varString) return FStr == Other.FStr;
  if (IsOrdinal() && Other.IsOrdinal()) return AsInt64() == Other.AsInt64();
  // Mixed kinds compare numerically, e.g. Integer 1 equals String "1.0"; if either conversion
  // throws, the string forms are compared instead.
  try {
    return AsDouble() == Other.AsDouble();
  } catch (const Exception&) {
    return AsString() == Other.AsString();
  }
}

std::string VarToStr(const Variant& V) {
  // Needed because AsString throws for Null, which matches none of its branches.
  if (V.IsNull() || V.IsEmpty()) return {};
  return V.AsString();
}

bool VarIsNull(const Variant& V) { return V.IsNull(); }
bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
