// The installer's run from start to exit: environment, preparation, wizard,
// completion.  Returns the process exit code: 0 on every regular path, 1 when
// an error escaped a phase (it has been shown in a box).
#pragma once

namespace kelo::driver {

int RunSetup();

}  // namespace kelo::driver
