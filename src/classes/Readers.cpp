/*
 * Reads a binary component stream into components. The constructor copies the rest of the stream
 * into a byte buffer, and every primitive reader then works on that buffer with FPos as the
 * cursor, raising EReadError through ReadError when bytes run out or a value tag does not match.
 * ReadRootComponent drives a load: it checks the signature, reads the root header and has the root
 * read its state, which reaches ReadData, ReadProperty and ReadComponent for properties and
 * children. Object references read as names are queued in FFixups and resolved only after the
 * whole tree is read, and then each component in FLoaded gets Loaded. A failure in a property or
 * child is offered to OnError once, and when handled the failed part is skipped and reading goes
 * on.
 */
#include "classes/Readers.h"

#include "classes/Consts.h"

#include <algorithm>
#include <cstring>

OMB_IMPLEMENT_CLASS(TReader) {}

namespace {

// Deeper nesting than this is taken as a damaged stream rather than risking
// the stack.
constexpr int MaxDepth = 200;

// Label used in error messages: the component's name, its class name when it has none, and empty
// for null.
std::string ComponentLabel(const TComponent* C) {
  if (!C) return {};
  return C->Name().empty() ? C->ClassName() : C->Name();
}

}  // namespace

// ---------------------------------------------------------------------------
// TReader
// ---------------------------------------------------------------------------

TReader::TReader(TStream& Stream) : FStream(Stream) {
  // FBase keeps the stream offset the buffer starts at, so Position and PropertyStart can report
  // offsets in the stream rather than in the buffer.
  FBase = Stream.Position();
  // A position past the end gives a negative remainder, which is clamped to an empty buffer.
  int64_t N = std::max<int64_t>(Stream.Size() - FBase, 0);
  FBuffer.resize(static_cast<size_t>(N));
  if (N > 0) Stream.ReadBuffer(FBuffer.data(), N);
  // The stream is put back where it was; ReadRootComponent moves it past the consumed bytes only
  // after a successful load.
  Stream.SetPosition(FBase);
}

void TReader::ReadError(const std::string& Message) { throw EReadError(Message); }

void TReader::Read(void* Buffer, size_t Count) {
  // Comparing with the bytes left, rather than computing FPos + Count, cannot wrap for a huge
  // Count, and FPos never exceeds the buffer size, so the subtraction cannot underflow.
  if (Count > FBuffer.size() - FPos) ReadError(SReadError);
  std::memcpy(Buffer, FBuffer.data() + FPos, Count);
  FPos += Count;
}

// Bytes must be 1 to 8, the size of B.
uint64_t TReader::ReadLE(int Bytes) {
  uint8_t B[8];
  Read(B, static_cast<size_t>(Bytes));
  uint64_t V = 0;
  for (int I = 0; I < Bytes; ++I) V |= uint64_t(B[I]) << (8 * I);
  return V;
}

uint8_t TReader::ReadByte() {
  if (FPos >= FBuffer.size()) ReadError(SReadError);
  return FBuffer[FPos++];
}

// Peeks at the tag without advancing; EndOfList and the tag-dispatching readers rely on this.
TValueType TReader::NextValue() {
  if (FPos >= FBuffer.size()) ReadError(SReadError);
  return static_cast<TValueType>(FBuffer[FPos]);
}

TValueType TReader::ReadValue() { return static_cast<TValueType>(ReadByte()); }

void TReader::CheckValue(TValueType Expected) {
  if (ReadValue() != Expected) {
    // Stepping back leaves the offending tag unread, so Position points at the start of the bad
    // value.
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
  // A prefix byte is recognized by its high nibble being 0xF; only its low three bits are kept as
  // flags.
  if ((NextValue() & 0xF0) == 0xF0) {
    uint8_t Prefix = ReadByte();
    Flags = TFilerFlags::FromBits(Prefix & 0x07);
    // ChildPos is written only when the flag is present; otherwise the caller's value stays.
    if (Flags.Contains(ffChildPos)) ChildPos = ReadInteger();
  }
}

// Short string without a tag: one length byte, then that many bytes, so at most 255.
std::string TReader::ReadStr() {
  uint8_t L = ReadByte();
  std::string S(L, '\0');
  Read(S.data(), L);
  return S;
}

int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    // The casts sign-extend, so vaInt8 followed by 0xFF reads as -1.
    case vaInt8: return static_cast<int8_t>(ReadLE(1));
    case vaInt16: return static_cast<int16_t>(ReadLE(2));
    case vaInt32: return static_cast<int32_t>(ReadLE(4));
    default: --FPos; ReadError(SInvalidPropertyValue);
  }
}

