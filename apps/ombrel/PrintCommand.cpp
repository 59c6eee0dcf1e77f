/*
 * Runs a report file headless into a PDF file, PNG images or the printer. RunPrintCommand parses
 * the arguments, loads the data module if one is given, then loads the report and picks the
 * output. LoadModule reads the module from inside its own folder, and AnchorDatabases then makes
 * each relative query database name absolute. LoadReport tries the strict reader first and falls
 * back to the import reader.
 */
#include "PrintCommand.h"

#include "classes/ObjectText.h"
#include "controls/Forms.h"
#include "data/SqlDataSets.h"
#include "reports/ReportFiles.h"
#include "reports/engine/ReportEngine.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

struct TPrintOptions {
  std::string Report, Module, Pdf, Png;
  int Dpi = 150;
};

int Usage(const char* Problem) {
  std::fprintf(stderr,
               "ombrel print: %s\n"
               "usage: ombrel print REPORT [--data MODULE] [--pdf OUT.pdf | --png DIR [--dpi N]]\n",
               Problem);
  return 2;
}

// A database named relative to the module is found beside it, wherever
// the command runs from.
bool RelativeFileName(const std::string& Name) {
  // Empty names, ":memory:", names starting with "file:" and names holding '=' are left as they
  // are. So "db/sample.sqlite" is anchored and "/srv/sample.sqlite" is not.
  if (Name.empty() || Name == ":memory:" || Name.rfind("file:", 0) == 0 || Name.find('=') != std::string::npos)
    return false;
  return QDir::isRelativePath(QString::fromStdString(Name));
}

// Walks every component owned by Root, depth first, so queries owned by nested components are
// anchored too. A query that was open before is opened again under its new absolute name.
void AnchorDatabases(TComponent* Root, const QDir& Folder) {
  for (int I = 0; I < Root->ComponentCount(); ++I) {
    TComponent* C = Root->Components(I);
    if (auto* Q = dynamic_cast<TQuery*>(C); Q && RelativeFileName(Q->DatabaseName())) {
      bool Active = Q->Active();
      Q->SetDatabaseName(
          QDir::cleanPath(Folder.absoluteFilePath(QString::fromStdString(Q->DatabaseName()))).toStdString());
      if (Active) Q->Open();
    }
    AnchorDatabases(C, Folder);
  }
}

TDataModule* LoadModule(const std::string& FileName) {
  std::string Text = ReadFileBytes(FileName);
  QDir Folder = QFileInfo(QString::fromStdString(FileName)).absoluteDir();
  TObjectPtr<TDataModule> Module(new TDataModule(nullptr));
  // Data sets that open as they are read find their database from the
  // module's folder.
  QString Before = QDir::currentPath();
  // The old folder is put back on both the success and the exception path, because the current
  // folder is shared by the whole process.
  QDir::setCurrent(Folder.absolutePath());
  try {
    TextToComponent(Text, Module.get());
  } catch (...) {
    QDir::setCurrent(Before);
    throw;
  }
  QDir::setCurrent(Before);
  AnchorDatabases(Module.get(), Folder);
  // Ownership passes to the caller only after loading succeeded. On an exception, TObjectPtr frees
  // the half-read module.
  return Module.release();
}

// Our own report files read strictly; a file written elsewhere is read as
// "ombrel import" reads it.
void LoadReport(const std::string& FileName, TObjectPtr<TQuickRep>& Report) {
  std::string Text = ReadFileBytes(FileName);
  try {
    ReadReportText(Text, Report.get());
    return;
  } catch (const Exception&) {
  }
  // A strict read that failed may have left the report half filled, so a fresh one replaces it;
  // that is why Report is taken by reference.
  Report.reset(new TQuickRep(nullptr));
  for (const TImportNote& N : ImportReportText(Text, Report.get()))
    std::fprintf(stderr, "%s:%d: left out: %s\n", FileName.c_str(), N.Line, N.Message.c_str());
}

}  // namespace

int RunPrintCommand(const std::vector<std::string>& Args) {
  TPrintOptions O;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    auto Value = [&](std::string& Into) {
      if (I + 1 >= Args.size()) return false;
      Into = Args[++I];
      return true;
    };
    if (A == "--data") {
      if (!Value(O.Module)) return Usage("--data needs a data module file");
    } else if (A == "--pdf") {
      if (!Value(O.Pdf)) return Usage("--pdf needs a file name");
    } else if (A == "--png") {
      if (!Value(O.Png)) return Usage("--png needs a folder");
    } else if (A == "--dpi") {
      std::string N;
      if (!Value(N) || !TryStrToInt(N, O.Dpi)) return Usage("--dpi needs a number of dots per inch");
    } else if (!A.empty() && A[0] == '-') {
      return Usage(("unknown option " + A).c_str());
    } else if (O.Report.empty()) {
      O.Report = A;
    } else {
      return Usage("more than one report given");
    }
  }
  if (O.Report.empty()) return Usage("no report given");
  if (!O.Pdf.empty() && !O.Png.empty()) return Usage("--pdf and --png go one at a time");

  // Stage names the file in an error message: the module while it loads, the report otherwise.
  std::string Stage = O.Report;
  try {
    RegisterDataSetClasses();
    RegisterClass(TDataModule::StaticClass());
    TObjectPtr<TDataModule> Module;
    if (!O.Module.empty()) {
      Stage = O.Module;
      Module.reset(LoadModule(O.Module));
      Stage = O.Report;
    }
    TObjectPtr<TQuickRep> Report(new TQuickRep(nullptr));
    LoadReport(O.Report, Report);
    TReportRunResult R = !O.Pdf.empty()   ? ExportReportToPdf(*Report, O.Pdf)
                         : !O.Png.empty() ? ExportReportToPng(*Report, O.Png, O.Dpi)
                                          : PrintReport(*Report);
    for (const std::string& W : R.Warnings) std::fprintf(stderr, "%s: warning: %s\n", O.Report.c_str(), W.c_str());
    for (const std::string& E : R.Errors) std::fprintf(stderr, "%s: error: %s\n", O.Report.c_str(), E.c_str());
    // Output may already be written and the status still be 1 when the run reported errors.
    return R.Errors.empty() ? 0 : 1;
  } catch (const Exception& E) {
    std::fprintf(stderr, "ombrel: %s: %s\n", Stage.c_str(), E.Message().c_str());
    return 1;
  }
}
