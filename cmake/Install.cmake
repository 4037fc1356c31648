# Installation and the Debian package: the two programs, the help file, the desktop entry with
# its icons, the AppStream metainfo and the manual pages, in the places a Linux desktop looks.
include(GNUInstallDirs)

set(PNHOLD_APP_ID org.pennyhold.Inventory)
set(PNHOLD_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS pnhold pnhold-dbf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its read-only files in ../share/pennyhold beside its bin folder.
install(FILES ${CMAKE_SOURCE_DIR}/resources/help/PNHOLD.HLP
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pennyhold)
install(FILES ${PNHOLD_PACKAGING_DIR}/${PNHOLD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PNHOLD_PACKAGING_DIR}/${PNHOLD_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/${PNHOLD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${PNHOLD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PNHOLD_PACKAGING_DIR}/icons/${PNHOLD_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${PNHOLD_APP_ID}.png)
endforeach()
install(FILES ${PNHOLD_PACKAGING_DIR}/icons/${PNHOLD_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(page pnhold.1 pnhold-dbf.1)
  configure_file(${PNHOLD_PACKAGING_DIR}/man/${page} ${CMAKE_BINARY_DIR}/packaging/man/${page}
                 @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/man/${page}
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pennyhold)
set(CPACK_PACKAGE_VENDOR "Pennyhold")
set(CPACK_PACKAGE_CONTACT "Pennyhold developers <developers@pennyhold.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pennyhold Inventory 97: keep a household inventory")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a list of the things in a household in dBase tables: items with brand, model, serial,\n"
    "location, owner, cost, value and warranty; searches, sorted views, reports printed or\n"
    "written to PDF, export and import, backup and restore. pnhold-dbf looks into tables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The reports are laid out in Liberation Mono and Sans; Qt's CUPS plugin comes with its
# print support library.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_STRIP_FILES ON)
include(CPack)
