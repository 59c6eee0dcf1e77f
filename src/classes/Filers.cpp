#include "classes/Filers.h"

#include "classes/Consts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

OMB_IMPLEMENT_CLASS(TWriter) {}
OMB_IMPLEMENT_CLASS(TReader) {}

namespace {

// Deeper nesting than this is taken as a damaged stream rather than risking
// the stack.
constexpr int MaxDepth = 200;

template <class T>
void PutLE(std::string& Out, T V) {
  for (size_t I = 0; I < sizeof(T); ++I) Out += static_cast<char>((static_cast<uint64_t>(V) >> (8 * I)) & 0xFF);
}

std::string ComponentLabel(const TComponent* C) {
  if (!C) return {};
  return C->Name().empty() ? C->ClassName() : C->Name();
}

}  // namespace

// ---------------------------------------------------------------------------
// 80-bit extended
// ---------------------------------------------------------------------------

void DoubleToExtended(long double Value, uint8_t Out[10]) {
  std::memset(Out, 0, 10);
  uint16_t SignExp = std::signbit(Value) ? 0x8000 : 0;
  uint64_t Mantissa = 0;
  long double A = std::fabs(Value);
  if (std::isnan(Value)) {
    SignExp |= 0x7FFF;
    Mantissa = 0xC000000000000000ull;
  } else if (std::isinf(Value)) {
    SignExp |= 0x7FFF;
    Mantissa = 0x8000000000000000ull;
  } else if (A != 0) {
    int E;
    long double M = std::frexp(A, &E);  // A = M * 2^E, M in [0.5, 1)
    int Biased = E - 1 + 16383;
    if (Biased <= 0) {  // too small for a normal extended: store zero
      Mantissa = 0;
      Biased = 0;
    } else {
      Mantissa = static_cast<uint64_t>(std::ldexp(M, 64));
    }
    SignExp |= static_cast<uint16_t>(std::min(Biased, 0x7FFE));
  }
  for (int I = 0; I < 8; ++I) Out[I] = static_cast<uint8_t>(Mantissa >> (8 * I));
  Out[8] = static_cast<uint8_t>(SignExp & 0xFF);
  Out[9] = static_cast<uint8_t>(SignExp >> 8);
}

long double ExtendedToDouble(const uint8_t In[10]) {
  uint64_t Mantissa = 0;
  for (int I = 0; I < 8; ++I) Mantissa |= static_cast<uint64_t>(In[I]) << (8 * I);
  uint16_t SignExp = static_cast<uint16_t>(In[8] | (In[9] << 8));
  bool Negative = SignExp & 0x8000;
  int Exp = SignExp & 0x7FFF;
  long double R;
  if (Exp == 0x7FFF)
    R = (Mantissa << 1) == 0 ? INFINITY : NAN;
  else if (Mantissa == 0)
    R = 0;
  else
    R = std::ldexp(static_cast<long double>(Mantissa), (Exp == 0 ? 1 : Exp) - 16383 - 63);
  return Negative ? -R : R;
}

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
  uint8_t Prefix = static_cast<uint8_t>(0xF0 | Flags.Bits());
  Write(&Prefix, 1);
  if (Flags.Contains(ffChildPos)) WriteInteger(ChildPos);
}

void TWriter::WriteStr(std::string_view S) {
  if (S.size() > 255) throw EWriteError(Format("Name too long to store: %s", {S.substr(0, 40)}));
  uint8_t L = static_cast<uint8_t>(S.size());
  Write(&L, 1);
  Write(S.data(), S.size());
}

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
  DoubleToExtended(Value, E);
  WriteValue(vaExtended);
  Write(E, 10);
}

void TWriter::WriteSingle(float Value) {
  WriteValue(vaSingle);
  Write(&Value, 4);
}

void TWriter::WriteCurrency(double Value) {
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
  if (!IsAscii(Value) && IsUtf8(Value)) {
    WriteWideString(Utf8ToUtf16(Value));
    return;
  }
  std::string B;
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
  PutLE(B, static_cast<uint32_t>(Value.size()));
  for (char16_t C : Value) PutLE(B, static_cast<uint16_t>(C));
  Write(B.data(), B.size());
}

