#include "shell/Window.h"
#include "config/Settings.h"
#include "gtest/gtest.h"
#include <QTest>
