// KorQRChildBand: the designable child band, which follows its parent band; selected and resized as the other bands.
#pragma once

#include "components/ombTypes.h"
#include "reports/Bands.h"

class TKorQRChildBand : public TKorDesignControl<TQRChildBand, dtBand> {
  OMB_CLASS(TKorQRChildBand, TQRChildBand)
public:
  explicit TKorQRChildBand(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
