#include "components/KorQRLabel.h"

OMB_IMPLEMENT_CLASS(TKorQRLabel) { PublishDesignProperties(C); }
