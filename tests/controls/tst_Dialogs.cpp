// File and colour dialogs: answered through their hooks, and as real Qt
// dialogs.
#include "support/GuiTest.h"

#include "controls/Dialogs.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

namespace {

using Dialogs = GuiTest;

// The save dialog is answered by TOpenDialog's hook, so one hook serves both kinds. The hook sees
// the settings made before Execute, and the file name it sets becomes the result.
TEST_F(Dialogs, FileDialogsAreAnsweredThroughTheirHook) {
  TObjectPtr<TSaveDialog> D(new TSaveDialog(nullptr));
  D->SetFilter("Report files (*.rpt)|*.rpt|Todos|*.*");
  D->SetInitialDir("/tmp");
  D->SetOptions({ofOverwritePrompt, ofPathMustExist});
  std::string SeenDir;
  bool Save = false;
  TOpenDialog::SetExecuteHook([&](TOpenDialog& Dlg) {
    SeenDir = Dlg.InitialDir();
    Save = Dlg.InheritsFrom(TSaveDialog::StaticClass());
    Dlg.SetFileName("/tmp/informe.rpt");
    return true;
  });
  EXPECT_TRUE(D->Execute());
  EXPECT_EQ(D->FileName(), "/tmp/informe.rpt");
  EXPECT_EQ(SeenDir, "/tmp");
  EXPECT_TRUE(Save);
  EXPECT_EQ(D->NameFilters(), (std::vector<std::string>{"Report files (*.rpt) (*.rpt)", "Todos (*.*)"}));
  // A hook that returns false makes Execute report a cancel.
  TOpenDialog::SetExecuteHook([](TOpenDialog&) { return false; });
  EXPECT_FALSE(D->Execute());
}

TEST_F(Dialogs, WithoutAHookTheOpenDialogIsARealQtFileDialog) {
  std::string Dir = QDir::tempPath().toStdString();
  std::string File = Dir + "/omb_tst_open.rpt";
  WriteFileBytes(File, "object X: TQuickRep\r\nend\r\n");
  TObjectPtr<TOpenDialog> D(new TOpenDialog(nullptr));
  D->SetInitialDir(Dir);
  D->SetFilter("Report|*.rpt");
  D->SetOptions({ofFileMustExist});
  D->SetTitle("Cargar report");
  QString Title;
  // A zero-delay timer fires only once Execute's modal loop is running, so the lambda finds the
  // live QFileDialog as the active modal widget and answers it from inside the loop.
  QTimer::singleShot(0, [&] {
    auto* Q = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Q, nullptr);
    Title = Q->windowTitle();
    // ofFileMustExist is carried over as QFileDialog::ExistingFile.
    EXPECT_EQ(Q->fileMode(), QFileDialog::ExistingFile);
    Q->selectFile(QString::fromStdString(File));
    QMetaObject::invokeMethod(Q, "accept");
  });
  EXPECT_TRUE(D->Execute());
  EXPECT_EQ(Title, "Cargar report");
  EXPECT_EQ(D->FileName(), File);
  // Closing the dialog without accepting makes the next Execute return false.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(D->Execute()) << "closed without choosing";
  DeleteFile(File);
}

TEST_F(Dialogs, TheColourDialogAnswersThroughItsHookOrAsAQtDialog) {
  TObjectPtr<TColorDialog> D(new TColorDialog(nullptr));
  D->SetColor(clNavy);
  TColorDialog::SetExecuteHook([](TColorDialog& Dlg) {
    EXPECT_EQ(Dlg.Color(), clNavy);
    Dlg.SetColor(clRed);
    return true;
  });
  EXPECT_TRUE(D->Execute());
  EXPECT_EQ(D->Color(), clRed);
  // Clearing the hook with nullptr makes the next Execute open a real QColorDialog.
  TColorDialog::SetExecuteHook(nullptr);

  QTimer::singleShot(0, [] {
    auto* Q = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(Q, nullptr);
    // The Qt dialog starts at the dialog's current colour, the clRed the hook left.
    EXPECT_EQ(Q->currentColor(), QColor(Qt::red));
    Q->setCurrentColor(QColor(202, 211, 227));
    Q->accept();
  });
  EXPECT_TRUE(D->Execute());
  // TColor keeps red in the low byte. 202, 211 and 227 are 0xCA, 0xD3 and 0xE3, giving 0x00E3D3CA.
  EXPECT_EQ(D->Color(), TColor(0x00E3D3CA));
}

}  // namespace
