// ShellApi: handing a document or address to the desktop.
#pragma once

#include "controls/Windows.h"

#include <functional>
#include <string>

// Opens File (a web address or a file) with the desktop's handler. Returns
// a value above 32 when it was handed over, as on the platform.
int ShellExecute(HWND Window, const std::string& Operation, const std::string& File, const std::string& Parameters,
                 const std::string& Directory, int ShowCmd);
// Receives what would be opened instead of the desktop (tests); returns
// whether it was opened.
using TShellExecuteHook = std::function<bool(const std::string& Operation, const std::string& File)>;
void SetShellExecuteHook(TShellExecuteHook Hook);
