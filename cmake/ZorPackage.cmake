# The Debian package for a system-wide install (cpack -G DEB in a build
# folder): the program's folder /usr/lib/zoryanka, the launcher /usr/bin/zoryanka,
# the menu entry and the icon under /usr/share. The program cannot write to
# its folder there and keeps the user's files in ~/.local/share/zoryanka.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoryanka)
set(CPACK_PACKAGE_VENDOR "Zoryanka")
set(CPACK_PACKAGE_CONTACT "Zoryanka developers <zoryanka@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Органайзер в области уведомлений: события, дни рождения, будильники")
set(CPACK_PACKAGE_DESCRIPTION "Зорянка показывает ближайшие события и дни рождения из текстовых файлов,\nподаёт будильники в заданное время и хранит заметку.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the executable links come from dpkg-shlibdeps; the event-sound
# library is loaded at run time, and so is Qt's Wayland platform, which runs
# the program natively in a Wayland session: they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcanberra0, qt6-wayland")
# Qt's own texts in Russian, and the event sounds through the desktop's sound server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, libcanberra-pulse")
# One package of the program and its files, without the uninstall script
# of an install by hand.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL zor_program zor_data)
include(CPack)