void TWriter::WriteIdent(std::string_view Ident) {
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
  PutLE(B, static_cast<uint32_t>(Bytes.size()));
  Write(B.data(), B.size());
  Write(Bytes.data(), Bytes.size());
}

void TWriter::WriteVariant(const Variant& Value) {
  switch (Value.VarType()) {
    case varEmpty:
      WriteValue(vaNil);
      break;
    case varNull:
      WriteValue(vaNull);
      break;
    case varBoolean:
      WriteBoolean(Value.AsBoolean());
      break;
    case varString:
      WriteString(Value.AsString());
      break;
    case varSingle:
      WriteSingle(static_cast<float>(Value.AsDouble()));
      break;
    case varCurrency:
      WriteCurrency(Value.AsDouble());
      break;
    case varDate:
      WriteDate(Value.AsDouble());
      break;
    default:
      if (Value.IsOrdinal())
        WriteInteger(Value.AsInt64());
      else
        WriteFloat(Value.AsDouble());
  }
}

void TWriter::WriteCollection(TCollection* Value) {
  WriteValue(vaCollection);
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
  FRoot = FLookupRoot = Root;
  WriteSignature();
  WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* Component) {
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
  if (!FRoot) FRoot = FLookupRoot = Instance;
  WritePrefix({}, 0);
  WriteStr(Instance->ClassName());
  WriteStr(Instance->Name());
  TComponent* SaveCurrent = FCurrent;
  std::string SavePath = FPropPath;
  FCurrent = Instance;
  FPropPath.clear();
  WriteProperties(Instance);
  WriteListEnd();
  FCurrent = SaveCurrent;
  FPropPath = SavePath;
  Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  for (PPropInfo P : Instance->ClassType()->PropList())
    if (IsStoredProp(Instance, P)) WriteProperty(Instance, P);
  Instance->DefineProperties(*this);
}

void TWriter::WritePropName(const std::string& Name) { WriteStr(FPropPath + Name); }

std::string TWriter::ComponentReference(TComponent* Component) const {
  if (Component->Owner() == FLookupRoot && FLookupRoot) return Component->Name();
  if (Component == FLookupRoot) return "Owner";
  if (Component->Owner() && !Component->Owner()->Name().empty() && !Component->Name().empty())
    return Component->Owner()->Name() + "." + Component->Name();
  if (!Component->Name().empty()) return Component->Name() + ".Owner";
  return {};
}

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
      if (P->Default != NoDefault && V == P->Default) return;
      WritePropName(P->Name);
      if (T->Kind == tkInteger) {
        std::string Ident;
        TIntToIdent ToIdent = FindIntToIdent(T);
        if (ToIdent && ToIdent(static_cast<int32_t>(V), Ident))
          WriteIdent(Ident);
        else
          WriteInteger(V);
      } else if (T->Kind == tkChar) {
        WriteChar(static_cast<char>(V));
      } else if (T->Kind == tkWChar) {
        WriteWideString(std::u16string(1, static_cast<char16_t>(V)));
      } else if (T->Kind == tkEnumeration) {
        WriteIdent(GetEnumName(T, static_cast<int>(V)));
      } else {
        WriteValue(vaSet);
        for (int I = 0; I < 32; ++I)
          if (V & (int64_t(1) << I)) WriteStr(GetEnumName(T->Data.CompType, I));
        WriteStr("");
      }
      return;
    }
    case tkFloat: {
      double V = GetFloatProp(Instance, P);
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
        std::string Name = ComponentReference(C);
        if (Name.empty()) return;
        WritePropName(P->Name);
        WriteIdent(Name);
      } else if (auto* Sub = dynamic_cast<TPersistent*>(V)) {
        std::string SavePath = FPropPath;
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
    default:
      return;
  }
}

void TWriter::DefineProperty(const std::string& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  TMemoryStream M;
  WriteData(M);
  WritePropName(Name);
  WriteBinary(M.Bytes());
}

// ---------------------------------------------------------------------------
// TReader
// ---------------------------------------------------------------------------

TReader::TReader(TStream& Stream) : FStream(Stream) {
  FBase = Stream.Position();
  int64_t N = std::max<int64_t>(Stream.Size() - FBase, 0);
  FBuffer.resize(static_cast<size_t>(N));
  if (N > 0) Stream.ReadBuffer(FBuffer.data(), N);
  Stream.SetPosition(FBase);
}

