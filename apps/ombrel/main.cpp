// ombrel: the host application and command-line tool.
#include "Version.h"
#include "classes/ObjectText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage(FILE* Out) {
  std::fprintf(Out,
               "usage: ombrel --version\n"
               "       ombrel convert IN OUT   form text to binary or binary to text, by IN's signature\n");
  return Out == stdout ? 0 : 2;
}

// Converts between the component text and the binary stream; the output is
// written whole or not at all.
int Convert(const std::string& In, const std::string& Out) {
  try {
    std::string Bytes = ReadFileBytes(In);
    TStringStream Input(Bytes);
    TStringStream Output;
    if (Bytes.compare(0, 4, std::string(FilerSignature, 4)) == 0)
      ObjectBinaryToText(Input, Output);
    else
      ObjectTextToBinary(Input, Output);
    WriteFileBytes(Out, Output.DataString());
    return 0;
  } catch (const Exception& E) {
    std::fprintf(stderr, "ombrel: %s: %s\n", In.c_str(), E.Message().c_str());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("ombrel %s\n", OMBREL_VERSION);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout);
  if (argc == 4 && std::strcmp(argv[1], "convert") == 0) return Convert(argv[2], argv[3]);
  return Usage(stderr);
}
