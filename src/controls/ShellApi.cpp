/*
 * Routes ShellExecute to an installed hook, or else to the desktop's URL handler, returning 42
 * when it was handed over and 31 otherwise; window, parameters, directory and show command are not
 * read.
 */
#include "controls/ShellApi.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
TShellExecuteHook& Hook() {
  static TShellExecuteHook H;
  return H;
}
}  // namespace

void SetShellExecuteHook(TShellExecuteHook H) { Hook() = std::move(H); }

int ShellExecute(HWND, const std::string& Operation, const std::string& File, const std::string&, const std::string&,
                 int) {
  constexpr int Done = 42, NoAssociation = 31;
  bool Ok =
      Hook() ? Hook()(Operation, File) : QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(File)));
  return Ok ? Done : NoAssociation;
}
