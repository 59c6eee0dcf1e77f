/*
 * Holds SQL statement parameters and finds them in SQL text. TParam keeps a name, field type,
 * direction, Variant value and bound flag. Its setters keep the value and the flag together: an
 * empty Variant means unbound, and Null means bound to null. TParams is a collection looked up by
 * name without regard to case. Rebuild reshapes the collection to a list of names while keeping
 * existing values. ParseSQLParams rewrites :Name markers to "?" and returns the names in order, a
 * list that Rebuild accepts.
 */
#include "data/Params.h"

#include "data/DBConsts.h"

// ---------------------------------------------------------------------------
// TParam
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TParam) {
  C.Prop("DataType", &TParam::DataType, &TParam::SetDataType);  // always stored, as the platform does
  C.Prop("Name", &TParam::Name, &TParam::SetName);
  C.Prop("ParamType", &TParam::ParamType, &TParam::SetParamType).Default(ptUnknown);
  C.Prop("Value", &TParam::Value, &TParam::SetValue);
}

TParam::TParam(TCollection* Collection) : TCollectionItem(Collection) {}

void TParam::SetValue(const Variant& Value) {
  // The type is inferred only while it is still ftUnknown. SetValue(42) on a fresh parameter gives
  // ftInteger, and a later SetValue("x") keeps ftInteger.
  if (FDataType == ftUnknown) {
    switch (Value.VarType()) {
      case varSmallint:
      case varInteger:
      case varShortInt:
      case varByte:
      case varWord: FDataType = ftInteger; break;
      case varLongWord:
      case varInt64: FDataType = ftLargeint; break;
      case varSingle:
      case varDouble: FDataType = ftFloat; break;
      case varCurrency: FDataType = ftCurrency; break;
      case varDate: FDataType = ftDateTime; break;
      case varBoolean: FDataType = ftBoolean; break;
      case varString:
      case varOleStr: FDataType = ftString; break;
      // Null, empty and other kinds leave the type ftUnknown.
      default: break;
    }
  }
  // A Null value counts as bound; only an empty Variant unbinds.
  FValue = Value;
  // Streams give an unbound parameter no value at all.
  FBound = !Value.IsEmpty();
}

void TParam::SetBound(bool Value) {
  FBound = Value;
  // Setting true keeps whatever value is there, even an empty one.
  if (!Value) FValue = Variant();
}

void TParam::Clear() {
  // Clear leaves FDataType as it was.
  FValue = Variant::Null();
  FBound = true;
}

void TParam::SetTyped(TFieldType Type, const Variant& Value) {
  // Unlike SetValue, the typed setters overwrite any earlier DataType.
  FDataType = Type;
  FValue = Value;
  FBound = true;
}

void TParam::AssignField(const TField* Field) {
  TFieldType T = Field->DataType();
  // ftAutoInc, ftWord and ftSmallint become ftInteger, and ftFixedChar and ftWideString become
  // ftString; other types, such as ftLargeint, pass through unchanged.
  switch (T) {
    case ftAutoInc:
    case ftWord:
    case ftSmallint: T = ftInteger; break;
    case ftFixedChar:
    case ftWideString: T = ftString; break;
    default: break;
  }
  FDataType = T;
  FValue = Field->Value();
  FBound = true;
}

void TParam::Assign(TPersistent* Source) {
  // All five fields are copied, so an unbound source yields an unbound copy.
  if (auto* P = dynamic_cast<TParam*>(Source)) {
    FName = P->FName;
    FDataType = P->FDataType;
    FParamType = P->FParamType;
    FValue = P->FValue;
    FBound = P->FBound;
    return;
  }
  inherited::Assign(Source);
}

// ---------------------------------------------------------------------------
// TParams
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TParams) {}

TParams::TParams(TPersistent* Owner) : TCollection(TParam::StaticClass(), Owner) {}

TParam* TParams::FindParam(std::string_view Name) const {
  // The first case-insensitive match wins, so "ID" finds a parameter named "id".
  for (int I = 0; I < Count(); ++I)
    if (AnsiSameText(Items(I)->Name(), Name)) return Items(I);
  return nullptr;
}

