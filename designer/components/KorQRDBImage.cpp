/*
 * Registers the design image class and builds it without the framed style.
 */
#include "components/KorQRDBImage.h"

OMB_IMPLEMENT_CLASS(TKorQRDBImage) { PublishDesignProperties(C); }

TKorQRDBImage::TKorQRDBImage(TComponent* AOwner) : TKorDesignControl(AOwner) { FControlStyle.Exclude(csFramed); }
