// ZelToken: the gap model's name for a token value (CZelObj). Fillers have no identity there:
// a position is a track and an index, never a node.
#pragma once

#include "model/ZelObj.h"

using ZelToken = CZelObj;
