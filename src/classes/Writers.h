// Writers: TWriter, which writes components to the binary component stream.
#pragma once

#include "classes/Filers.h"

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
  // An 8-bit string of these bytes, whatever they are.
  void WriteBytes(std::string_view Value);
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

  TStream& FStream;
  TComponent* FLookupRoot = nullptr;
  TComponent* FCurrent = nullptr;  // the component whose properties are being written
  std::string FPropPath;           // "Font." while a sub-object is written
};