void TReader::ReadError(const std::string& Message) { throw EReadError(Message); }

void TReader::Read(void* Buffer, size_t Count) {
  if (Count > FBuffer.size() - FPos) ReadError(SReadError);
  std::memcpy(Buffer, FBuffer.data() + FPos, Count);
  FPos += Count;
}

uint8_t TReader::ReadByte() {
  if (FPos >= FBuffer.size()) ReadError(SReadError);
  return FBuffer[FPos++];
}

TValueType TReader::NextValue() {
  if (FPos >= FBuffer.size()) ReadError(SReadError);
  return static_cast<TValueType>(FBuffer[FPos]);
}

TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadByte()); }

void TReader::CheckValue(TValueType Expected) {
  if (ReadValue() != Expected) {
    --FPos;
    ReadError(SInvalidPropertyValue);
  }
}

void TReader::ReadListBegin() { CheckValue(vaList); }
void TReader::ReadListEnd() { CheckValue(vaNull); }

void TReader::ReadSignature() {
  char S[4];
  Read(S, 4);
  if (std::memcmp(S, FilerSignature, 4) != 0) ReadError(SInvalidImage);
}

void TReader::ReadPrefix(TFilerFlags& Flags, int& ChildPos) {
  Flags = {};
  if ((NextValue() & 0xF0) == 0xF0) {
    uint8_t Prefix = ReadByte();
    Flags = TFilerFlags::FromBits(Prefix & 0x07);
    if (Flags.Contains(ffChildPos)) ChildPos = ReadInteger();
  }
}

std::string TReader::ReadStr() {
  uint8_t L = ReadByte();
  std::string S(L, '\0');
  Read(S.data(), L);
  return S;
}

int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: {
      int8_t V;
      Read(&V, 1);
      return V;
    }
    case vaInt16: {
      uint8_t B[2];
      Read(B, 2);
      return static_cast<int16_t>(B[0] | (B[1] << 8));
    }
    case vaInt32: {
      uint8_t B[4];
      Read(B, 4);
      return static_cast<int32_t>(uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24));
    }
    default:
      --FPos;
      ReadError(SInvalidPropertyValue);
  }
}

int64_t TReader::ReadInt64() {
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  uint8_t B[8];
  Read(B, 8);
  uint64_t V = 0;
  for (int I = 0; I < 8; ++I) V |= uint64_t(B[I]) << (8 * I);
  return static_cast<int64_t>(V);
}

long double TReader::ReadFloat() {
  switch (NextValue()) {
    case vaExtended: {
      ReadValue();
      uint8_t E[10];
      Read(E, 10);
      return ExtendedToDouble(E);
    }
    case vaDouble: {
      ReadValue();
      double D;
      Read(&D, 8);
      return D;
    }
    case vaSingle:
      return ReadSingle();
    case vaCurrency:
      return ReadCurrency();
    case vaDate:
      return ReadDate();
    default:
      return static_cast<long double>(ReadInt64());
  }
}

float TReader::ReadSingle() {
  CheckValue(vaSingle);
  float F;
  Read(&F, 4);
  return F;
}

double TReader::ReadCurrency() {
  CheckValue(vaCurrency);
  uint8_t B[8];
  Read(B, 8);
  uint64_t V = 0;
  for (int I = 0; I < 8; ++I) V |= uint64_t(B[I]) << (8 * I);
  return static_cast<double>(static_cast<int64_t>(V)) / 10000.0;
}

double TReader::ReadDate() {
  CheckValue(vaDate);
  double D;
  Read(&D, 8);
  return D;
}

bool TReader::ReadBoolean() {
  TValueType V = ReadValue();
  if (V == vaTrue) return true;
  if (V == vaFalse) return false;
  --FPos;
  ReadError(SInvalidPropertyValue);
}

std::u16string TReader::ReadWideString() {
  TValueType V = NextValue();
  if (V != vaWString) return Utf8ToUtf16(ReadString());
  ReadValue();
  uint32_t L;
  uint8_t B[4];
  Read(B, 4);
  L = uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
  if (L > (FBuffer.size() - FPos) / 2) ReadError(SReadError);
  std::u16string W(L, u'\0');
  for (uint32_t I = 0; I < L; ++I) W[I] = static_cast<char16_t>(FBuffer[FPos + 2 * I] | (FBuffer[FPos + 2 * I + 1] << 8));
  FPos += 2 * size_t(L);
  return W;
}

