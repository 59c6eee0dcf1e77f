/*
 * Serializes a component tree into a stream in which every value is preceded by a one-byte type
 * tag. WriteRootComponent writes the signature and then WriteComponent, which calls the
 * component's WriteState. WriteData writes the class and name, the stored properties, an end
 * marker, then each child, and a closing end marker. WriteProperty turns each published property
 * into a name plus a tagged value, skipping default and empty values. FPropPath prefixes the names
 * of nested persistent properties, and it is saved and restored around each nesting along with
 * FCurrent.
 */
#include "classes/Writers.h"

#include "classes/Consts.h"

#include <cmath>

OMB_IMPLEMENT_CLASS(TWriter) {}

namespace {

template <class T>
void PutLE(std::string& Out, T V) {
  // Appends the low sizeof(T) bytes of V, least significant first; e.g. int16_t -2 gives FE FF,
  // because widening to uint64_t leaves the low bytes unchanged.
  for (size_t I = 0; I < sizeof(T); ++I) Out += static_cast<char>((static_cast<uint64_t>(V) >> (8 * I)) & 0xFF);
}

}  // namespace

// ---------------------------------------------------------------------------
// TWriter
// ---------------------------------------------------------------------------

TWriter::TWriter(TStream& Stream) : FStream(Stream) {}

void TWriter::Write(const void* Buffer, size_t Count) { FStream.WriteBuffer(Buffer, static_cast<int64_t>(Count)); }

void TWriter::WriteValue(TValueType Value) {
  uint8_t B = Value;
  Write(&B, 1);
}

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

void TWriter::WritePrefix(TFilerFlags Flags, int ChildPos) {
  if (Flags.Empty()) return;
  // The flag bits are ORed into 0xF0. Nothing is written when there are no flags, so the call in
  // WriteData emits no prefix.
  uint8_t Prefix = static_cast<uint8_t>(0xF0 | Flags.Bits());
  Write(&Prefix, 1);
  if (Flags.Contains(ffChildPos)) WriteInteger(ChildPos);
}

void TWriter::WriteStr(std::string_view S) {
  // The length is stored in one byte, so longer names are refused; only the first 40 characters
  // appear in the message.
  if (S.size() > 255) throw EWriteError(Format("Name too long to store: %s", {S.substr(0, 40)}));
  uint8_t L = static_cast<uint8_t>(S.size());
  Write(&L, 1);
  Write(S.data(), S.size());
}

// Picks the smallest tag that holds the value: 100 becomes vaInt8 plus one byte, 1000 becomes
// vaInt16 plus two, and 100000 becomes vaInt32 plus four. The tag and the payload go out in one
// Write.
void TWriter::WriteInteger(int64_t Value) {
  std::string B;
  if (Value >= INT8_MIN && Value <= INT8_MAX) {
    B += static_cast<char>(vaInt8);
    PutLE(B, static_cast<int8_t>(Value));
  } else if (Value >= INT16_MIN && Value <= INT16_MAX) {
    B += static_cast<char>(vaInt16);
    PutLE(B, static_cast<int16_t>(Value));
  } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
    B += static_cast<char>(vaInt32);
    PutLE(B, static_cast<int32_t>(Value));
  } else {
    B += static_cast<char>(vaInt64);
    PutLE(B, Value);
  }
  Write(B.data(), B.size());
}

void TWriter::WriteFloat(long double Value) {
  uint8_t E[10];
  // The value is converted to a 10-byte extended form before the tag and bytes are written.
  DoubleToExtended(Value, E);
  WriteValue(vaExtended);
  Write(E, 10);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  Write(&Value, 4);
}

void TWriter::WriteCurrency(double Value) {
  // Currency is stored as an integer scaled by 10000: 1.23456 gives 12345.6, which llround makes
  // 12346.
  int64_t Scaled = static_cast<int64_t>(std::llround(Value * 10000));
  WriteValue(vaCurrency);
  std::string B;
  PutLE(B, Scaled);
  Write(B.data(), 8);
}

void TWriter::WriteDate(double Value) {
  WriteValue(vaDate);
  Write(&Value, 8);
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char Value) { WriteString(std::string(1, Value)); }

void TWriter::WriteString(std::string_view Value) {
  // Non-ASCII text that is valid UTF-8 goes out as UTF-16; ASCII and other byte strings are
  // written as they are.
  if (!IsAscii(Value) && IsUtf8(Value))
    WriteWideString(Utf8ToUtf16(Value));
  else
    WriteBytes(Value);
}

