// ombrel edit [FILE]: a host window holding the designer's component,
// with a data module over the sample database so that reports have data
// sets to link to, opens the report editor on FILE (or on no file).
#include "EditCommand.h"

#include "controls/Forms.h"
#include "controls/StdCtrls.h"
#include "data/SqlDataSets.h"
#include "package/KorOmbrelDialog.h"
#include "package/Ombrel.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a display is there to show windows on. A local X display is
// checked by its socket: Qt aborts when it cannot connect.
bool DisplayAvailable(std::string& Why) {
  if (const char* P = std::getenv("QT_QPA_PLATFORM"); P && *P) return true;
  if (const char* W = std::getenv("WAYLAND_DISPLAY"); W && *W) return true;
  const char* D = std::getenv("DISPLAY");
  if (!D || !*D) {
    Why = "no display (DISPLAY is not set)";
    return false;
  }
  std::string Display = D;
  if (Display[0] == ':') {
    std::string Number = Display.substr(1, Display.find('.') - 1);
    struct stat S;
    if (stat(("/tmp/.X11-unix/X" + Number).c_str(), &S) != 0) {
      Why = "no display: nothing listens on DISPLAY " + Display;
      return false;
    }
  }
  return true;
}

// The sample database beside the program: build/bin/ombrel reads
// build/share/ombrel/sample.sqlite.
std::string SampleDatabase() {
  QFileInfo Exe(QString::fromStdString(ParamStr(0)));
  return QFileInfo(Exe.absolutePath() + "/../share/ombrel/sample.sqlite").absoluteFilePath().toStdString();
}

// dmSample with one data set per table of the sample database.
TDataModule* MakeSampleData(TComponent* Owner) {
  std::string Db = SampleDatabase();
  if (!FileExists(Db)) {
    std::fprintf(stderr, "ombrel edit: no sample database at %s; reports will have no data sets to link to\n",
                 Db.c_str());
    return nullptr;
  }
  auto* M = new TDataModule(Owner);
  M->SetName("dmSample");
  for (auto [Name, Table] : {std::pair{"qryCustomers", "customers"},
                             {"qryProducts", "products"},
                             {"qryOrders", "orders"},
                             {"qryOrderLines", "order_lines"}}) {
    auto* Q = new TQuery(M);
    Q->SetName(Name);
    Q->SetDatabaseName(Db);
    Q->SQL()->Add(std::string("SELECT * FROM ") + Table);
  }
  M->AfterConstruction();
  return M;
}

}  // namespace

int EditCommand(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: ombrel edit [FILE]\n");
    return 2;
  }
  std::string Why;
  if (!DisplayAvailable(Why)) {
    std::fprintf(stderr,
                 "ombrel edit: %s. The editor is a window and needs a desktop session; "
                 "without one, run it under a virtual display: xvfb-run -a ombrel edit%s%s\n",
                 Why.c_str(), argc == 3 ? " " : "", argc == 3 ? argv[2] : "");
    return 3;
  }
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder and complains on every start without one.
    std::string Dir = "/tmp/ombrel-runtime-" + std::to_string(getuid());
    mkdir(Dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", Dir.c_str(), 1);
  }
  QApplication App(argc, argv);
  std::string File = argc == 3 ? QFileInfo(argv[2]).absoluteFilePath().toStdString() : std::string();
  try {
    OmbrelInitialize();
    RegisterDataSetClasses();
    // The host: a small window that owns the data and the component.
    TObjectPtr<TForm> Host(new TForm(nullptr));
    Host->SetName("frmHost");
    Host->SetCaption("Ombrel");
    Host->SetPosition(poScreenCenter);
    Host->SetClientWidth(360);
    Host->SetClientHeight(72);
    auto* Note = new TLabel(Host.get());
    Note->SetParent(Host.get());
    Note->SetBounds(16, 28, 320, 16);
    Note->SetCaption("El editor de reports está abierto.");
    MakeSampleData(Host.get());
    auto* Dialog = new TKorOmbrelDialog(Host.get());
    Dialog->SetName("KorOmbrelDialog1");
    Host->Show();
    Dialog->RunEditor(File);
    OmbrelFinalize();
    return 0;
  } catch (const Exception& E) {
    std::fprintf(stderr, "ombrel edit: %s\n", E.Message().c_str());
    return 1;
  }
}