std::string TReader::ReadString() {
  TValueType V = NextValue();
  if (V == vaWString) return Utf16ToUtf8(ReadWideString());
  ReadValue();
  size_t L;
  if (V == vaString) {
    L = ReadByte();
  } else if (V == vaLString || V == vaUTF8String) {
    uint8_t B[4];
    Read(B, 4);
    L = uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
  } else {
    --FPos;
    ReadError(SInvalidPropertyValue);
  }
  if (L > FBuffer.size() - FPos) ReadError(SReadError);
  std::string S(reinterpret_cast<const char*>(FBuffer.data() + FPos), L);
  FPos += L;
  return S;
}

char TReader::ReadChar() {
  std::string S = ReadString();
  if (S.size() == 1) return S[0];
  std::u16string W = Utf8ToUtf16(S);
  if (W.size() == 1 && W[0] < 256) return static_cast<char>(W[0]);
  ReadError(Format("Invalid property value '%s'", {S}));
}

std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent:
      return ReadStr();
    case vaFalse:
      return "False";
    case vaTrue:
      return "True";
    case vaNil:
      return "nil";
    case vaNull:
      return "Null";
    default:
      --FPos;
      ReadError(SInvalidPropertyValue);
  }
}

std::string TReader::ReadBinary() {
  CheckValue(vaBinary);
  uint8_t B[4];
  Read(B, 4);
  size_t L = uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24);
  if (L > FBuffer.size() - FPos) ReadError(SReadError);
  std::string S(reinterpret_cast<const char*>(FBuffer.data() + FPos), L);
  FPos += L;
  return S;
}

Variant TReader::ReadVariant() {
  switch (NextValue()) {
    case vaNil:
      ReadValue();
      return Variant();
    case vaNull:
      ReadValue();
      return Variant::Null();
    case vaFalse:
    case vaTrue:
      return ReadBoolean();
    case vaInt8:
    case vaInt16:
    case vaInt32:
      return ReadInteger();
    case vaInt64:
      return static_cast<long long>(ReadInt64());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String:
      return ReadString();
    default:
      return static_cast<double>(ReadFloat());
  }
}

void TReader::SkipSetBody() {
  while (!ReadStr().empty()) {
  }
}

int64_t TReader::ReadSet(PTypeInfo SetType) {
  CheckValue(vaSet);
  PTypeInfo Comp = SetType->Data.CompType;
  int64_t R = 0;
  while (true) {
    std::string Name = ReadStr();
    if (Name.empty()) break;
    int V = GetEnumValue(Comp, Name);
    if (V < 0 || V > Comp->Data.MaxValue) {
      SkipSetBody();
      ReadError(Format(SInvalidPropertyElement, {Name}));
    }
    R |= int64_t(1) << V;
  }
  return R;
}

void TReader::SkipValue() {
  if (++FDepth > MaxDepth) ReadError(SInvalidImage);
  auto Skip = [&](size_t N) {
    if (N > FBuffer.size() - FPos) ReadError(SReadError);
    FPos += N;
  };
  auto Len32 = [&] {
    uint8_t B[4];
    Read(B, 4);
    return size_t(uint32_t(B[0]) | (uint32_t(B[1]) << 8) | (uint32_t(B[2]) << 16) | (uint32_t(B[3]) << 24));
  };
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil:
      break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8:
      Skip(1);
      break;
    case vaInt16:
      Skip(2);
      break;
    case vaInt32:
    case vaSingle:
      Skip(4);
      break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble:
      Skip(8);
      break;
    case vaExtended:
      Skip(10);
      break;
    case vaString:
    case vaIdent:
      Skip(ReadByte());
      break;
    case vaLString:
    case vaBinary:
    case vaUTF8String:
      Skip(Len32());
      break;
    case vaWString: {
      size_t L = Len32();
      if (L > (FBuffer.size() - FPos) / 2) ReadError(SReadError);
      Skip(2 * L);
      break;
    }
    case vaSet:
      SkipSetBody();
      break;
    case vaCollection:
      while (!EndOfList()) {
        if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      break;
    default:
      --FPos;
      ReadError(SInvalidImage);
  }
  --FDepth;
}

