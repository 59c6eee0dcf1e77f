// Variants: a value of one of a few types that converts to the others with
// the platform's rules. Property access by name goes through it.
#pragma once

#include "classes/SysUtils.h"

#include <cstdint>
#include <string>

enum TVarType : uint16_t {
  varEmpty = 0x0000,
  varNull = 0x0001,
  varSmallint = 0x0002,
  varInteger = 0x0003,
  varSingle = 0x0004,
  varDouble = 0x0005,
  varCurrency = 0x0006,
  varDate = 0x0007,
  varOleStr = 0x0008,
  varBoolean = 0x000B,
  varShortInt = 0x0010,
  varByte = 0x0011,
  varWord = 0x0012,
  varLongWord = 0x0013,
  varInt64 = 0x0014,
  varString = 0x0100,
};

class Variant {
public:
  Variant() = default;
  Variant(int V) : FType(varInteger), FInt(V) {}
  Variant(long V) : FType(varInt64), FInt(V) {}
  Variant(long long V) : FType(varInt64), FInt(V) {}
  Variant(unsigned V) : FType(varLongWord), FInt(V) {}
  Variant(double V) : FType(varDouble), FFloat(V) {}
  Variant(bool V) : FType(varBoolean), FInt(V ? 1 : 0) {}
  Variant(const std::string& V) : FType(varString), FStr(V) {}
  Variant(std::string&& V) : FType(varString), FStr(std::move(V)) {}
  Variant(const char* V) : FType(varString), FStr(V ? V : "") {}

  static Variant Null();

  TVarType VarType() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsOrdinal() const;
  bool IsFloat() const { return FType == varDouble || FType == varSingle || FType == varCurrency || FType == varDate; }
  bool IsString() const { return FType == varString; }

  // Conversions with the platform's rules. Empty gives 0 or ''; Null and
  // text that does not convert raise (EVariantError, EConvertError).
  // True is -1 as a number.
  int32_t AsInteger() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  bool AsBoolean() const;
  std::string AsString() const;

  bool operator==(const Variant& Other) const;

private:
  TVarType FType = varEmpty;
  int64_t FInt = 0;
  double FFloat = 0;
  std::string FStr;
};

// The name of a variant type, as in conversion messages ("String", "Integer").
std::string VarTypeAsText(TVarType Type);
// '' for Null and Empty, else the string conversion.
std::string VarToStr(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsEmpty(const Variant& V);
