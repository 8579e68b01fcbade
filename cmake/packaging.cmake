# The user's guide of the help menu, the installed tree and the Debian package.

# Help/readme.htm beside the program, made from the Japanese guide.
set(OBORO_HELP_PAGE ${CMAKE_BINARY_DIR}/Help/readme.htm)
add_custom_command(OUTPUT ${OBORO_HELP_PAGE}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/readme-html.py
          ${CMAKE_SOURCE_DIR}/docs/readme.ja.md ${OBORO_HELP_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/readme.ja.md ${CMAKE_SOURCE_DIR}/scripts/readme-html.py
  COMMENT "Writing Help/readme.htm"
  VERBATIM)
add_custom_target(help_page ALL DEPENDS ${OBORO_HELP_PAGE})
add_dependencies(oboro help_page)

include(GNUInstallDirs)
install(TARGETS oboro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The bundled program folder: map data, railways and symbol bitmaps, and the guide.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/mapdata ${CMAKE_SOURCE_DIR}/data/mark ${CMAKE_SOURCE_DIR}/data/鉄道路線
        DESTINATION ${CMAKE_INSTALL_DATADIR}/oboro)
install(FILES ${OBORO_HELP_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/oboro/Help)
# The licence of the program and the terms of the map data.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME map-data.md)
install(FILES ${CMAKE_SOURCE_DIR}/data/mapdata/SOURCE.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME map-data-source.txt)
# The desktop: entry, icons, metadata, manual page.
install(FILES ${CMAKE_SOURCE_DIR}/dist/oboro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/icons/oboro.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/app/icons/oboro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME oboro.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/dist/local.oboro.Oboro.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/oboro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# cpack -G DEB: the libraries' packages from dpkg-shlibdeps, and what the program needs
# besides them at run time.
set(CPACK_PACKAGE_NAME oboro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Oboro developers")
set(CPACK_PACKAGE_CONTACT "The Oboro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "blank maps of Japan (白地図)")
set(CPACK_PACKAGE_DESCRIPTION
    "Oboro draws blank maps of Japan with every municipality, paints them, adds legends,\nlabels, symbols and lines, measures distances and areas, and saves or prints the map.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The map fonts and Qt's dialogs in Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# Opening the guide and the web map in the desktop's browser.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
