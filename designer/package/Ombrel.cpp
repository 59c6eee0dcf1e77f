#include "package/Ombrel.h"

#include "common/ombCommonU.h"
#include "components/ombTypes.h"
#include "reports/Reports.h"
#include "resources/ombArtwork.h"

namespace {
bool Started = false;
}

void OmbrelInitialize() {
  if (Started) return;
  InitReportsLayer();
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
