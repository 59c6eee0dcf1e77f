// KorQRLabel: the designable label. Unlike the other printables it lands on the design grid when dragged (the resulting
// edges are snapped, not the pointer) and passes every press on to the user's OnMouseDown.
#pragma once

#include "components/ombTypes.h"
#include "reports/Printables.h"

class TKorQRLabel : public TKorDesignControl<TQRLabel, dtLabel> {
  OMB_CLASS(TKorQRLabel, TQRLabel)
public:
  explicit TKorQRLabel(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
