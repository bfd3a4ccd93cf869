# SPDX-License-Identifier: GPL-3.0-or-later
# The run-time modules (the click's sound, the printing, the update's network side): shared
# objects that the programs load at their first use through one loader (src/base/ChargeurModules).
# Installed in the program's private folder; in the build tree all in one folder, where the
# programs and the test programs of that tree find them.
set(OBLITRIX_DOSSIER_MODULES "${CMAKE_INSTALL_LIBDIR}/oblitrix")
set(OBLITRIX_MODULES_CONSTRUCTION "${PROJECT_BINARY_DIR}/modules")
# The private folder seen from the programs' folder, as the loader looks for it.
file(RELATIVE_PATH OBLITRIX_MODULES_RELATIF "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${OBLITRIX_DOSSIER_MODULES}")

# A module named fichier (without its ".so"), built from the sources given. Only its factory is
# exported: what it takes from the static libraries stays its own. ESSAI: a module of the tests,
# left where it is built and never installed.
function(oblitrix_module cible fichier)
  cmake_parse_arguments(ARG "ESSAI" "" "" ${ARGN})
  add_library(${cible} MODULE ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${cible} PROPERTIES
    PREFIX "" OUTPUT_NAME "${fichier}" SUFFIX ".so"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${cible} PRIVATE "LINKER:--exclude-libs,ALL")
  # Every symbol resolved at link time, not at the first use; the sanitizers' runtime lives in
  # the program instead.
  if(NOT OBLITRIX_SANITIZE AND NOT OBLITRIX_FUZZ)
    target_link_options(${cible} PRIVATE "LINKER:--no-undefined")
  endif()
  oblitrix_avertissements(${cible})
  if(NOT ARG_ESSAI)
    set_target_properties(${cible} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${OBLITRIX_MODULES_CONSTRUCTION}")
    install(TARGETS ${cible} LIBRARY DESTINATION "${OBLITRIX_DOSSIER_MODULES}")
  endif()
endfunction()
