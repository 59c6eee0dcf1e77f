// KorQRDBText: the designable data field, showing a field of a data set's current record.
#pragma once

#include "components/ombTypes.h"
#include "reports/Printables.h"

class TKorQRDBText : public TKorDesignControl<TQRDBText, 0> {
  OMB_CLASS(TKorQRDBText, TQRDBText)
public:
  explicit TKorQRDBText(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
