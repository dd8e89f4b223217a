/*
 * One integer setting, zero by default, on top of platform/Files.h.
 */
#pragma once
#include "platform/Files.h"

struct Settings {
    int value = 0;
};
