// Finding the language modules in InstallDir + "language\" and making one of
// them current, the last step of the preparation phase.
//
//   LoadLanguages  lists the modules, checks that "english.lng" (and with a
//                  Russian interface "russian.lng") is there, reads every
//                  module's name, version and locale list, and selects the
//                  module of the user's locale (else Russian or English);
//                  the product's user setting "LangFile" overrides that
//                  choice.  True when a module is current; false after an
//                  error box, and the setup then ends.
//   SelectLanguage makes the module at an index of Languages() current and
//                  reads its product name, character set and language id
//                  into SetupState; false when a number does not convert.
#pragma once

namespace kelo::lang {

bool LoadLanguages();
bool SelectLanguage(int index);

}  // namespace kelo::lang