int64_t TReader::ReadInt64() {
  // Smaller integer encodings are accepted for 64-bit values; other tags raise inside ReadInteger.
  if (NextValue() != vaInt64) return ReadInteger();
  ReadValue();
  return static_cast<int64_t>(ReadLE(8));
}

long double TReader::ReadFloat() {
  // The tag is only peeked, so the single, currency and date readers can do their own tag check;
  // other tags go to ReadInt64, which raises for non-integers.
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
      // The 8 bytes are copied as they stand into the double.
      Read(&D, 8);
      return D;
    }
    case vaSingle: return ReadSingle();
    case vaCurrency: return ReadCurrency();
    case vaDate: return ReadDate();
    default: return static_cast<long double>(ReadInt64());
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
  // Currency is a 64-bit integer scaled by 10000, so a stored 12345 reads as 1.2345.
  return static_cast<double>(static_cast<int64_t>(ReadLE(8))) / 10000.0;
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
  // Non-wide strings are read as 8-bit and converted from UTF-8.
  if (V != vaWString) return Utf8ToUtf16(ReadString());
  ReadValue();
  uint32_t L;
  L = static_cast<uint32_t>(ReadLE(4));
  // L counts UTF-16 units, so it is checked against half the bytes left, which keeps 2*L within
  // the buffer.
  if (L > (FBuffer.size() - FPos) / 2) ReadError(SReadError);
  std::u16string W(L, u'\0');
  // Each unit is two bytes, low byte first.
  for (uint32_t I = 0; I < L; ++I)
    W[I] = static_cast<char16_t>(FBuffer[FPos + 2 * I] | (FBuffer[FPos + 2 * I + 1] << 8));
  FPos += 2 * size_t(L);
  return W;
}

std::string TReader::ReadString() {
  TValueType V = NextValue();
  // Wide strings are read as UTF-16 and converted to UTF-8.
  if (V == vaWString) return Utf16ToUtf8(ReadWideString());
  ReadValue();
  size_t L;
  if (V == vaString) {
    L = ReadByte();
  } else if (V == vaLString || V == vaUTF8String) {
    L = static_cast<uint32_t>(ReadLE(4));
  } else {
    --FPos;
    ReadError(SInvalidPropertyValue);
  }
  // Reached only with L set, since ReadError never returns.
  if (L > FBuffer.size() - FPos) ReadError(SReadError);
  std::string S(reinterpret_cast<const char*>(FBuffer.data() + FPos), L);
  FPos += L;
  return S;
}

char TReader::ReadChar() {
  std::string S = ReadString();
  // A one-byte string is taken as is; otherwise the string is decoded and accepted when it is a
  // single unit below 256, so UTF-8 "é" (two bytes) gives 0xE9.
  if (S.size() == 1) return S[0];
  std::u16string W = Utf8ToUtf16(S);
  if (W.size() == 1 && W[0] < 256) return static_cast<char>(W[0]);
  ReadError(Format("Invalid property value '%s'", {S}));
}

std::string TReader::ReadIdent() {
  // The tags for False, True, nil and Null read as those words, so an identifier-typed value may
  // be stored in any of these forms.
  switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: --FPos; ReadError(SInvalidPropertyValue);
  }
}

std::string TReader::ReadBinary() {
  CheckValue(vaBinary);
  size_t L = ReadLE(4);
  if (L > FBuffer.size() - FPos) ReadError(SReadError);
  std::string S(reinterpret_cast<const char*>(FBuffer.data() + FPos), L);
  FPos += L;
  return S;
}

Variant TReader::ReadVariant() {
  // Dispatches on the peeked tag; any tag not listed goes to ReadFloat, which raises for
  // non-numeric tags.
  switch (NextValue()) {
    case vaNil: ReadValue(); return Variant();
    case vaNull: ReadValue(); return Variant::Null();
    case vaFalse:
    case vaTrue: return ReadBoolean();
    case vaInt8:
    case vaInt16:
    case vaInt32: return ReadInteger();
    case vaInt64: return static_cast<long long>(ReadInt64());
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: return ReadString();
    default: return static_cast<double>(ReadFloat());
  }
}

// A set body is a run of short-string element names ended by an empty one.
void TReader::SkipSetBody() {
  while (!ReadStr().empty()) {
  }
}

