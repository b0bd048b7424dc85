# The product's facts, each written once: its version and the files that
# KeloSetup.exe carries and installs.  Included before project(), so that the
# project's version is this one too.  Made from them:
#   generated/product/product_version.h   the version, as macros that both
#       product.h and the version resource (resources/kelo_setup.rc) read
#   generated/product/payload_lists.h     the install lists, for product.h
#   payload.rc                            the payload (resources/payload.cmake)

# The version as the user sees it: major.minor.release, a letter, a dot and
# the build number.  The version resource's numbers are the four numbers.
set(KELO_VERSION "2.8.6d.84")

# The program files, in install order.  The uninstaller is one of them, and is
# also installed on its own into a folder made before the wizard.
set(KELO_PROGRAM_FILES bass.dll bassflac.dll basswma.dll uninstall.exe soundon.exe Kelo.exe
  keac.3bs keda.3bs kedw.cok kena.3bs kenb.3bs)
set(KELO_UNINSTALLER_FILE uninstall.exe)
# The service program, installed after the program files on server editions
# of Windows only.
set(KELO_SERVICE_FILE kesrvc.exe)
# The programs that carry a FileVersion, which the older-file question
# compares; the helpers and the uninstaller carry none.  A release folder
# whose program lacks it is refused (cmake/release_folder.cmake).
set(KELO_VERSIONED_PROGRAMS Kelo.exe)
# The language modules, the locale table first.
set(KELO_LANGUAGE_FILES codes.lng polish.lng portugues_br.lng ukrainian.lng english.lng
  french.lng japanese.lng korean.lng Simplified_Chinese.lng italian.lng czech.lng
  spanish.lng german.lng russian.lng belarussian.lng serbian.lng bulgarian.lng)

# Every file that KeloSetup.exe carries, each once.
set(KELO_PAYLOAD_NAMES ${KELO_PROGRAM_FILES} ${KELO_SERVICE_FILE} ${KELO_LANGUAGE_FILES})

# --- checks: a wrong fact stops the configure, not the installer ---
if(NOT KELO_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)[a-z]?\\.([0-9]+)$")
  message(FATAL_ERROR "KELO_VERSION \"${KELO_VERSION}\" is not major.minor.release[letter].build")
endif()
set(KELO_VERSION_MAJOR ${CMAKE_MATCH_1})
set(KELO_VERSION_MINOR ${CMAKE_MATCH_2})
set(KELO_VERSION_RELEASE ${CMAKE_MATCH_3})
set(KELO_VERSION_BUILD ${CMAKE_MATCH_4})
foreach(number IN ITEMS ${KELO_VERSION_MAJOR} ${KELO_VERSION_MINOR} ${KELO_VERSION_RELEASE} ${KELO_VERSION_BUILD})
  if(number GREATER 65535)
    message(FATAL_ERROR "KELO_VERSION \"${KELO_VERSION}\": a version resource holds numbers up to 65535")
  endif()
endforeach()

# A file name becomes a C++ string, a resource name and type, and an item of
# a ";"-separated list: a name, one dot, an extension, nothing else.
foreach(file IN LISTS KELO_PAYLOAD_NAMES)
  if(NOT file MATCHES "^[A-Za-z0-9_]+\\.[A-Za-z0-9]+$")
    message(FATAL_ERROR "payload file \"${file}\": only letters, digits and _, one dot")
  endif()
endforeach()
set(kelo_unique ${KELO_PAYLOAD_NAMES})
list(REMOVE_DUPLICATES kelo_unique)
if(NOT kelo_unique STREQUAL KELO_PAYLOAD_NAMES)
  message(FATAL_ERROR "a payload file is named twice: ${KELO_PAYLOAD_NAMES}")
endif()
if(NOT KELO_UNINSTALLER_FILE IN_LIST KELO_PROGRAM_FILES)
  message(FATAL_ERROR "the uninstaller ${KELO_UNINSTALLER_FILE} is not among the program files")
endif()
foreach(file IN LISTS KELO_VERSIONED_PROGRAMS)
  if(NOT file IN_LIST KELO_PROGRAM_FILES OR NOT file MATCHES "\\.exe$")
    message(FATAL_ERROR "versioned program ${file} is not an exe of the program files")
  endif()
endforeach()
foreach(file IN LISTS KELO_LANGUAGE_FILES)
  if(NOT file MATCHES "\\.lng$")
    message(FATAL_ERROR "language module \"${file}\" does not end in .lng")
  endif()
endforeach()
list(GET KELO_LANGUAGE_FILES 0 kelo_first)
if(NOT kelo_first STREQUAL "codes.lng")
  message(FATAL_ERROR "the language list must begin with the locale table codes.lng")
endif()

# --- the generated headers, rewritten only when a fact changes ---
# A list as the installer takes it: each item followed by ";".
set(KELO_LANGUAGE_FILE_LIST "${KELO_LANGUAGE_FILES};")
set(KELO_INSTALLED_FILE_LIST "${KELO_PROGRAM_FILES};")
set(KELO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../src/product/product_version.h.in
  ${KELO_GENERATED_DIR}/product/product_version.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../src/product/payload_lists.h.in
  ${KELO_GENERATED_DIR}/product/payload_lists.h @ONLY)
