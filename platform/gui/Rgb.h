#pragma once
// The pictures use the program's one colour type.
#include "platform/Rgb.h"