// Each element name is mapped to its ordinal in the element type and that bit is set, so elements
// at ordinals 0 and 3 give 9.
int64_t TReader::ReadSet(PTypeInfo SetType) {
  CheckValue(vaSet);
  PTypeInfo Comp = SetType->Data.CompType;
  int64_t R = 0;
  while (true) {
    std::string Name = ReadStr();
    if (Name.empty()) break;
    int64_t V;
    if (!IdentToOrdinal(Comp, Name, V) || V > Comp->Data.MaxValue) {
      // The rest of the body is consumed before the error is raised.
      SkipSetBody();
      ReadError(Format(SInvalidPropertyElement, {Name}));
    }
    R |= int64_t(1) << V;
  }
  return R;
}

void TReader::SkipValue() {
  // Nesting deeper than MaxDepth is rejected as a damaged image instead of recursing further.
  if (++FDepth > MaxDepth) ReadError(SInvalidImage);
  auto Skip = [&](size_t N) {
    // Checked against the bytes left so a stored length cannot move FPos past the buffer.
    if (N > FBuffer.size() - FPos) ReadError(SReadError);
    FPos += N;
  };
  switch (ReadValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      break;
    case vaInt8: Skip(1); break;
    case vaInt16: Skip(2); break;
    case vaInt32:
    case vaSingle: Skip(4); break;
    case vaInt64:
    case vaCurrency:
    case vaDate:
    case vaDouble: Skip(8); break;
    case vaExtended: Skip(10); break;
    case vaString:
    case vaIdent: Skip(ReadByte()); break;
    case vaLString:
    case vaBinary:
    case vaUTF8String: Skip(ReadLE(4)); break;
    case vaWString: {
      size_t L = ReadLE(4);
      if (L > (FBuffer.size() - FPos) / 2) ReadError(SReadError);
      Skip(2 * L);
      break;
    }
    case vaSet: SkipSetBody(); break;
    case vaCollection:
      while (!EndOfList()) {
        // An item may be preceded by an integer index, which is read and dropped.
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
    default: --FPos; ReadError(SInvalidImage);
  }
  --FDepth;
}

// A component is an optional header (prefix, class name, name), then name/value property pairs up
// to a null, then child components, each with a header, up to another null.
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

// Handled starts false, so the result is true only when the handler sets it.
bool TReader::Error(const std::string& Message) {
  bool Handled = false;
  FOnError(this, Message, Handled);
  return Handled;
}

void TReader::ReadCollection(TCollection* Collection) {
  WithinUpdate(*Collection, [&] {
    // Existing items are cleared only when the stream has at least one item; an empty list leaves
    // them.
    if (!EndOfList()) Collection->Clear();
    while (!EndOfList()) {
      // The optional item index is read and dropped; items are appended in stream order.
      if (NextValue() == vaInt8 || NextValue() == vaInt16 || NextValue() == vaInt32) ReadInteger();
      TCollectionItem* Item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(Item);
      ReadListEnd();
    }
    ReadListEnd();
  });
}

// The reading of components and properties.

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  // Reset so this load offers its first failure to OnError.
  FOffered = false;
  ReadSignature();
  TFilerFlags Flags;
  int Pos = -1;
  ReadPrefix(Flags, Pos);
  std::string ClassName = ReadStr();
  std::string Name = ReadStr();
  bool Created = false;
  // With no root given, the class is found by name and created without an owner; Created marks it
  // to be freed if loading fails.
  if (!Root) {
    TClass C = FindComponentClass(ClassName);
    if (!C->InheritsFrom(TComponent::StaticClass())) ReadError(Format("%s is not a component class", {ClassName}));
    Root = static_cast<TComponent*>(C->Create(nullptr));
    Created = true;
  }
  FRoot = Root;
  FOwner = Root;
  FCurrent = Root;
  // FLoaded restarts with only the root.
  FLoaded.assign(1, Root);
  // What was pending for the root came from an earlier stream; this one
  // says anew what its references are.
  RemovePendingReference(Root, {});
  try {
    Root->SetComponentState(csLoading, true);
    Root->SetComponentState(csReading, true);
    // A global component already bearing the name keeps it; the root takes a free variant.
    std::string Unique = Name;
    // The name is tried as stored, then with _1, _2 and so on until no other global component has
    // it, so a taken Form1 becomes Form1_1; an empty name skips the loop.
    for (int I = 1; !Unique.empty(); ++I) {
      TComponent* Other = FindGlobalComponent(Unique);
      if (!Other || Other == Root) break;
      Unique = Format("%s_%d", {Name, I});
    }
    Root->SetName(Unique);
    Root->ReadState(*this);
    Root->SetComponentState(csReading, false);
    // Fixups run only after the whole tree is read, so a reference can name a component that
    // appears later in the stream.
    FixupReferences();
    for (size_t I = 0; I < FLoaded.size(); ++I)
      if (TObject::FromAddress(reinterpret_cast<intptr_t>(FLoaded[I]))) FLoaded[I]->Loaded();
  } catch (...) {
    // Every live component leaves the loading and reading states, the lists are dropped and a root
    // created here is freed before the exception goes on.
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
  // The stream is left just past the bytes this load consumed.
  FStream.SetPosition(FBase + static_cast<int64_t>(FPos));
  GlobalFixupReferences();
  return Root;
}

void TReader::ReadData(TComponent* Instance) {
  // FCurrent is switched to Instance while its properties are read, so error messages and fixups
  // name it.
  if (++FDepth > MaxDepth) ReadError(SInvalidImage);
  TComponent* SaveCurrent = FCurrent;
  FCurrent = Instance;
  while (!EndOfList()) ReadProperty(Instance);
  ReadListEnd();
  FCurrent = SaveCurrent;
  TComponent* SaveOwner = FOwner;
  TComponent* SaveParent = FParent;
  // Children take their parent and owner from Instance, with the root as owner when it gives none;
  // both are restored even when a child fails.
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
  // Start is kept so a handled failure can rewind and skip the whole component, header included.
  size_t Start = FPos;
  TComponent* Result = nullptr;
  bool Created = false;
  // FDepth is restored from here on failure, because nested reads that throw skip their own
  // decrement.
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
    if ((Flags.Contains(ffInherited) || Flags.Contains(ffInline)) && !Name.empty())
      Result = FOwner->FindComponent(Name);
    // No existing component was found, so one is created of the named class with FOwner as owner.
    if (!Result) {
      TClass C = FindComponentClass(ClassName);
      if (!C->InheritsFrom(TComponent::StaticClass())) ReadError(Format("%s is not a component class", {ClassName}));
      Result = static_cast<TComponent*>(C->Create(FOwner));
      Created = true;
    }
    Result->SetComponentState(csLoading, true);
    Result->SetComponentState(csReading, true);
    // Renamed only when the names differ.
    if (Result->Name() != Name) Result->SetName(Name);
    if (FParent && Result->HasParent()) Result->SetParentComponent(FParent);
    FCurrent = Result;
    Result->ReadState(*this);
    FCurrent = SaveCurrent;
    Result->SetComponentState(csReading, false);
    // A component found again by name is listed only once.
    if (std::find(FLoaded.begin(), FLoaded.end(), Result) == FLoaded.end()) FLoaded.push_back(Result);
    return Result;
  } catch (Exception& E) {
    FCurrent = SaveCurrent;
    FDepth = SaveDepth;
    if (Created) {
      // Freeing it may free others with it, so dead entries are dropped from FLoaded and FFixups.
      Result->Free();
      // Whatever went with it (its child controls) is gone from the lists too.
      auto Dead = [](const TComponent* C) { return !TObject::FromAddress(reinterpret_cast<intptr_t>(C)); };
      std::erase_if(FLoaded, Dead);
      std::erase_if(FFixups, [&](const TFixup& F) { return Dead(F.Component); });
    } else if (Result) {
      Result->SetComponentState(csReading, false);
    }
    // Once a failure has been offered, FOffered makes outer levels rethrow without asking the
    // handler again.
    if (FOffered || !Error(E.Message())) {
      FOffered = true;
      throw;
    }
    // Handled: rewind to the component's first byte, skip all of it and report no component.
    FPos = Start;
    SkipComponent(true);
    return nullptr;
  }
}