void TReader::SkipComponent(bool SkipHeader) {
  if (++FDepth > MaxDepth) ReadError(SInvalidImage);
  if (SkipHeader) {
    TFilerFlags Flags;
    int Pos;
    ReadPrefix(Flags, Pos);
    ReadStr();
    ReadStr();
  }
  while (!EndOfList()) {
    ReadStr();
    SkipValue();
  }
  ReadListEnd();
  while (!EndOfList()) SkipComponent(true);
  ReadListEnd();
  --FDepth;
}

bool TReader::Error(const std::string& Message) {
  bool Handled = false;
  FOnError(this, Message, Handled);
  return Handled;
}

void TReader::ReadCollection(TCollection* Collection) {
  Collection->BeginUpdate();
  try {
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) ReadInteger();
      TCollectionItem* Item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(Item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

// The reading of components and properties.

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  FOffered = false;
  ReadSignature();
  TFilerFlags Flags;
  int Pos = -1;
  ReadPrefix(Flags, Pos);
  std::string ClassName = ReadStr();
  std::string Name = ReadStr();
  bool Created = false;
  if (!Root) {
    TClass C = FindClass(ClassName);
    if (!C->InheritsFrom(TComponent::StaticClass())) ReadError(Format("%s is not a component class", {ClassName}));
    Root = static_cast<TComponent*>(C->Create(nullptr));
    Created = true;
  }
  FRoot = Root;
  FOwner = Root;
  FCurrent = Root;
  FLoaded.assign(1, Root);
  try {
    Root->SetComponentState(csLoading, true);
    Root->SetComponentState(csReading, true);
    // A global component already bearing the name keeps it; the root takes a free variant.
    std::string Unique = Name;
    for (int I = 1; !Unique.empty(); ++I) {
      TComponent* Other = FindGlobalComponent(Unique);
      if (!Other || Other == Root) break;
      Unique = Format("%s_%d", {Name, I});
    }
    Root->SetName(Unique);
    Root->ReadState(*this);
    Root->SetComponentState(csReading, false);
    FixupReferences();
    for (size_t I = 0; I < FLoaded.size(); ++I)
      if (TObject::FromAddress(reinterpret_cast<intptr_t>(FLoaded[I]))) FLoaded[I]->Loaded();
  } catch (...) {
    for (TComponent* C : FLoaded)
      if (TObject::FromAddress(reinterpret_cast<intptr_t>(C))) {
        C->SetComponentState(csReading, false);
        C->SetComponentState(csLoading, false);
      }
    FLoaded.clear();
    FFixups.clear();
    if (Created) Root->Free();
    throw;
  }
  FLoaded.clear();
  FStream.SetPosition(FBase + static_cast<int64_t>(FPos));
  GlobalFixupReferences();
  return Root;
}

void TReader::ReadData(TComponent* Instance) {
  if (++FDepth > MaxDepth) ReadError(SInvalidImage);
  TComponent* SaveCurrent = FCurrent;
  FCurrent = Instance;
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  FCurrent = SaveCurrent;
  TComponent* SaveOwner = FOwner;
  TComponent* SaveParent = FParent;
  FParent = Instance->GetChildParent();
  FOwner = Instance->GetChildOwner();
  if (!FOwner) FOwner = FRoot;
  try {
    while (!EndOfList()) ReadComponent();
    ReadListEnd();
  } catch (...) {
    FOwner = SaveOwner;
    FParent = SaveParent;
    throw;
  }
  FOwner = SaveOwner;
  FParent = SaveParent;
  --FDepth;
}

TComponent* TReader::ReadComponent() {
  size_t Start = FPos;
  TComponent* Result = nullptr;
  bool Created = false;
  int SaveDepth = FDepth;
  TComponent* SaveCurrent = FCurrent;
  try {
    FPropStart = FBase + static_cast<int64_t>(Start);
    TFilerFlags Flags;
    int Pos = -1;
    ReadPrefix(Flags, Pos);
    std::string ClassName = ReadStr();
    std::string Name = ReadStr();
    // An inherited block fills the component of that name when there is one.
    if ((Flags.Contains(ffInherited) || Flags.Contains(ffInline)) && !Name.empty()) Result = FOwner->FindComponent(Name);
    if (!Result) {
      TClass C = FindClass(ClassName);
      if (!C->InheritsFrom(TComponent::StaticClass())) ReadError(Format("%s is not a component class", {ClassName}));
      Result = static_cast<TComponent*>(C->Create(FOwner));
      Created = true;
    }
    Result->SetComponentState(csLoading, true);
    Result->SetComponentState(csReading, true);
    if (Result->Name() != Name) Result->SetName(Name);
    if (FParent && Result->HasParent()) Result->SetParentComponent(FParent);
    FCurrent = Result;
    Result->ReadState(*this);
    FCurrent = SaveCurrent;
    Result->SetComponentState(csReading, false);
    if (std::find(FLoaded.begin(), FLoaded.end(), Result) == FLoaded.end()) FLoaded.push_back(Result);
    return Result;
  } catch (Exception& E) {
    FCurrent = SaveCurrent;
    FDepth = SaveDepth;
    if (Created) {
      Result->Free();
      // Whatever went with it (its child controls) is gone from the lists too.
      auto Dead = [](const TComponent* C) { return !TObject::FromAddress(reinterpret_cast<intptr_t>(C)); };
      std::erase_if(FLoaded, Dead);
      std::erase_if(FFixups, [&](const TFixup& F) { return Dead(F.Component); });
    } else if (Result) {
      Result->SetComponentState(csReading, false);
    }
    if (FOffered || !Error(E.Message())) {
      FOffered = true;
      throw;
    }
    FPos = Start;
    SkipComponent(true);
    return nullptr;
  }
}

void TReader::ReadProperty(TPersistent* Instance) {
  FPropStart = FBase + static_cast<int64_t>(FPos);
  std::string Path = ReadStr();
  size_t ValueStart = FPos;
  std::string SavePath = FPropPath;
  try {
    TObject* Holder = Instance;
    std::string_view Rest = Path;
    size_t Dot;
    FPropPath.clear();
    while ((Dot = Rest.find('.')) != std::string_view::npos) {
      PPropInfo Sub = GetPropInfo(Holder, Rest.substr(0, Dot));
      TObject* Next = Sub && Sub->PropType()->Kind == tkClass ? GetObjectProp(Holder, Sub) : nullptr;
      if (!Next) ReadError(SInvalidPropertyPath);
      FPropPath += std::string(Rest.substr(0, Dot + 1));
      Holder = Next;
      Rest = Rest.substr(Dot + 1);
    }
    FPropName = std::string(Rest);
    if (PPropInfo P = GetPropInfo(Holder, FPropName)) {
      ReadPropValue(Holder, P);
    } else {
      if (auto* H = dynamic_cast<TPersistent*>(Holder)) H->DefineProperties(*this);
      if (!FPropName.empty()) ReadError(Format(SUnknownProperty, {FPropName}));
    }
  } catch (Exception& E) {
    FPropPath = SavePath;
    std::string Message = Format("Error reading %s.%s: %s", {ComponentLabel(FCurrent), Path, E.Message()});
    if (FOffered || !Error(Message)) {
      FOffered = true;
      E.SetMessage(Message);
      throw;
    }
    FPos = ValueStart;
    SkipValue();
    return;
  }
  FPropPath = SavePath;
}

void TReader::ReadPropValue(TObject* Instance, PPropInfo P) {
  PTypeInfo T = P->PropType();
  if (!P->SetProc && T->Kind != tkClass) ReadError(SReadOnlyProperty);
  switch (T->Kind) {
    case tkInteger:
      if (NextValue() == vaIdent) {
        std::string Ident = ReadIdent();
        int32_t V;
        TIdentToInt ToInt = FindIdentToInt(T);
        if (!ToInt || !ToInt(Ident, V)) ReadError(Format("Invalid property value '%s'", {Ident}));
        SetOrdProp(Instance, P, V);
      } else {
        SetOrdProp(Instance, P, ReadInt64());
      }
      break;
    case tkChar:
      SetOrdProp(Instance, P, static_cast<unsigned char>(ReadChar()));
      break;
    case tkWChar: {
      std::u16string W = ReadWideString();
      if (W.size() != 1) ReadError(SInvalidPropertyValue);
      SetOrdProp(Instance, P, W[0]);
      break;
    }
    case tkEnumeration: {
      std::string Ident = ReadIdent();
      int V = GetEnumValue(T, Ident);
      if (V < 0) ReadError(Format("Invalid property value '%s'", {Ident}));
      SetOrdProp(Instance, P, V);
      break;
    }
    case tkFloat:
      SetFloatProp(Instance, P, static_cast<double>(ReadFloat()));
      break;
    case tkString:
    case tkLString:
    case tkWString:
      SetStrProp(Instance, P, ReadString());
      break;
    case tkSet:
      SetOrdProp(Instance, P, ReadSet(T));
      break;
    case tkInt64:
      SetInt64Prop(Instance, P, ReadInt64());
      break;
    case tkVariant:
      SetVariantProp(Instance, P, ReadVariant());
      break;
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        SetMethodProp(Instance, P, TMethod());
        break;
      }
      std::string Name = ReadIdent();
      TMethod M = FRoot->MethodAddress(Name);
      if (!M.Assigned()) throw EMethodNotFound(Format("Method '%s' not found", {Name}));
      SetMethodProp(Instance, P, M);
      break;
    }
    case tkClass:
      switch (NextValue()) {
        case vaNil:
          ReadValue();
          if (P->SetProc) SetObjectProp(Instance, P, nullptr);
          break;
        case vaCollection: {
          ReadValue();
          auto* Coll = dynamic_cast<TCollection*>(GetObjectProp(Instance, P));
          if (!Coll) ReadError(SInvalidPropertyValue);
          std::string SavePath = FPropPath;
          FPropPath.clear();
          ReadCollection(Coll);
          FPropPath = SavePath;
          break;
        }
        default: {
          std::string Name = ReadIdent();
          if (!P->SetProc) ReadError(SReadOnlyProperty);
          FFixups.push_back({Instance, P, FCurrent, FPropPath + P->Name, Name});
          break;
        }
      }
      break;
    default:
      ReadError(Format(SInvalidPropertyType, {T->Name}));
  }
}

