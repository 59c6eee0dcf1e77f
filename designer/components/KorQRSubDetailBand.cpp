#include "components/KorQRSubDetailBand.h"

OMB_IMPLEMENT_CLASS(TKorQRSubDetail) { PublishDesignProperties(C); }