void TWriter::WriteBytes(std::string_view Value) {
  std::string B;
  // Up to 255 bytes use vaString with a one-byte length; longer strings use vaLString with a
  // four-byte little-endian length.
  if (Value.size() <= 255) {
    B += static_cast<char>(vaString);
    B += static_cast<char>(Value.size());
  } else {
    B += static_cast<char>(vaLString);
    PutLE(B, static_cast<uint32_t>(Value.size()));
  }
  Write(B.data(), B.size());
  Write(Value.data(), Value.size());
}

void TWriter::WriteWideString(std::u16string_view Value) {
  std::string B(1, static_cast<char>(vaWString));
  // The length counts UTF-16 code units, and each unit follows as two little-endian bytes.
  PutLE(B, static_cast<uint32_t>(Value.size()));
  for (char16_t C : Value) PutLE(B, static_cast<uint16_t>(C));
  Write(B.data(), B.size());
}

void TWriter::WriteIdent(std::string_view Ident) {
  // These identifiers, matched case-insensitively, get their own one-byte tags instead of a stored
  // name.
  if (SameText(Ident, "False"))
    WriteValue(vaFalse);
  else if (SameText(Ident, "True"))
    WriteValue(vaTrue);
  else if (SameText(Ident, "Null"))
    WriteValue(vaNull);
  else if (SameText(Ident, "nil"))
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(Ident);
  }
}

void TWriter::WriteBinary(std::string_view Bytes) {
  std::string B(1, static_cast<char>(vaBinary));
  // Layout is vaBinary, a four-byte little-endian length, then the raw bytes.
  PutLE(B, static_cast<uint32_t>(Bytes.size()));
  Write(B.data(), B.size());
  Write(Bytes.data(), Bytes.size());
}

void TWriter::WriteVariant(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty: WriteValue(vaNil); break;
    case varNull: WriteValue(vaNull); break;
    case varBoolean: WriteBoolean(Value.AsBoolean()); break;
    case varString: WriteString(Value.AsString()); break;
    case varSingle: WriteSingle(static_cast<float>(Value.AsDouble())); break;
    case varCurrency: WriteCurrency(Value.AsDouble()); break;
    case varDate: WriteDate(Value.AsDouble()); break;
    // Remaining ordinal types use the smallest integer tag; Double and any other type go through
    // AsDouble, which throws for types it cannot convert.
    default:
      if (Value.IsOrdinal())
        WriteInteger(Value.AsInt64());
      else
        WriteFloat(Value.AsDouble());
  }
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
  // Each item is framed by its own begin and end markers, and the collection is closed by one more
  // end marker after the loop, so a null collection writes only the tag and that marker.
  std::string SavePath = FPropPath;
  FPropPath.clear();  // items' properties are written by their own names
  for (int I = 0; Value && I < Value->Count(); ++I) {
    WriteListBegin();
    WriteProperties(Value->Items(I));
    WriteListEnd();
  }
  FPropPath = SavePath;
  WriteListEnd();
}

void TWriter::WriteRootComponent(TComponent* Root) {
  // Both roots are set before anything is written, so references and handler names resolve against
  // Root.
  FRoot = FLookupRoot = Root;
  WriteSignature();
  WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
  // csWriting is cleared on both paths, so an exception from WriteState does not leave the
  // component marked as writing.
  Component->SetComponentState(csWriting, true);
  try {
    Component->WriteState(*this);
  } catch (...) {
    Component->SetComponentState(csWriting, false);
    throw;
  }
  Component->SetComponentState(csWriting, false);
}