void TReader::FixupReferences() {
  // References resolve after the whole stream is read: names within the
  // root first, then the global components. What stays unresolved is kept
  // by name for later, and written back as read.
  for (const TFixup& F : FFixups) {
    if (!TObject::FromAddress(reinterpret_cast<intptr_t>(F.Instance))) continue;
    if (F.Component && F.Component == F.Instance) {
      if (!ResolvePendingReference(F.Component, F.PropPath, F.Name)) AddPendingReference(F.Component, F.PropPath, F.Name);
      continue;
    }
    // A property of a sub-object or collection item: resolve it directly.
    TComponent* Target = nullptr;
    TComponent* Probe = F.Component ? F.Component : FRoot;
    std::string_view Name = F.Name;
    size_t Dot = Name.find('.');
    TComponent* Root = FRoot;
    if (SameText(Name, "Owner"))
      Target = Root;
    else if (Dot == std::string_view::npos)
      Target = Root->FindComponent(Name) ? Root->FindComponent(Name) : FindGlobalComponent(Name);
    else if (TComponent* M = SameText(Root->Name(), Name.substr(0, Dot)) ? Root : FindGlobalComponent(Name.substr(0, Dot)))
      Target = M->FindComponent(Name.substr(Dot + 1));
    if (Target)
      SetObjectProp(F.Instance, F.PropInfo, Target);
    else if (F.Component)
      AddPendingReference(Probe, F.PropPath, F.Name);
  }
  FFixups.clear();
}

void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    ReadData(*this);
    FPropName.clear();
  }
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    std::string Bytes = ReadBinary();
    TMemoryStream M;
    M.WriteString(Bytes);
    M.SetPosition(0);
    ReadData(M);
    FPropName.clear();
  }
}

// ---------------------------------------------------------------------------
// TStream's component streaming
// ---------------------------------------------------------------------------

void TStream::WriteComponent(TComponent* Instance) {
  TWriter Writer(*this);
  Writer.WriteRootComponent(Instance);
}

TComponent* TStream::ReadComponent(TComponent* Instance) {
  TReader Reader(*this);
  return Reader.ReadRootComponent(Instance);
}
