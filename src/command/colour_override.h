// CLRNUM lives beside the colour table it writes.
#pragma once
#include "settings/colour_table.h"
