# Authenticode signatures on the programs we ship (see cmake/sign.sh and the
# README).  The signing settings come from the environment of the build, not
# of the configure step, so that a release is signed by building it with them
# set; nothing of them is stored in the cache.
#
#   kelo_signing            target: reads and checks the settings, once per build
#   kelo_sign(T)            signs T's program right after it is linked, and
#                           links (and signs) it again when the settings change
#
# A program that goes into the payload is signed by its own link step, so it
# is signed before KeloSetup.exe embeds it.

set(KELO_SIGN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/sign.sh)
set(KELO_SIGN_STAMP ${CMAKE_BINARY_DIR}/signing.settings)
# The first build replaces this with the settings it finds.
if(NOT EXISTS ${KELO_SIGN_STAMP})
  file(WRITE ${KELO_SIGN_STAMP} "sign_enabled=0\n# not read yet\n")
endif()

# The name and web address shown with the signature are the product's own.
file(STRINGS ${PROJECT_SOURCE_DIR}/src/product/product.h kelo_product_lines
  REGEX "k(ProgramName|MakerHomePage)\\[\\] = \"")
foreach(line IN LISTS kelo_product_lines)
  if(line MATCHES "k(ProgramName|MakerHomePage)\\[\\] = \"([^\"]*)\"")
    set(kelo_sign_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endif()
endforeach()
if(NOT kelo_sign_ProgramName OR NOT kelo_sign_MakerHomePage)
  message(FATAL_ERROR "signing: no program name or home page in src/product/product.h")
endif()

find_program(KELO_BASH bash REQUIRED)
add_custom_target(kelo_signing
  COMMAND ${KELO_BASH} ${KELO_SIGN_SCRIPT} config ${KELO_SIGN_STAMP}
  BYPRODUCTS ${KELO_SIGN_STAMP}
  VERBATIM)

function(kelo_sign target)
  add_dependencies(${target} kelo_signing)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KELO_SIGN_STAMP})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${KELO_BASH} ${KELO_SIGN_SCRIPT} sign ${KELO_SIGN_STAMP} $<TARGET_FILE:${target}>
            ${kelo_sign_ProgramName} ${kelo_sign_MakerHomePage}
    VERBATIM)
endfunction()
