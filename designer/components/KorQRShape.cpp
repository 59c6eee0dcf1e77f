#include "components/KorQRShape.h"

OMB_IMPLEMENT_CLASS(TKorQRShape) { PublishDesignProperties(C); }
