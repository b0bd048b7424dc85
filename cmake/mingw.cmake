# Cross-compiling KeloSetup.exe and its Windows-side tests with mingw-w64,
# for the architecture that KELO_MINGW_ARCH names (set by the presets):
#   i686     32-bit Windows, the shipped build (the default)
#   x86_64   64-bit Windows, the build that Wine runs on machines without
#            32-bit support
# The posix-thread variant of mingw is the one GoogleTest builds with; every
# program links statically so that no mingw runtime DLL is needed at run time.
if(NOT KELO_MINGW_ARCH)
  set(KELO_MINGW_ARCH i686)
endif()
if(NOT KELO_MINGW_ARCH MATCHES "^(i686|x86_64)$")
  message(FATAL_ERROR "KELO_MINGW_ARCH is \"${KELO_MINGW_ARCH}\": i686 or x86_64")
endif()
# CMake reads this file again for each of its compiler checks: they build for
# the same architecture.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KELO_MINGW_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${KELO_MINGW_ARCH})

set(CMAKE_C_COMPILER ${KELO_MINGW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELO_MINGW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${KELO_MINGW_ARCH}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KELO_MINGW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
