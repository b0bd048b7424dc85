// A platform header that reaches up into the top: the layer check must name it.
#pragma once

#include "driver/run.h"
