# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of src/, lowest first: a folder includes headers of its own folder and of the floors
# below it, never of a floor above nor of another folder of its own floor. Only the window and
# the update's platform side include Qt. The build checks every folder before compiling it
# (VerifierCouches.cmake): an include against the floors fails the build.
set(OBLITRIX_ETAGES base tariffs "stock editor update" solver printing "app cli")
set(OBLITRIX_DOSSIERS_QT app update/plateforme)

# The check of each folder of src/, made a dependency of every target of that folder.
function(oblitrix_verifier_couches)
  set(tous "")
  foreach(etage IN LISTS OBLITRIX_ETAGES)
    string(REPLACE " " ";" dossiers "${etage}")
    list(APPEND tous ${dossiers})
  endforeach()
  list(JOIN tous "," texteTous)
  list(JOIN OBLITRIX_DOSSIERS_QT "," texteQt)

  # The folders of src/ the build has read (a program left out of the build has none).
  set(repertoiresConstruits "")
  get_property(aVoir DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  while(aVoir)
    list(POP_FRONT aVoir repertoire)
    list(APPEND repertoiresConstruits "${repertoire}")
    get_property(sous DIRECTORY "${repertoire}" PROPERTY SUBDIRECTORIES)
    list(APPEND aVoir ${sous})
  endwhile()

  set(dessous "")
  foreach(etage IN LISTS OBLITRIX_ETAGES)
    string(REPLACE " " ";" dossiers "${etage}")
    foreach(dossier IN LISTS dossiers)
      set(permis ${dessous} ${dossier})
      list(JOIN permis "," textePermis)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS
           "${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/*.h" "${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/*.cpp")
      set(temoin "${CMAKE_CURRENT_BINARY_DIR}/couches/${dossier}.verifie")
      add_custom_command(OUTPUT "${temoin}"
        COMMAND "${CMAKE_COMMAND}" "-DRACINE=${CMAKE_CURRENT_SOURCE_DIR}" "-DDOSSIER=${dossier}"
                "-DPERMIS=${textePermis}" "-DDOSSIERS=${texteTous}" "-DQT=${texteQt}"
                "-DTEMOIN=${temoin}" -P "${PROJECT_SOURCE_DIR}/cmake/VerifierCouches.cmake"
        DEPENDS ${sources} "${PROJECT_SOURCE_DIR}/cmake/VerifierCouches.cmake"
        COMMENT "Étages des sources : src/${dossier}"
        VERBATIM)
      add_custom_target(oblitrix_couches_${dossier} ALL DEPENDS "${temoin}")
      # Every target of the folder and of its subfolders waits for the check.
      foreach(repertoire IN LISTS repertoiresConstruits)
        string(FIND "${repertoire}/" "${CMAKE_CURRENT_SOURCE_DIR}/${dossier}/" position)
        if(NOT position EQUAL 0)
          continue()
        endif()
        get_property(cibles DIRECTORY "${repertoire}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(cible IN LISTS cibles)
          get_target_property(type ${cible} TYPE)
          if(NOT type STREQUAL "INTERFACE_LIBRARY")
            add_dependencies(${cible} oblitrix_couches_${dossier})
          endif()
        endforeach()
      endforeach()
    endforeach()
    list(APPEND dessous ${dossiers})
  endforeach()
endfunction()