TClass TReader::FindComponentClass(const std::string& ClassName) {
  TClass C = GetClass(ClassName);
  // The handler may replace the registered class, or give nil, which raises EClassNotFound.
  FOnFindComponentClass(this, ClassName, C);
  if (!C) throw EClassNotFound(Format(SClassNotFound, {ClassName}));
  return C;
}

void TReader::ReadProperty(TPersistent* Instance) {
  // A dotted path such as Font.Style walks class-typed properties: Font's object becomes the
  // holder, Style is set on it and FPropPath collects Font. for fixups.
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
      // An unknown name is offered to DefineProperties; a matching definition reads the value and
      // clears FPropName, otherwise the property is reported unknown.
      if (auto* H = dynamic_cast<TPersistent*>(Holder)) H->DefineProperties(*this);
      if (!FPropName.empty()) ReadError(Format(SUnknownProperty, {FPropName}));
    }
  } catch (Exception& E) {
    FPropPath = SavePath;
    // The message names the component and the full path before it is offered or rethrown.
    std::string Message = Format("Error reading %s.%s: %s", {ComponentLabel(FCurrent), Path, E.Message()});
    if (FOffered || !Error(Message)) {
      FOffered = true;
      E.SetMessage(Message);
      throw;
    }
    // Handled: rewind to the value and skip it, leaving the cursor at the next property.
    FPos = ValueStart;
    SkipValue();
    return;
  }
  FPropPath = SavePath;
}

