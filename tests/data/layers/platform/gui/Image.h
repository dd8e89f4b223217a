#pragma once
// A row of its own: Qt is allowed here, though not in platform/.
#include "platform/Files.h"
#include <QImage>
#include "config/Settings.h"
