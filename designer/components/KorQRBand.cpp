/*
 * Registers TKorQRBand's class with its design events and inspector handle.
 */
#include "components/KorQRBand.h"

OMB_IMPLEMENT_CLASS(TKorQRBand) { PublishDesignProperties(C); }
