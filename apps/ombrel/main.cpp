// ombrel: the host application and command-line tool.
#include "Version.h"

#include <cstdio>
#include <cstring>

static int Usage(FILE* Out) {
  std::fprintf(Out,
               "usage: ombrel --version\n"
               "       ombrel --help\n");
  return Out == stdout ? 0 : 2;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("ombrel %s\n", OMBREL_VERSION);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout);
  return Usage(stderr);
}
