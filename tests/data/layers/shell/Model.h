/*
 * Holds its part by value, so it needs the complete type.
 */
#pragma once
#include "shell/Part.h"

struct Model {
    Part part;
};
