// Streams: byte streams over memory, strings and files.
#pragma once

#include "classes/Classes.h"

#include <cstdint>
#include <string>
#include <vector>

OMB_ENUM(TSeekOrigin, soBeginning, soCurrent, soEnd)

class TStream : public TObject {
  OMB_CLASS(TStream, TObject)
public:
  // Read and Write move up to Count bytes and return how many moved.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  // Returns the new position.
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Value) { Seek(Value, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);

  // All Count bytes or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  void WriteString(std::string_view S) { WriteBuffer(S.data(), static_cast<int64_t>(S.size())); }
  // Copies Count bytes from Source's position; 0 copies the whole of Source
  // from its start. Returns the count copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);

  // Component streaming: the binary component stream of Instance and its
  // children; reading fills Instance (or a new object when it is nil).
  void WriteComponent(TComponent* Instance);
  TComponent* ReadComponent(TComponent* Instance);

protected:
  TStream() = default;
};

class TMemoryStream : public TStream {
  OMB_CLASS(TMemoryStream, TStream)
public:
  TMemoryStream() = default;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  char* Memory() { return FData.data(); }
  const char* Memory() const { return FData.data(); }
  std::string_view Bytes() const { return {FData.data(), FData.size()}; }
  void Clear();
  void LoadFromStream(TStream& Stream);
  void SaveToStream(TStream& Stream) const;
  void LoadFromFile(const std::string& FileName);
  // Written whole or not at all.
  void SaveToFile(const std::string& FileName) const;

private:
  std::vector<char> FData;
  int64_t FPosition = 0;
};

class TStringStream : public TStream {
  OMB_CLASS(TStringStream, TStream)
public:
  explicit TStringStream(std::string AString = {}) : FDataString(std::move(AString)) {}

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return static_cast<int64_t>(FDataString.size()); }
  void SetSize(int64_t NewSize) override;

  const std::string& DataString() const { return FDataString; }
  // Up to Count bytes from the position.
  std::string ReadString(int64_t Count);

private:
  std::string FDataString;
  int64_t FPosition = 0;
};

// Open modes, with the platform's values.
inline constexpr uint16_t fmCreate = 0xFFFF;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;

class TFileStream : public TStream {
  OMB_CLASS(TFileStream, TStream)
public:
  // Raises EFCreateError or EFOpenError naming the file and the reason.
  TFileStream(const std::string& FileName, uint16_t Mode);
  ~TFileStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
  int FHandle = -1;
};
