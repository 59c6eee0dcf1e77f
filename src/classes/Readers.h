// Readers: TReader, which reads the binary component stream into
// components.
#pragma once

#include "classes/Filers.h"

class TReader;
OMB_EVENT(TReaderError, TReader*, const std::string& /*Message*/, bool& /*Handled*/)
OMB_EVENT(TFindComponentClassEvent, TReader*, const std::string& /*ClassName*/, TClass& /*ComponentClass*/)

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
  // Asked for the class of every component the stream names, with the
  // registered class of that name (nil when there is none); may give
  // another, or nil, and the class is then not found.
  TFindComponentClassEvent OnFindComponentClass() const { return FOnFindComponentClass; }
  void SetOnFindComponentClass(TFindComponentClassEvent Value) { FOnFindComponentClass = std::move(Value); }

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
  // An unsigned little-endian number of 1 to 8 bytes.
  uint64_t ReadLE(int Bytes);
  void CheckValue(TValueType Expected);
  [[noreturn]] void ReadError(const std::string& Message);
  bool Error(const std::string& Message);
  TComponent* ReadComponent();
  TClass FindComponentClass(const std::string& ClassName);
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
  TFindComponentClassEvent FOnFindComponentClass;
};
