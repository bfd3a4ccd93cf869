# Installation for a Linux desktop and the Debian package built by CPack.
# The programs install themselves (src/app, src/cli); this file adds what surrounds them.

set(OBLITRIX_ID "fr.oblitrix.Oblitrix")
set(OBLITRIX_PAQUETAGE "${PROJECT_SOURCE_DIR}/packaging")

# Shipped data: copied into the user's data folder at the first start, never written in place.
install(FILES
  "${OBLITRIX_DONNEES_SOURCE}/lrapide.txt"
  "${OBLITRIX_DONNEES_SOURCE}/leco.txt"
  "${OBLITRIX_DONNEES_SOURCE}/lverte.txt"
  "${OBLITRIX_DONNEES_SOURCE}/crapide.txt"
  "${OBLITRIX_DONNEES_SOURCE}/ceco.txt"
  "${OBLITRIX_DONNEES_SOURCE}/Destinations.txt"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/oblitrix"
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# Debian wants manual pages compressed, without a time stamp inside (gzip -n).
find_program(OBLITRIX_GZIP gzip)
function(oblitrix_page_de_manuel nom)
  set(source "${OBLITRIX_PAQUETAGE}/${nom}")
  if(OBLITRIX_GZIP)
    set(copie "${PROJECT_BINARY_DIR}/man/${nom}")
    add_custom_command(
      OUTPUT "${copie}.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copie}"
      COMMAND "${OBLITRIX_GZIP}" -9nf "${copie}"
      DEPENDS "${source}"
      VERBATIM)
    string(REPLACE "." "_" cible "man_${nom}")
    add_custom_target(${cible} ALL DEPENDS "${copie}.gz")
    install(FILES "${copie}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  else()
    install(FILES "${source}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endfunction()

if(OBLITRIX_CLI)
  oblitrix_page_de_manuel(oblitrix-cli.1)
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
set(CPACK_PACKAGE_CONTACT "Oblitrix <contact@oblitrix.fr>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calcul de l'affranchissement et choix des timbres")
set(CPACK_PACKAGE_DESCRIPTION
  "Oblitrix calcule l'affranchissement d'un envoi postal au départ de la France\n\
(lettre ou colis, France métropolitaine, Outre-Mer ou international, service,\n\
recommandé, poids) et cherche les combinaisons de timbres du stock de\n\
l'utilisateur qui le paient. Le stock, les tarifs et les zones se modifient\n\
dans la fenêtre ; la commande oblitrix-cli donne les mêmes calculs aux scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.oblitrix.fr/timbres.htm")
# Dependencies read from the programs' own libraries, and what they load at run time: Qt's
# French words for its dialogs, and the face the window is laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# Qt's plugins (SVG pictures, sound, X11) ship inside the libraries found above.

include(CPack)
