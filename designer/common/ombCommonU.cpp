/*
 * Holds the running program's folder between unit start-up and shut-down.
 */
#include "common/ombCommonU.h"

#include "classes/SysUtils.h"

std::string sBaseDirectory;

void InitializeCommonUnit() { sBaseDirectory = ExtractFilePath(ParamStr(0)); }

void FinalizeCommonUnit() { sBaseDirectory.clear(); }
