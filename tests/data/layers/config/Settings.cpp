#include "Settings.h"
#include "platform/Files.h"
#include "shell/Window.h"
#include <QString>
#include "config/Missing.h"
#include <vector>
