// Installing a file list (Setup().FileList, items each followed by ";")
// into Setup().InstallDir under the progress window.
#pragma once

namespace kelo::install {

// Consumes FileList from the front.  True when the list held at least one
// item and the loop over it ran; false when it was empty or the language
// folder could not be created.  A file that fails does not make it false.
bool InstallFileList();

}  // namespace kelo::install
