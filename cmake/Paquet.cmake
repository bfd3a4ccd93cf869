# SPDX-License-Identifier: GPL-3.0-or-later
# Installation for a Linux desktop and the Debian package built by CPack.
# The programs install themselves (src/app, src/cli); this file adds what surrounds them.

set(OBLITRIX_ID "fr.oblitrix.Oblitrix")
set(OBLITRIX_PAQUETAGE "${PROJECT_SOURCE_DIR}/packaging")

# Shipped data: copied into the user's data folder at the first start, never written in place.
list(TRANSFORM OBLITRIX_FICHIERS_DONNEES PREPEND "${OBLITRIX_DONNEES_SOURCE}/"
     OUTPUT_VARIABLE OBLITRIX_CHEMINS_DONNEES)
install(FILES ${OBLITRIX_CHEMINS_DONNEES}
  DESTINATION "${CMAKE_INSTALL_DATADIR}/oblitrix"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Debian wants manual pages and changelogs compressed, without a time stamp inside (gzip -n).
find_program(OBLITRIX_GZIP gzip)
function(oblitrix_installer_compresse source nom destination)
  if(OBLITRIX_GZIP)
    set(copie "${PROJECT_BINARY_DIR}/paquetage/${destination}/${nom}")
    add_custom_command(
      OUTPUT "${copie}.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copie}"
      COMMAND "${OBLITRIX_GZIP}" -9nf "${copie}"
      DEPENDS "${source}"
      VERBATIM)
    string(MAKE_C_IDENTIFIER "compresse_${destination}_${nom}" cible)
    add_custom_target(${cible} ALL DEPENDS "${copie}.gz")
    install(FILES "${copie}.gz" DESTINATION "${destination}")
  else()
    install(FILES "${source}" DESTINATION "${destination}" RENAME "${nom}")
  endif()
endfunction()

# The English page in man1, the French one beside it where man finds it under a French locale.
function(oblitrix_page_de_manuel nom)
  foreach(langue IN ITEMS en fr)
    set(source "${OBLITRIX_PAQUETAGE}/man/${langue}/${nom}")
    if(EXISTS "${source}")
      set(dossier "${CMAKE_INSTALL_MANDIR}/man1")
      if(NOT langue STREQUAL "en")
        set(dossier "${CMAKE_INSTALL_MANDIR}/${langue}/man1")
      endif()
      oblitrix_installer_compresse("${source}" "${nom}" "${dossier}")
    endif()
  endforeach()
endfunction()

# What every Debian package carries: its licence and its changelog.
set(OBLITRIX_DOC "${CMAKE_INSTALL_DATADIR}/doc/oblitrix")
install(FILES "${OBLITRIX_PAQUETAGE}/copyright" DESTINATION "${OBLITRIX_DOC}"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
oblitrix_installer_compresse("${OBLITRIX_PAQUETAGE}/changelog.Debian" "changelog.Debian" "${OBLITRIX_DOC}")
install(FILES "${OBLITRIX_PAQUETAGE}/lintian-overrides"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides" RENAME "oblitrix")

if(OBLITRIX_CLI)
  oblitrix_page_de_manuel(oblitrix-cli.1)
  install(FILES "${PROJECT_BINARY_DIR}/paquetage/oblitrix-cli.bash-completion"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions"
          RENAME "oblitrix-cli")
endif()

if(OBLITRIX_GUI)
  oblitrix_page_de_manuel(oblitrix.1)
  install(FILES "${OBLITRIX_PAQUETAGE}/${OBLITRIX_ID}.desktop"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${OBLITRIX_PAQUETAGE}/${OBLITRIX_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
  install(FILES "${PROJECT_SOURCE_DIR}/resources/images/oblitrix.svg"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
          RENAME "${OBLITRIX_ID}.svg")
  foreach(taille IN ITEMS 48 64 128 256)
    install(FILES "${OBLITRIX_PAQUETAGE}/icones/oblitrix-${taille}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${taille}x${taille}/apps"
            RENAME "${OBLITRIX_ID}.png")
  endforeach()
endif()

# The Debian package: one package holding the window, the command line and the data. Built with
# OBLITRIX_PAQUET_DISTRIBUTION=ON (scripts/paquet): dpkg, not the update, replaces the program.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "oblitrix")
set(CPACK_PACKAGE_VENDOR "Oblitrix")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
# The Debian revision, as in packaging/changelog.Debian.
set(CPACK_DEBIAN_PACKAGE_RELEASE "1")
set(CPACK_PACKAGE_CONTACT "Oblitrix <contact@oblitrix.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "postage calculator that picks the stamps from your own stock")
set(CPACK_PACKAGE_DESCRIPTION
  "Oblitrix works out the postage of an item of mail sent from France (letter\n\
or parcel; to metropolitan France, an overseas territory or abroad; service,\n\
registration and weight) and finds the combinations of stamps from the\n\
user's own stock that pay it. The stock, the tariffs and the destination\n\
zones are edited in the window; the oblitrix-cli command gives the same\n\
results to scripts.\n\
\n\
The user interface is in French.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.oblitrix.fr/timbres.htm")
# Dependencies read from the programs' own libraries (Qt, libsodium, GLPK for the batch planner),
# and what they load at run time: Qt's
# French words for its dialogs, and the face the window is laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Qt's plugins (SVG pictures, sound, X11) ship inside the libraries found above.

include(CPack)
