#pragma once
// The lowest layer: it includes nothing of the tree.
#include <string>