TParam* TParams::ParamByName(std::string_view Name) const {
  if (TParam* P = FindParam(Name)) return P;
  throw EDatabaseError(Format(SParameterNotFound, {Name}));
}

TParam* TParams::CreateParam(TFieldType DataType, const std::string& Name, TParamType ParamType) {
  TParam* P = Add();
  P->SetName(Name);
  P->SetDataType(DataType);
  P->SetParamType(ParamType);
  return P;
}

void TParams::Rebuild(const std::vector<std::string>& Names) {
  // Old holds copies because Clear below frees the current items.
  TParams Old;
  Old.Assign(this);
  WithinUpdate(*this, [&] {
    Clear();
    for (const std::string& Name : Names) {
      // Repeats are skipped: Names {id, ID, id} yields one parameter, named id.
      if (FindParam(Name)) continue;
      TParam* P = Add();
      // Assign also copies the old name, so SetName then applies the spelling from Names. An old
      // "ID" keeps its value and becomes "id".
      if (TParam* Kept = Old.FindParam(Name)) P->Assign(Kept);
      P->SetName(Name);
    }
  });
}

// ---------------------------------------------------------------------------
// Parameters in SQL text
// ---------------------------------------------------------------------------

namespace {

bool IsNameStart(char C) {
  // Bytes 0x80 and above count as name characters, so a multibyte UTF-8 name is taken whole.
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_' || static_cast<unsigned char>(C) >= 0x80;
}

bool IsNameChar(char C) { return IsNameStart(C) || (C >= '0' && C <= '9'); }

}  // namespace

std::string ParseSQLParams(std::string_view SQL, std::vector<std::string>& Names) {
  Names.clear();
  std::string R;
  R.reserve(SQL.size());
  size_t I = 0;
  // Copies up to and including the first End from From on (or to the end).
  auto CopyThrough = [&](size_t From, std::string_view End) {
    size_t Stop = SQL.find(End, From);
    // With no closing End, the rest of the text is copied and the scan ends.
    Stop = Stop == std::string_view::npos ? SQL.size() : Stop + End.size();
    R.append(SQL.substr(I, Stop - I));
    I = Stop;
  };
  // "a = :id AND b = ':x'" becomes "a = ? AND b = ':x'" with Names {id}.
  while (I < SQL.size()) {
    char C = SQL[I];
    if (C == '\'' || C == '"' || C == '`') {
      // A doubled quote inside is just two quoted texts in a row.
      CopyThrough(I + 1, std::string_view(&SQL[I], 1));
    } else if (C == '-' && I + 1 < SQL.size() && SQL[I + 1] == '-') {
      // The newline that ends a -- comment is copied along with it.
      CopyThrough(I + 2, "\n");
    } else if (C == '/' && I + 1 < SQL.size() && SQL[I + 1] == '*') {
      CopyThrough(I + 2, "*/");
    } else if (C == ':' && I + 1 < SQL.size() && SQL[I + 1] == ':') {
      // Consuming both colons keeps the second from starting a parameter, so "x::int" is copied as
      // is.
      R += "::";
      I += 2;
    } else if (C == ':' && I + 1 < SQL.size() && SQL[I + 1] == '"') {
      size_t End = SQL.find('"', I + 2);
      // An unclosed :" name is copied through unchanged and parsing stops.
      if (End == std::string_view::npos) {
        R.append(SQL.substr(I));
        break;
      }
      // The text between the quotes is taken verbatim, spaces included.
      Names.emplace_back(SQL.substr(I + 2, End - I - 2));
      R += '?';
      I = End + 1;
    } else if (C == ':' && I + 1 < SQL.size() && IsNameStart(SQL[I + 1])) {
      // ":id2," gives the name "id2"; the comma stops the scan.
      size_t End = I + 1;
      while (End < SQL.size() && IsNameChar(SQL[End])) ++End;
      Names.emplace_back(SQL.substr(I + 1, End - I - 1));
      R += '?';
      I = End;
    } else {
      // A colon not followed by a name start, such as ":1" or a colon at the end of the text,
      // lands here and is copied.
      R += C;
      ++I;
    }
  }
  return R;
}
