/*
 * Starts the designer's lower layers once, guarded by Started; finalizing clears the common unit
 * and the flag, so a later start calls every step again.
 */
#include "package/Ombrel.h"

#include "common/ombCommonU.h"
#include "components/ombTypes.h"
#include "reports/engine/ReportEngine.h"
#include "resources/ombArtwork.h"

namespace {
bool Started = false;
}

void OmbrelInitialize() {
  if (Started) return;
  InitEngineLayer();
  RegisterDesignableClasses();
  InitializeArtwork();
  InitializeCommonUnit();
  Started = true;
}

void OmbrelFinalize() {
  if (!Started) return;
  FinalizeCommonUnit();
  Started = false;
}
