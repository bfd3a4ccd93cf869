# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for the project's own targets. They are errors only when asked for (the presets and
# the continuous integration do): a packager's newer compiler must not break an ordinary build.
function(oblitrix_avertissements cible)
  target_compile_options(${cible} PRIVATE -Wall -Wextra)
  if(OBLITRIX_WERROR)
    target_compile_options(${cible} PRIVATE -Werror)
  endif()
  # At -O3 GCC 12 sees overlapping copies inside std::string's inlined code where there are
  # none (GCC bugs 105329, 105651): silenced for that build type only, the others still check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(${cible} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()

# The core modules must stay free of Qt: they run headless and are tested alone.
function(oblitrix_module_sans_qt cible)
  oblitrix_avertissements(${cible})
  get_target_property(liens ${cible} LINK_LIBRARIES)
  if(liens)
    foreach(lien IN LISTS liens)
      if(lien MATCHES "Qt")
        message(FATAL_ERROR "${cible} ne doit pas dépendre de Qt (${lien})")
      endif()
    endforeach()
  endif()
endfunction()
