/*
 * Byte streams over memory, a std::string and a POSIX file descriptor. TStream gives the shared
 * parts: Size found by seeking, buffer helpers that raise unless every byte moves, and a chunked
 * copy between streams. The memory and string streams keep their own position over their container
 * and grow it on writes past the end; the file stream passes reads, writes and seeks to the
 * descriptor.
 */
#include "classes/Streams.h"

#include "classes/Consts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

OMB_IMPLEMENT_CLASS(TStream) {}
OMB_IMPLEMENT_CLASS(TMemoryStream) {}
OMB_IMPLEMENT_CLASS(TStringStream) {}
OMB_IMPLEMENT_CLASS(TFileStream) {}

// ---------------------------------------------------------------------------
// TStream
// ---------------------------------------------------------------------------

int64_t TStream::Size() {
  // The position is saved, the end found and the position restored, so Size leaves the stream
  // where it was.
  int64_t Pos = Seek(0, soCurrent);
  int64_t End = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return End;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  // A zero count is done without calling Read.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // Count 0 means the whole source from its start, not from its position.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.Size();
  }
  // Copies in 64 KiB chunks; a short source raises in ReadBuffer after earlier chunks were
  // written.
  char Buffer[64 * 1024];
  int64_t Done = 0;
  while (Done < Count) {
    int64_t N = std::min<int64_t>(sizeof Buffer, Count - Done);
    Source.ReadBuffer(Buffer, N);
    WriteBuffer(Buffer, N);
    Done += N;
  }
  return Done;
}

// ---------------------------------------------------------------------------
// TMemoryStream
// ---------------------------------------------------------------------------

static int64_t NewPosition(int64_t Current, int64_t Size, int64_t Offset, TSeekOrigin Origin) {
  // Targets before 0 clamp to 0, so position 10 with soCurrent -20 gives 0; there is no upper
  // clamp here.
  int64_t P = Origin == soBeginning ? Offset : Origin == soCurrent ? Current + Offset : Size + Offset;
  return std::max<int64_t>(P, 0);
}

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) {
  // Moves only the bytes left, so a read past the end or with a negative Count returns 0.
  int64_t N = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
  if (N > 0) std::memcpy(Buffer, FData.data() + FPosition, N);
  FPosition += N;
  return N;
}

int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  // A write past the end grows the data, zero-filling any gap left by an earlier seek.
  if (FPosition + Count > Size()) FData.resize(FPosition + Count);
  std::memcpy(FData.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  FPosition = NewPosition(FPosition, Size(), Offset, Origin);
  return FPosition;
}

void TMemoryStream::SetSize(int64_t NewSize) {
  FData.resize(std::max<int64_t>(NewSize, 0));
  // After shrinking, the position is pulled back to the new end.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Stream) {
  // Loads the whole source from its start, whatever its position was.
  Stream.SetPosition(0);
  int64_t N = Stream.Size();
  FData.resize(N);
  FPosition = 0;
  Stream.ReadBuffer(FData.data(), N);
}

void TMemoryStream::SaveToStream(TStream& Stream) const {
  Stream.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  std::string Bytes = ReadFileBytes(FileName);
  FData.assign(Bytes.begin(), Bytes.end());
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& FileName) const { WriteFileBytes(FileName, Bytes()); }

// ---------------------------------------------------------------------------
// TStringStream
// ---------------------------------------------------------------------------

int64_t TStringStream::Read(void* Buffer, int64_t Count) {
  int64_t N = std::clamp<int64_t>(Size() - FPosition, 0, std::max<int64_t>(Count, 0));
  if (N > 0) std::memcpy(Buffer, FDataString.data() + FPosition, N);
  FPosition += N;
  return N;
}

int64_t TStringStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  if (FPosition + Count > Size()) FDataString.resize(FPosition + Count);
  std::memcpy(FDataString.data() + FPosition, Buffer, Count);
  FPosition += Count;
  return Count;
}

int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  // Unlike the memory stream, seeking clamps to the size, so the string never has a gap.
  FPosition = std::min(NewPosition(FPosition, Size(), Offset, Origin), Size());
  return FPosition;
}

void TStringStream::SetSize(int64_t NewSize) {
  FDataString.resize(std::max<int64_t>(NewSize, 0));
  FPosition = std::min(FPosition, Size());
}

std::string TStringStream::ReadString(int64_t Count) {
  // The count is clamped to the bytes left, so the result may be shorter than asked.
  std::string R(std::clamp<int64_t>(Count, 0, Size() - FPosition), '\0');
  Read(R.data(), static_cast<int64_t>(R.size()));
  return R;
}

// ---------------------------------------------------------------------------
// TFileStream
// ---------------------------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName) {
  if (Mode == fmCreate) {
    // fmCreate creates or truncates the file, opened for reading and writing.
    FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) throw EFCreateError(Format(SFCreateErrorEx, {FileName, std::strerror(errno)}));
  } else {
    // The low two mode bits choose the access.
    int Flags = (Mode & 3) == fmOpenWrite ? O_WRONLY : (Mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    FHandle = ::open(FileName.c_str(), Flags | O_CLOEXEC);
    if (FHandle < 0) throw EFOpenError(Format(SFOpenErrorEx, {FileName, std::strerror(errno)}));
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count) {
  int64_t Done = 0;
  // Partial reads are continued and EINTR retried; end of file or an error stops the loop and the
  // bytes done so far are returned.
  while (Done < Count) {
    ssize_t N = ::read(FHandle, static_cast<char*>(Buffer) + Done, Count - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count) {
  int64_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::write(FHandle, static_cast<const char*>(Buffer) + Done, Count - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t R = ::lseek(FHandle, Offset, Whence);
  // When lseek fails the position is unchanged and the current one is returned.
  return R < 0 ? ::lseek(FHandle, 0, SEEK_CUR) : R;
}

void TFileStream::SetSize(int64_t NewSize) {
  if (::ftruncate(FHandle, NewSize) != 0) throw EWriteError(Format(SFCreateErrorEx, {FFileName, std::strerror(errno)}));
  // Shrinking below the position pulls the position back to the new end.
  if (Position() > NewSize) SetPosition(NewSize);
}
