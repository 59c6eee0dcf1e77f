#include "components/KorQRDBText.h"

OMB_IMPLEMENT_CLASS(TKorQRDBText) { PublishDesignProperties(C); }
