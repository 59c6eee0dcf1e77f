// Filers: the binary component stream. TWriter writes a component, its
// published properties, the data it defines itself and its children; TReader
// reads such a stream back into components, creating nested objects by
// registered class name.
//
// The stream starts with the signature "TPF0"; each value is a one-byte
// TValueType tag followed by its data, little-endian.
#pragma once

#include "classes/Classes.h"
#include "classes/Streams.h"

#include <cstdint>
#include <string>
#include <vector>

// Value tags, with the platform's ordinals.
enum TValueType : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue, vaBinary, vaSet,
  vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64, vaUTF8String, vaDouble
};

// Flags of an object header: inherited from an ancestor, with a creation
// position, inline.
enum TFilerFlag : uint8_t { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TSet<TFilerFlag>;

inline constexpr char FilerSignature[4] = {'T', 'P', 'F', '0'};

// 80-bit extended floating point as stored in streams.
void DoubleToExtended(long double Value, uint8_t Out[10]);
long double ExtendedToDouble(const uint8_t In[10]);

class TWriter : public TFiler {
  OMB_CLASS(TWriter, TFiler)
public:
  explicit TWriter(TStream& Stream);

  void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

  void WriteSignature();
  // The signature, then Root with everything it writes.
  void WriteRootComponent(TComponent* Root);
  void WriteComponent(TComponent* Component);
  // Header, properties and children of Instance (what WriteState asks for).
  void WriteData(TComponent* Instance);
  void WriteProperties(TPersistent* Instance);

  void WriteValue(TValueType Value);
  void WritePrefix(TFilerFlags Flags, int ChildPos);
  // A length-prefixed name of at most 255 bytes; longer raises EWriteError.
  void WriteStr(std::string_view S);
  void WriteInteger(int64_t Value);
  void WriteFloat(long double Value);
  void WriteSingle(float Value);
  void WriteCurrency(double Value);
  void WriteDate(double Value);
  void WriteBoolean(bool Value);
  void WriteChar(char Value);
  // ASCII and bytes that are not UTF-8 go as an 8-bit string; other text
  // as a wide string, so that it comes back as the same characters.
  void WriteString(std::string_view Value);
  void WriteWideString(std::u16string_view Value);
  void WriteIdent(std::string_view Ident);
  void WriteListBegin() { WriteValue(vaList); }
  void WriteListEnd() { WriteValue(vaNull); }
  void WriteBinary(std::string_view Bytes);
  void WriteVariant(const Variant& Value);
  void WriteCollection(TCollection* Value);

  TComponent* LookupRoot() const { return FLookupRoot; }

private:
  void Write(const void* Buffer, size_t Count);
  void WriteProperty(TPersistent* Instance, PPropInfo PropInfo);
  void WritePropName(const std::string& Name);
  std::string ComponentReference(TComponent* Component) const;

  TStream& FStream;
  TComponent* FLookupRoot = nullptr;
  TComponent* FCurrent = nullptr;  // the component whose properties are being written
  std::string FPropPath;           // "Font." while a sub-object is written
};

class TReader;
OMB_EVENT(TReaderError, TReader*, const std::string& /*Message*/, bool& /*Handled*/)

class TReader : public TFiler {
  OMB_CLASS(TReader, TFiler)
public:
  explicit TReader(TStream& Stream);

  void DefineProperty(const std::string& Name, TReaderProc ReadData, TWriterProc WriteData, bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, TStreamProc ReadData, TStreamProc WriteData,
                            bool HasData) override;

  // Reads the signature and the root. With Root nil a new root is made from
  // the stream's class name; otherwise Root takes the stored name and
  // properties (its class name in the stream is not compared).
  TComponent* ReadRootComponent(TComponent* Root);
  // Properties and children of Instance (what ReadState asks for).
  void ReadData(TComponent* Instance);
  void ReadSignature();

  TValueType NextValue();
  TValueType ReadValue();
  bool EndOfList() { return NextValue() == vaNull; }
  void ReadListBegin();
  void ReadListEnd();
  void ReadPrefix(TFilerFlags& Flags, int& ChildPos);
  std::string ReadStr();
  int32_t ReadInteger();
  int64_t ReadInt64();
  // Extended, double, single or an integer.
  long double ReadFloat();
  float ReadSingle();
  double ReadCurrency();
  double ReadDate();
  bool ReadBoolean();
  char ReadChar();
  // Any string value as UTF-8 (8-bit strings that are not UTF-8 keep their bytes).
  std::string ReadString();
  std::u16string ReadWideString();
  std::string ReadIdent();
  std::string ReadBinary();
  Variant ReadVariant();
  void ReadCollection(TCollection* Collection);
  // Skips one value of any type.
  void SkipValue();

  TComponent* Owner() const { return FOwner; }
  TComponent* Parent() const { return FParent; }
  // Offset in the stream of the next value.
  int64_t Position() const { return FBase + static_cast<int64_t>(FPos); }
  // Offset in the stream where the property being read starts.
  int64_t PropertyStart() const { return FPropStart; }

  // Asked before an error is raised; setting Handled skips what failed (a
  // property, or an object whose class is unknown) and reading goes on.
  TReaderError OnError() const { return FOnError; }
  void SetOnError(TReaderError Value) { FOnError = std::move(Value); }

private:
  struct TFixup {
    TObject* Instance;
    PPropInfo PropInfo;
    TComponent* Component;  // whose property path it is
    std::string PropPath;
    std::string Name;
  };

  void Read(void* Buffer, size_t Count);
  uint8_t ReadByte();
  void CheckValue(TValueType Expected);
  [[noreturn]] void ReadError(const std::string& Message);
  bool Error(const std::string& Message);
  TComponent* ReadComponent();
  void ReadProperty(TPersistent* Instance);
  void ReadPropValue(TObject* Instance, PPropInfo PropInfo);
  int64_t ReadSet(PTypeInfo SetType);
  void SkipComponent(bool SkipHeader);
  void SkipSetBody();
  void FixupReferences();

  TStream& FStream;
  std::vector<uint8_t> FBuffer;  // the whole stream from its position
  size_t FPos = 0;
  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  TComponent* FCurrent = nullptr;
  std::string FPropName;  // the last part of the path being read; empty once handled
  std::string FPropPath;
  int64_t FPropStart = 0;
  int64_t FBase = 0;
  int FDepth = 0;
  bool FOffered = false;  // the failure at hand was already offered to OnError
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
  TReaderError FOnError;
};
