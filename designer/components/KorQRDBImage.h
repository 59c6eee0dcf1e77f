// KorQRDBImage: the designable data-bound image. It always shows a dashed
// black outline, selected or not, so that an image without a picture in
// design still shows where it lies.
#pragma once

#include "components/ombTypes.h"
#include "reports/Pictures.h"

class TKorQRDBImage : public TKorDesignControl<TQRDBImage, dtOutlined> {
  OMB_CLASS(TKorQRDBImage, TQRDBImage)
public:
  // Without the framed style: the outline stands in for it.
  explicit TKorQRDBImage(TComponent* AOwner);
};
