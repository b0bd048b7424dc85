// Collecting the facts about the running Windows that its description is
// built from (Windows side; the description itself is windows_description.h).
//
// CollectWindowsFacts reads the version record (extended, else plain), the
// native processor architecture, system metrics 86 to 89, and only where the
// description can use them: the edition code (extended record, major 6), the
// ProductOptions product type (plain record) and the NT 4 hotfix key (major
// 4).  It never fails: what cannot be read stays at its empty value.
#pragma once

#include "probes/windows_description.h"

namespace kelo::probes {

WindowsFacts CollectWindowsFacts();

}  // namespace kelo::probes
