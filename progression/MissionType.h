#pragma once
// What a mission counts; the first argument of every MissionValueAdd broadcast. The enumeration
// is shared with the tables, so it lives with the other table enumerations.
#include "refdata/RefEnums.h"
