// ombCommonU: what the designer's windows share: the program's folder and,
// through ombTexts, the user-interface texts.
#pragma once

#include "common/ombTexts.h"

#include <string>

// The folder of the running host program, with its trailing delimiter. Set
// by the designer's start-up, cleared by its shut-down; kept for hosts,
// nothing in the designer reads it.
extern std::string sBaseDirectory;

// Start-up and shut-down of this unit (called by the package's start-up).
void InitializeCommonUnit();
void FinalizeCommonUnit();
