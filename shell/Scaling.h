#pragma once
// The scale factors moved to the platform layer, where the diagram and clock pictures below the
// shell use them too.
#include "platform/Scaling.h"