void TReader::ReadPropValue(TObject* Instance, PPropInfo P) {
  PTypeInfo T = P->PropType();
  // Class properties without a setter pass, since collections are filled in place.
  if (!P->SetProc && T->Kind != tkClass) ReadError(SReadOnlyProperty);
  switch (T->Kind) {
    case tkInteger:
      // An integer property may also be stored as an identifier, which falls through to the
      // identifier mapping.
      if (NextValue() != vaIdent) {
        SetOrdProp(Instance, P, ReadInt64());
        break;
      }
      [[fallthrough]];
    case tkEnumeration: {
      std::string Ident = ReadIdent();
      int64_t V;
      if (!IdentToOrdinal(T, Ident, V)) ReadError(Format("Invalid property value '%s'", {Ident}));
      SetOrdProp(Instance, P, V);
      break;
    }
    case tkChar: SetOrdProp(Instance, P, static_cast<unsigned char>(ReadChar())); break;
    case tkWChar: {
      std::u16string W = ReadWideString();
      // A wide char property needs exactly one UTF-16 unit.
      if (W.size() != 1) ReadError(SInvalidPropertyValue);
      SetOrdProp(Instance, P, W[0]);
      break;
    }
    case tkFloat: SetFloatProp(Instance, P, static_cast<double>(ReadFloat())); break;
    case tkString:
    case tkLString:
    case tkWString: SetStrProp(Instance, P, ReadString()); break;
    case tkSet: SetOrdProp(Instance, P, ReadSet(T)); break;
    case tkInt64: SetInt64Prop(Instance, P, ReadInt64()); break;
    case tkVariant: SetVariantProp(Instance, P, ReadVariant()); break;
    case tkMethod: {
      if (NextValue() == vaNil) {
        ReadValue();
        SetMethodProp(Instance, P, TMethod());
        break;
      }
      std::string Name = ReadIdent();
      // Method names are looked up on the root component.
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
          // The collection is filled in place; FPropPath is cleared meanwhile so the items' fixup
          // paths start from the item.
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
          // References are stored as names and resolved by FixupReferences once the whole stream
          // is read.
          FFixups.push_back({Instance, P, FCurrent, FPropPath + P->Name, Name});
          break;
        }
      }
      break;
    default: ReadError(Format(SInvalidPropertyType, {T->Name}));
  }
}

void TReader::FixupReferences() {
  // References resolve after the whole stream is read: names within the
  // root first, then the global components. What stays unresolved is kept
  // by name for later, and written back as read.
  for (const TFixup& F : FFixups) {
    // Fixups on objects freed during loading are dropped.
    if (!TObject::FromAddress(reinterpret_cast<intptr_t>(F.Instance))) continue;
    if (F.Component && F.Component == F.Instance) {
      // A property of the component itself is first tried as a pending reference and otherwise
      // recorded as pending by path and name.
      if (!ResolvePendingReference(F.Component, F.PropPath, F.Name))
        AddPendingReference(F.Component, F.PropPath, F.Name);
      continue;
    }
    // A property of a sub-object or collection item: resolve it directly.
    TComponent* From = F.Component ? F.Component : FRoot;
    if (TComponent* Target = ResolveReference(From, F.Name))
      SetObjectProp(F.Instance, F.PropInfo, Target);
    else
      AddPendingReference(From, F.PropPath, F.Name);
  }
  FFixups.clear();
}

void TReader::DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc, bool) {
  // Only a definition whose name matches the unknown property, ignoring case, reads; clearing
  // FPropName tells ReadProperty the value was consumed.
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    ReadData(*this);
    FPropName.clear();
  }
}

void TReader::DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (!FPropName.empty() && ReadData && SameText(Name, FPropName)) {
    // The binary value is copied into a memory stream rewound to 0 before it is handed to
    // ReadData.
    std::string Bytes = ReadBinary();
    TMemoryStream M;
    M.WriteString(Bytes);
    M.SetPosition(0);
    ReadData(M);
    FPropName.clear();
  }
}

// ---------------------------------------------------------------------------
// TStream's component reading
// ---------------------------------------------------------------------------

TComponent* TStream::ReadComponent(TComponent* Instance) {
  // A reader for this one load, starting at this stream's position.
  TReader Reader(*this);
  return Reader.ReadRootComponent(Instance);
}
