# SPDX-License-Identifier: GPL-3.0-or-later
# The shipped data files, as the program names them (src/base/FichiersDonnees.h): the build copies
# them beside the programs, installs them and hands the list to the packaging.
set(OBLITRIX_ENTETE_FICHIERS "${PROJECT_SOURCE_DIR}/src/base/FichiersDonnees.h")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${OBLITRIX_ENTETE_FICHIERS}")
file(READ "${OBLITRIX_ENTETE_FICHIERS}" OBLITRIX_TEXTE_FICHIERS)
string(REGEX MATCH "FichiersDonnees = {([^}]*)}" OBLITRIX_LISTE_FICHIERS "${OBLITRIX_TEXTE_FICHIERS}")
string(REGEX MATCHALL "\"[^\"]+\"" OBLITRIX_FICHIERS_DONNEES "${CMAKE_MATCH_1}")
list(TRANSFORM OBLITRIX_FICHIERS_DONNEES REPLACE "\"" "")
list(LENGTH OBLITRIX_FICHIERS_DONNEES OBLITRIX_NOMBRE_FICHIERS)
if(NOT OBLITRIX_NOMBRE_FICHIERS EQUAL 6)
  message(FATAL_ERROR "${OBLITRIX_ENTETE_FICHIERS} : la liste FichiersDonnees est illisible "
                      "(${OBLITRIX_NOMBRE_FICHIERS} fichiers lus : ${OBLITRIX_FICHIERS_DONNEES})")
endif()
foreach(fichier IN LISTS OBLITRIX_FICHIERS_DONNEES)
  if(NOT EXISTS "${OBLITRIX_DONNEES_SOURCE}/${fichier}")
    message(FATAL_ERROR "Fichier de données livré absent : ${OBLITRIX_DONNEES_SOURCE}/${fichier}")
  endif()
endforeach()

# In the build tree a program finds the shipped data beside it, as a portable install does, so
# that a fresh clone starts with `scripts/run`.
function(oblitrix_donnees_a_cote cible)
  foreach(fichier IN LISTS OBLITRIX_FICHIERS_DONNEES)
    add_custom_command(TARGET ${cible} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
        "${OBLITRIX_DONNEES_SOURCE}/${fichier}" "$<TARGET_FILE_DIR:${cible}>/${fichier}")
  endforeach()
endfunction()

# The list for the scripts: the bash completion tells a portable install by these files, and the
# package's check looks for each of them.
list(JOIN OBLITRIX_FICHIERS_DONNEES " " OBLITRIX_FICHIERS_DONNEES_ESPACES)
list(JOIN OBLITRIX_FICHIERS_DONNEES "\n" OBLITRIX_FICHIERS_DONNEES_LIGNES)
file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/fichiers-donnees.txt"
     CONTENT "${OBLITRIX_FICHIERS_DONNEES_LIGNES}\n")
configure_file("${PROJECT_SOURCE_DIR}/packaging/oblitrix-cli.bash-completion.in"
               "${PROJECT_BINARY_DIR}/paquetage/oblitrix-cli.bash-completion" @ONLY)
