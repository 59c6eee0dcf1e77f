// ombrel print, run as a user runs it: headless, over a data module whose
// database lies beside it, into PDF or PNG, with its exit status and
// messages.
#include "classes/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TOutcome {
  int Status;
  std::string Errors;
};

class PrintCommand : public ::testing::Test {
public:
  // The samples copied into a folder of their own, with the database where
  // the module says it is: ../build/share/ombrel from the module.
  void SetUp() override {
    ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("samples")));
    ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("build/share/ombrel")));
    for (const char* F : {"sample-data.dfm", "orders.rpt", "labels.rpt"})
      QFile::copy(QStringLiteral(OMB_SAMPLES_DIR "/") + QLatin1String(F),
                  Root.filePath(QStringLiteral("samples/")) + QLatin1String(F));
    QFile::copy(QStringLiteral(OMB_SAMPLE_DB), Root.filePath(QStringLiteral("build/share/ombrel/sample.sqlite")));
  }

  // Runs ombrel from the folder, without any display.
  TOutcome Run(const QStringList& Args) {
    QProcess P;
    P.setWorkingDirectory(Root.path());
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char* V : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) Env.remove(QString::fromLatin1(V));
    P.setProcessEnvironment(Env);
    P.start(QStringLiteral(OMBREL_BINARY), QStringList{QStringLiteral("print")} + Args);
    EXPECT_TRUE(P.waitForFinished(120000));
    return {P.exitCode(), P.readAllStandardError().toStdString()};
  }
  std::string In(const char* Name) const { return Root.filePath(QString::fromLatin1(Name)).toStdString(); }

  QTemporaryDir Root;
};

TEST_F(PrintCommand, PrintsASampleOverItsDataModuleIntoAPdf) {
  TOutcome R = Run({"samples/orders.rpt", "--data", "samples/sample-data.dfm", "--pdf", "out.pdf"});
  EXPECT_EQ(R.Status, 0) << R.Errors;
  EXPECT_EQ(R.Errors, "");
  std::string Pdf = ReadFileBytes(In("out.pdf"));
  EXPECT_EQ(Pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_GT(Pdf.size(), 20000u);
}

TEST_F(PrintCommand, PrintsPngPages) {
  TOutcome R = Run({"samples/labels.rpt", "--data", "samples/sample-data.dfm", "--png", "pages", "--dpi", "72"});
  EXPECT_EQ(R.Status, 0) << R.Errors;
  QStringList Files = QDir(Root.filePath(QStringLiteral("pages"))).entryList(QDir::Files);
  EXPECT_EQ(Files, (QStringList{"page-001.png", "page-002.png"}));
}

TEST_F(PrintCommand, WithoutItsDataAReportPrintsEmptyAndWarns) {
  TOutcome R = Run({"samples/orders.rpt", "--pdf", "out.pdf"});
  EXPECT_EQ(R.Status, 0);
  EXPECT_NE(R.Errors.find("samples/orders.rpt: warning: Data set dmSample.qryOrders is not available"),
            std::string::npos)
      << R.Errors;
  EXPECT_TRUE(FileExists(In("out.pdf")));
}

TEST_F(PrintCommand, AReportWrittenElsewhereIsReadAsImportReadsIt) {
  std::string Real = std::string(OMB_SHARED_DIR) + "/real-reports/30-adj-caixa1.dfm";
  if (!FileExists(Real)) GTEST_SKIP() << "no real report files here";
  TOutcome R = Run({QString::fromStdString(Real), "--pdf", "real.pdf"});
  // The import leaves its own query out (it was written for a database that
  // is not here): what it shows prints empty, with a warning.
  EXPECT_EQ(R.Status, 0) << R.Errors;
  EXPECT_NE(R.Errors.find("left out: Error reading QRBand1.BeforePrint"), std::string::npos) << R.Errors;
  EXPECT_NE(R.Errors.find("warning: Data set TQCaixaFixoQR is not available"), std::string::npos) << R.Errors;
  EXPECT_TRUE(FileExists(In("real.pdf")));
}

TEST_F(PrintCommand, FailuresSayWhatAndEndWithAStatus) {
  WriteFileBytes(In("bad.rpt"),
                 "object Malo: TQuickRep\n  object D: TQRBand\n    Height = 20\n    BandType = rbDetail\n"
                 "    object E: TQRExpr\n      Width = 50\n      Height = 17\n      Expression = '1 +'\n    end\n"
                 "  end\nend\n");
  TOutcome R = Run({"bad.rpt", "--pdf", "bad.pdf"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Errors.find("bad.rpt: error: E: Error in expression '1 +'"), std::string::npos) << R.Errors;
  EXPECT_TRUE(FileExists(In("bad.pdf")));  // printed, with the marker in its place

  R = Run({"missing.rpt", "--pdf", "x.pdf"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Errors.find("missing.rpt"), std::string::npos) << R.Errors;
  EXPECT_FALSE(FileExists(In("x.pdf")));

  R = Run({"samples/orders.rpt", "--data", "nowhere.dfm", "--pdf", "x.pdf"});
  EXPECT_EQ(R.Status, 1);
  EXPECT_NE(R.Errors.find("nowhere.dfm"), std::string::npos) << R.Errors;

  EXPECT_EQ(Run({"samples/orders.rpt", "--pdf"}).Status, 2);
  EXPECT_EQ(Run({"a.rpt", "b.rpt"}).Status, 2);
  EXPECT_EQ(Run({"a.rpt", "--pdf", "a.pdf", "--png", "dir"}).Status, 2);
  EXPECT_EQ(Run({"a.rpt", "--colour"}).Status, 2);
}

}  // namespace
