#pragma once
#include "config/Settings.h"
#include "shell/Model.h"

#include <QWidget>
