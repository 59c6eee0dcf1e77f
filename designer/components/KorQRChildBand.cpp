/*
 * Registers TKorQRChildBand's class with its design events and inspector handle.
 */
#include "components/KorQRChildBand.h"

OMB_IMPLEMENT_CLASS(TKorQRChildBand) { PublishDesignProperties(C); }
