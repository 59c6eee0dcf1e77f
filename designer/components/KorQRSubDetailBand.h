// KorQRSubDetailBand: the designable sub-detail band, printed per record of its own data set; selected and resized as
// the other bands.
#pragma once

#include "components/ombTypes.h"
#include "reports/Bands.h"

class TKorQRSubDetail : public TKorDesignControl<TQRSubDetail, dtBand> {
  OMB_CLASS(TKorQRSubDetail, TQRSubDetail)
public:
  explicit TKorQRSubDetail(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
