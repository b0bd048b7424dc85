/*
 * Fills the start-up Environment with the user's default LCID and the Russian-UI choice made from
 * it. It then copies the three version flags from DetectOperatingSystem and discards the
 * description text.
 */
#include "probes/environment.h"

#include "probes/os_detection.h"
#include "product/product.h"

#include <windows.h>

namespace kelo::probes {

Environment DetectEnvironment() {
    Environment env;
    env.userLcid = ::GetUserDefaultLCID();
    env.russianUI = product::IsRussianUiLocale(env.userLcid);
    OsFlags flags;
    DetectOperatingSystem(flags);  // the text itself is not kept
    env.isVistaOrLater = flags.isVistaOrLater;
    env.is64BitWindows = flags.is64BitWindows;
    env.isServerWindows = flags.isServerWindows;
    return env;
}

}  // namespace kelo::probes
