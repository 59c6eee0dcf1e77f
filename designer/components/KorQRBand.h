// KorQRBand: the designable band of any type. While selected it shows a dotted maroon frame under its marks; a drag
// resizes its height, and the band keeps its place in the report's stack.
#pragma once

#include "components/ombTypes.h"
#include "reports/Bands.h"

class TKorQRBand : public TKorDesignControl<TQRBand, dtBand> {
  OMB_CLASS(TKorQRBand, TQRBand)
public:
  explicit TKorQRBand(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
