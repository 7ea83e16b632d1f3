/*
 * Gives tips their default behaviour: taken by Use, available again after Recycle.
 */
#include "progression/TipInfo.h"

void TipInfo::Use() { canUse = false; }

void TipInfo::Recycle() { canUse = true; }

void TipInfo::m_Update() {}

std::string TipInfo::GetIconStr(bool /*isBtnIcon*/, int /*_factoryID*/) { return "tip!03"; }
