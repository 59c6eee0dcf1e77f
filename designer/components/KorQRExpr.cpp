#include "components/KorQRExpr.h"

OMB_IMPLEMENT_CLASS(TKorQRExpr) { PublishDesignProperties(C); }
