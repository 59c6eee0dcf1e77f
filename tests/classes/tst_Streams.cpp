// Memory, string and file streams.
#include "classes/Streams.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// "TPF0" plus a 4-byte integer make 8 bytes. Reading from position 2 gives "F0" and then the
// integer. One more byte at the end raises EReadError. Seek(-3, soEnd) gives 8 - 3 = 5. SetSize(3)
// cuts the data and brings the position back to 3.
TEST(Streams, MemoryStreamReadsWritesAndSeeks) {
  TMemoryStream M;
  M.WriteString("TPF0");
  int32_t V = 0x01020304;
  M.WriteBuffer(&V, 4);
  EXPECT_EQ(M.Size(), 8);
  M.SetPosition(2);
  char Buf[2];
  M.ReadBuffer(Buf, 2);
  EXPECT_EQ(std::string(Buf, 2), "F0");
  int32_t W;
  M.ReadBuffer(&W, 4);
  EXPECT_EQ(W, V);
  EXPECT_THROW(M.ReadBuffer(&W, 1), EReadError);
  EXPECT_EQ(M.Seek(-3, soEnd), 5);
  M.SetSize(3);
  EXPECT_EQ(M.Position(), 3);
  EXPECT_EQ(M.Bytes(), "TPF");
}

// ReadString(5) leaves S at position 5. Copying 5 bytes from position 6 of the 11-byte M gives
// "world". A further 1-byte copy from its end raises EReadError.
TEST(Streams, StringStreamAndCopyFrom) {
  TStringStream S("hello world");
  EXPECT_EQ(S.ReadString(5), "hello");
  TMemoryStream M;
  M.CopyFrom(S, 0);  // whole source from its start
  EXPECT_EQ(M.Bytes(), "hello world");
  TStringStream Out;
  M.SetPosition(6);
  Out.CopyFrom(M, 5);
  EXPECT_EQ(Out.DataString(), "world");
  EXPECT_THROW(Out.CopyFrom(M, 1), EReadError);
}

TEST(Streams, FileStreamsAndTheirErrors) {
  // The process id in the folder name keeps concurrent runs apart. remove_all at the end deletes
  // the folder and its file.
  auto Dir = std::filesystem::temp_directory_path() / ("omb_streams_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Dir);
  std::string F = (Dir / "data.bin").string();
  {
    TFileStream W(F, fmCreate);
    W.WriteString("abcdef");
  }
  {
    TFileStream R(F, fmOpenRead);
    EXPECT_EQ(R.Size(), 6);
    R.SetPosition(3);
    char C[3];
    R.ReadBuffer(C, 3);
    EXPECT_EQ(std::string(C, 3), "def");
  }
  // Opening a missing file raises EFOpenError with the path in its message. Creating a file in a
  // missing folder raises EFCreateError.
  std::string Missing = (Dir / "missing.bin").string();
  try {
    TFileStream R(Missing, fmOpenRead);
    FAIL();
  } catch (const EFOpenError& E) {
    EXPECT_NE(E.Message().find(Missing), std::string::npos);
  }
  EXPECT_THROW(TFileStream((Dir / "no" / "x").string(), fmCreate), EFCreateError);
  TMemoryStream M;
  M.LoadFromFile(F);
  EXPECT_EQ(M.Bytes(), "abcdef");
  std::filesystem::remove_all(Dir);
}

}  // namespace
