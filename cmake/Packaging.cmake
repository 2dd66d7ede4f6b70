# Releases: the Windows zip and installer (target windows_packages of the cross build) and the
# Debian package (cpack -G DEB in the Linux build). scripts/package makes all three.
set(TAPWRIGHT_DIST_DIR ${PROJECT_SOURCE_DIR}/dist CACHE PATH "Folder that receives the releases")
set(TAPWRIGHT_MAINTAINER "${TAPWRIGHT_AUTHORS} <tapwright@example.org>")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
    # Only the installer needs makensis, so a build of the program alone does not; scripts/package
    # installs it and configures again, which searches again while it is not found.
    find_program(MAKENSIS makensis)
    if(MAKENSIS)
        set(make_installer ${MAKENSIS} -V2 ${CMAKE_BINARY_DIR}/package/installer.nsi)
    else()
        set(make_installer ${CMAKE_COMMAND} -E echo "makensis was not found: install nsis"
            COMMAND ${CMAKE_COMMAND} -E false)
    endif()
    set(release Tapwright++-${PROJECT_VERSION}-win64)
    set(TAPWRIGHT_STAGE ${CMAKE_BINARY_DIR}/package/${release})
    set(TAPWRIGHT_ICON_FILE ${PROJECT_SOURCE_DIR}/app/icons/tapwright.ico)
    set(TAPWRIGHT_INSTALLER ${TAPWRIGHT_DIST_DIR}/Tapwright++-${PROJECT_VERSION}-setup.exe)
    # Windows line ends, so that every editor there shows the texts as written.
    configure_file(${packaging}/windows/README.txt.in ${TAPWRIGHT_STAGE}/README.txt @ONLY
                   NEWLINE_STYLE CRLF)
    configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${TAPWRIGHT_STAGE}/LICENSE @ONLY
                   NEWLINE_STYLE CRLF)
    configure_file(${packaging}/windows/installer.nsi.in ${CMAKE_BINARY_DIR}/package/installer.nsi
                   @ONLY)
    add_custom_target(windows_packages
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAPWRIGHT_DIST_DIR}
        COMMAND ${CMAKE_STRIP} -o ${TAPWRIGHT_STAGE}/Tapwright++.exe $<TARGET_FILE:Tapwright++>
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAPWRIGHT_STAGE}/locale
        COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAPWRIGHT_LOCALE_DIR}
                ${TAPWRIGHT_STAGE}/locale
        COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
                ${CMAKE_COMMAND} -E tar cf ${TAPWRIGHT_DIST_DIR}/${release}.zip --format=zip
                ${release}
        COMMAND ${make_installer}
        DEPENDS Tapwright++ translations
        COMMENT "Packing ${release}.zip and the installer into ${TAPWRIGHT_DIST_DIR}"
        VERBATIM)
    return()
endif()

# --- Debian package ---
include(GNUInstallDirs)
set(app_id io.github.tapwright.Tapwright)
set(doc ${CMAKE_INSTALL_DATADIR}/doc/tapwright)
set(generated ${CMAKE_BINARY_DIR}/package)

install(FILES ${packaging}/linux/${app_id}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/linux/${app_id}.metainfo.xml.in ${generated}/${app_id}.metainfo.xml
               @ONLY)
install(FILES ${generated}/${app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS TAPWRIGHT_ICON_SIZES)
    install(FILES ${PROJECT_SOURCE_DIR}/app/icons/tapwright-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tapwright.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/app/icons/tapwright.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The copyright file in Debian's machine-readable format, with the licence's text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(STRIP "${license}" license)
string(REPLACE "\n\n" "\n.\n" license "${license}")
string(REPLACE "\n" "\n " license "${license}")
file(WRITE ${generated}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Tapwright++\n\n"
     "Files: *\n"
     "Copyright: 2026 ${TAPWRIGHT_AUTHORS}\n"
     "License: Expat\n ${license}\n")
install(FILES ${generated}/copyright DESTINATION ${doc})

# The program stripped as Debian strips it, and the documents compressed without a time stamp.
configure_file(${packaging}/linux/changelog.in ${generated}/changelog @ONLY)
configure_file(${packaging}/linux/tapwright.1.in ${generated}/tapwright.1 @ONLY)
add_custom_command(OUTPUT ${generated}/tapwright
    COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
            -o ${generated}/tapwright $<TARGET_FILE:Tapwright++>
    DEPENDS Tapwright++
    VERBATIM)
add_custom_command(OUTPUT ${generated}/changelog.gz ${generated}/tapwright.1.gz
    COMMAND gzip -9nkf ${generated}/changelog ${generated}/tapwright.1
    DEPENDS ${generated}/changelog ${generated}/tapwright.1
    VERBATIM)
add_custom_target(package_files ALL
    DEPENDS ${generated}/tapwright ${generated}/changelog.gz ${generated}/tapwright.1.gz)
add_dependencies(package_files translations)
install(DIRECTORY ${TAPWRIGHT_LOCALE_DIR}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR})
install(PROGRAMS ${generated}/tapwright DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${generated}/changelog.gz DESTINATION ${doc})
install(FILES ${generated}/tapwright.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tapwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TAPWRIGHT_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${TAPWRIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "record mouse clicks over a window and play them back")
set(CPACK_PACKAGE_DESCRIPTION
    "Tapwright++ records mouse clicks and moves over one target window and plays
them back into the same window, as often as wanted. Positions are kept relative
to the window, so a recording still lands correctly after the window has moved.
Six system-wide hotkeys drive recording and playback; profiles and sequences
are kept as small JSON files.

It drives X11 windows; in a Wayland session it runs through XWayland and
reaches only the X11 windows there.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# wxWidgets' translations of its own dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wx3.2-i18n)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
include(CPack)