void TWriter::WriteData(TComponent* Instance) {
  // When WriteData is reached without WriteRootComponent, the first instance written becomes the
  // root.
  if (!FRoot) FRoot = FLookupRoot = Instance;
  WritePrefix({}, 0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  // FCurrent and FPropPath are switched for this instance's properties and restored before its
  // children are written.
  TComponent* SaveCurrent = FCurrent;
  std::string SavePath = FPropPath;
  FCurrent = Instance;
  FPropPath.clear();
  WriteProperties(Instance);
  WriteListEnd();
  FCurrent = SaveCurrent;
  FPropPath = SavePath;
  // Children come after the property end marker and before this instance's closing end marker.
  Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (PPropInfo P : Instance->ClassType()->PropList())
    if (IsStoredProp(Instance, P)) WriteProperty(Instance, P);
  // Custom data from DefineProperties follows the published properties that IsStoredProp let
  // through.
  Instance->DefineProperties(*this);
}

// Nested properties carry their owner's path, e.g. "Font." plus "Size" is written as "Font.Size".
void TWriter::WritePropName(const std::string& Name) { WriteStr(FPropPath + Name); }

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo P) {
  if (!P->SetProc) return;  // read-only properties cannot be read back
  PTypeInfo T = P->PropType();
  switch (T->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet: {
      int64_t V = GetOrdProp(Instance, P);
      // An ordinal equal to its declared default is omitted, unless the default is NoDefault.
      if (P->Default != NoDefault && V == P->Default) return;
      WritePropName(P->Name);
      std::string Ident;
      if (T->Kind == tkInteger || T->Kind == tkEnumeration) {
        // Integer and enumeration values that have a symbolic name are written as identifiers, and
        // all others as numbers.
        if (OrdinalToIdent(T, V, Ident))
          WriteIdent(Ident);
        else
          WriteInteger(V);
      } else if (T->Kind == tkChar) {
        WriteChar(static_cast<char>(V));
      } else if (T->Kind == tkWChar) {
        WriteWideString(std::u16string(1, static_cast<char16_t>(V)));
      } else {
        WriteValue(vaSet);
        // Each set bit among the low 32 is written as its element name, and an empty name ends the
        // list; e.g. bits 0 and 2 write two names, then ''.
        for (int I = 0; I < 32; ++I)
          if (V & (int64_t(1) << I)) WriteStr(GetEnumName(T->Data.CompType, I));
        WriteStr("");
      }
      return;
    }
    case tkFloat: {
      double V = GetFloatProp(Instance, P);
      // Floats, strings, Int64 values and variants ignore any declared default and are skipped
      // only when zero or empty.
      if (V == 0) return;
      WritePropName(P->Name);
      WriteFloat(V);
      return;
    }
    case tkString:
    case tkLString:
    case tkWString: {
      std::string V = GetStrProp(Instance, P);
      if (V.empty()) return;
      WritePropName(P->Name);
      WriteString(V);
      return;
    }
    case tkInt64: {
      int64_t V = GetInt64Prop(Instance, P);
      if (V == 0) return;
      WritePropName(P->Name);
      WriteInteger(V);
      return;
    }
    case tkVariant: {
      Variant V = GetVariantProp(Instance, P);
      if (V.IsEmpty()) return;
      WritePropName(P->Name);
      WriteVariant(V);
      return;
    }
    case tkMethod: {
      TMethod M = GetMethodProp(Instance, P);
      // Only handlers that the root publishes can be named in a stream.
      std::string Name = M.Assigned() && FLookupRoot ? FLookupRoot->MethodName(M) : std::string();
      if (Name.empty()) return;
      WritePropName(P->Name);
      WriteIdent(Name);
      return;
    }
    case tkClass: {
      TObject* V = GetObjectProp(Instance, P);
      if (!V) {
        // A reference that could not be resolved when read is written back as read.
        std::string Pending = FCurrent ? PendingReference(FCurrent, FPropPath + P->Name) : std::string();
        if (!Pending.empty()) {
          WritePropName(P->Name);
          WriteIdent(Pending);
        }
        return;
      }
      if (auto* C = dynamic_cast<TComponent*>(V)) {
        // A component reference is written as a name relative to the lookup root, and it is
        // dropped if ReferenceName gives none.
        std::string Name = ReferenceName(C, FLookupRoot);
        if (Name.empty()) return;
        WritePropName(P->Name);
        WriteIdent(Name);
      } else if (auto* Sub = dynamic_cast<TPersistent*>(V)) {
        std::string SavePath = FPropPath;
        // A nested persistent object's properties are written inline under "Name."-prefixed names;
        // a collection then also gets its own entry holding its items.
        FPropPath += P->Name + ".";
        WriteProperties(Sub);
        FPropPath = SavePath;
        if (auto* Coll = dynamic_cast<TCollection*>(Sub)) {
          WritePropName(P->Name);
          WriteCollection(Coll);
        }
      }
      return;
    }
    default: return;
  }
}

void TWriter::DefineProperty(const std::string& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  // Nothing is written, not even the name, when there is no data or no write callback.
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  // The data is first collected in a memory stream so that its length can precede the bytes.
  TMemoryStream M;
  WriteData(M);
  WritePropName(Name);
  WriteBinary(M.Bytes());
}

// Writes Instance as a root component, with the signature, to this stream.
void TStream::WriteComponent(TComponent* Instance) {
  TWriter Writer(*this);
  Writer.WriteRootComponent(Instance);
}
