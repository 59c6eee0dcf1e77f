// ombrel: the host application and command-line tool.
#include "EditCommand.h"
#include "PrintCommand.h"
#include "Version.h"
#include "classes/ObjectText.h"
#include "reports/ReportFiles.h"
#include "reports/engine/ReportEngine.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Help that was asked for goes to standard output with status 0; a wrong command line goes to
// standard error with status 2.
int Usage(FILE* Out) {
  std::fprintf(Out,
               "usage: ombrel --version\n"
               "       ombrel convert IN OUT   form text to binary or binary to text, by IN's signature\n"
               "       ombrel check FILE       read a report file and write it back to standard output\n"
               "       ombrel edit [FILE]      open the report editor on FILE (needs a display)\n"
               "       ombrel import IN OUT    read a report file written elsewhere, leaving out what is\n"
               "                               not part of the report, and write it to OUT\n"
               "       ombrel print REPORT [--data MODULE] [--pdf OUT.pdf | --png DIR [--dpi N]]\n"
               "                               run a report over the data sets of a data module into a PDF\n"
               "                               file, PNG images (page-001.png, ...) or the printer\n");
  return Out == stdout ? 0 : 2;
}

// Every command reports a failure as the file name and the message, with status 1.
int Fail(const std::string& File, const Exception& E) {
  std::fprintf(stderr, "ombrel: %s: %s\n", File.c_str(), E.Message().c_str());
  return 1;
}

// Converts between the component text and the binary stream; the output is
// written whole or not at all.
int Convert(const std::string& In, const std::string& Out) {
  try {
    std::string Bytes = ReadFileBytes(In);
    TStringStream Input(Bytes);
    TStringStream Output;
    // A file whose first four bytes equal FilerSignature is binary and becomes text. Anything
    // else, including a file shorter than four bytes, is read as text.
    if (Bytes.compare(0, 4, std::string(FilerSignature, 4)) == 0)
      ObjectBinaryToText(Input, Output);
    else
      ObjectTextToBinary(Input, Output);
    WriteFileBytes(Out, Output.DataString());
    return 0;
  } catch (const Exception& E) {
    return Fail(In, E);
  }
}

// Reads the report strictly, with no fallback to the import reader, and prints the text written
// back from the loaded report; no file is changed.
int Check(const std::string& File) {
  try {
    TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
    ReadReportText(ReadFileBytes(File), Report.get());
    std::string Text = ReportToText(Report.get());
    std::fwrite(Text.data(), 1, Text.size(), stdout);
    return 0;
  } catch (const Exception& E) {
    return Fail(File, E);
  }
}

int Import(const std::string& In, const std::string& Out) {
  try {
    TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
    // Each note names the line of IN it came from and the kind of content that was dropped; the
    // notes do not stop the import.
    for (const TImportNote& N : ImportReportText(ReadFileBytes(In), Report.get()))
      std::fprintf(stderr, "%s:%d: %s: %s\n", In.c_str(), N.Line,
                   N.Kind == TImportNote::Event          ? "event handler left out"
                   : N.Kind == TImportNote::UnknownClass ? "object left out"
                                                         : "left out",
                   N.Message.c_str());
    // OUT is written only after the whole import has succeeded.
    WriteFileBytes(Out, ReportToText(Report.get()));
    return 0;
  } catch (const Exception& E) {
    return Fail(In, E);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // --version, help, convert and edit are handled before any QApplication exists. Convert needs
  // none, and edit checks for a display and builds its own.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("ombrel %s\n", OMBREL_VERSION);
    return 0;
  }
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout);
  if (argc == 4 && std::strcmp(argv[1], "convert") == 0) return Convert(argv[2], argv[3]);
  if (argc >= 2 && std::strcmp(argv[1], "edit") == 0) return EditCommand(argc, argv);

  // Reports are controls: they need the application even without a display.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder and complains on every start without one.
    std::string Dir = "/tmp/ombrel-runtime-" + std::to_string(getuid());
    mkdir(Dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", Dir.c_str(), 1);
  }
  // The application is built only after the environment is settled, since Qt reads QT_QPA_PLATFORM
  // and XDG_RUNTIME_DIR when it starts.
  QApplication App(argc, argv);
  InitEngineLayer();
  // print takes everything after its name and checks the count itself. check and import need
  // exactly one and two file names.
  if (argc >= 2 && std::strcmp(argv[1], "print") == 0) return RunPrintCommand({argv + 2, argv + argc});
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "import") == 0) return Import(argv[2], argv[3]);
  // Any other command, or a known one with the wrong number of arguments, ends here with status 2.
  return Usage(stderr);
}
