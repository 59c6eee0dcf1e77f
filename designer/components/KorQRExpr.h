// KorQRExpr: the designable expression, showing the value of its expression.
#pragma once

#include "components/ombTypes.h"
#include "reports/Printables.h"

class TKorQRExpr : public TKorDesignControl<TQRExpr, 0> {
  OMB_CLASS(TKorQRExpr, TQRExpr)
public:
  explicit TKorQRExpr(TComponent* AOwner) : TKorDesignControl(AOwner) {}
};
