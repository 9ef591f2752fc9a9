# Installation and the Debian package.
#
#   cmake --install build --prefix /usr     the program, its desktop entry,
#                                           AppStream metainfo and icons
#   make package                            build/package/morvanta_<version>_<arch>.deb
#
# packaging/check-package inspects the package (and, as root, installs it
# for a short run).
include(GNUInstallDirs)

# The program links no shared library of its own, so it needs no run path
# (qt_standard_project_setup would give it $ORIGIN and $ORIGIN/../lib).
set_target_properties(morvanta PROPERTIES INSTALL_RPATH "")
install(TARGETS morvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.morvanta.Morvanta.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.morvanta.Morvanta.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The session bus starts the program for its name (the desktop entry is
# DBusActivatable) with the program's installed path, which is known only
# when installing: the package installs under DESTDIR (CPACK_SET_DESTDIR
# below), so CMAKE_INSTALL_PREFIX is then the package's /usr.
set(MORVANTA_SERVICE_FILE ${CMAKE_BINARY_DIR}/dbus/com.morvanta.Morvanta.service)
install(CODE "
  set(MORVANTA_SERVICE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/morvanta\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/com.morvanta.Morvanta.service.in\"
                 \"${MORVANTA_SERVICE_FILE}\" @ONLY)
")
install(FILES ${MORVANTA_SERVICE_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)

# The Debian changelog and the machine-readable copyright file, where
# Debian keeps them for a native package (its version has no Debian
# revision): usr/share/doc/morvanta/changelog.gz and .../copyright.
set(MORVANTA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/morvanta)
set(MORVANTA_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${MORVANTA_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${MORVANTA_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
add_custom_target(morvanta_changelog ALL DEPENDS ${MORVANTA_CHANGELOG})
install(FILES ${MORVANTA_CHANGELOG} ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${MORVANTA_DOC_DIR})

# The manual page, compressed as Debian keeps them.
set(MORVANTA_MAN_PAGE ${CMAKE_BINARY_DIR}/man/morvanta.1.gz)
add_custom_command(
  OUTPUT ${MORVANTA_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/morvanta.1 > ${MORVANTA_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/morvanta.1
  COMMENT "Compressing the manual page")
add_custom_target(morvanta_man ALL DEPENDS ${MORVANTA_MAN_PAGE})
install(FILES ${MORVANTA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The application icon, rendered from assets/app-icon.svg at build time into
# the hicolor theme's fixed sizes, plus the SVG itself as the scalable one.
find_program(MORVANTA_RSVG_CONVERT rsvg-convert)
if(NOT MORVANTA_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (package librsvg2-bin) renders the application icon: run scripts/install-deps")
endif()
set(MORVANTA_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/app-icon.svg)
set(MORVANTA_ICON_PNGS)
foreach(size 32 48 64 128 256 512)
  set(dir ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps)
  add_custom_command(
    OUTPUT ${dir}/com.morvanta.Morvanta.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${MORVANTA_RSVG_CONVERT} --width ${size} --height ${size} --format png
            --output ${dir}/com.morvanta.Morvanta.png ${MORVANTA_ICON_SVG}
    DEPENDS ${MORVANTA_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} application icon"
    VERBATIM)
  list(APPEND MORVANTA_ICON_PNGS ${dir}/com.morvanta.Morvanta.png)
  install(FILES ${dir}/com.morvanta.Morvanta.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(morvanta_icons ALL DEPENDS ${MORVANTA_ICON_PNGS})
install(FILES ${MORVANTA_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME com.morvanta.Morvanta.svg)

# Debian package. The shared libraries come from dpkg-shlibdeps; what the
# program loads at run time without linking it is listed by hand: the QML
# modules its QML imports (QtQml brings QtQml.Models and QtQml.WorkerScript
# along), the xcb platform plugin and the colour emoji font that label emoji
# and the emoji picker are drawn with.
set(MORVANTA_RUNTIME_PACKAGES
  qml6-module-qtquick
  qml6-module-qtqml
  qml6-module-qtqml-models
  qml6-module-qtqml-workerscript
  qml6-module-qtquick-controls
  qml6-module-qtquick-templates
  qml6-module-qtquick-layouts
  qml6-module-qtquick-window
  qt6-qpa-plugins
  fonts-noto-color-emoji
)
list(JOIN MORVANTA_RUNTIME_PACKAGES ", " MORVANTA_RUNTIME_DEPENDS)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvanta")
set(CPACK_PACKAGE_CONTACT "The Morvanta developers <developers@morvanta.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal day planner and office-attendance tracker")
# One line of the control file each, under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Morvanta keeps one record per calendar day: day type, office or remote,\n"
  "tasks with labels and issue-tracker links, blockers, questions and notes.\n"
  "It shows a history of past days and monthly and year-to-date office\n"
  "attendance against your own targets. Records are plain JSON files in a\n"
  "folder you choose.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${MORVANTA_RUNTIME_DEPENDS}")
# Native Wayland windows when the plugin is there; XWayland otherwise.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

# The package must keep up with the QML: every module the sources import
# must come from a package listed above.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME packaging_qml_modules
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/packaging/check-qml-modules
                   --sources ${PROJECT_SOURCE_DIR}/src --qml-dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}
                   --packages ${MORVANTA_RUNTIME_PACKAGES})
endif()

# The desktop entry and the metainfo validate without a single warning, and
# the manual page renders without one.
add_test(NAME packaging_metadata
         COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-metadata ${PROJECT_SOURCE_DIR}/packaging)
