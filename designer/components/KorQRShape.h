// KorQRShape: the designable shape: rectangles, circles and lines.
#pragma once

#include "components/ombTypes.h"
#include "reports/Pictures.h"

class TKorQRShape : public TKorDesignControl<TQRShape, 0> {
  OMB_CLASS(TKorQRShape, TQRShape)
public:
  explicit TKorQRShape(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
