# The Debian package: cpack -G DEB in a release build configured with CMAKE_INSTALL_PREFIX=/usr
# (scripts/package does both).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mivora)
set(CPACK_PACKAGE_VENDOR Mivora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop personal-finance client, with its reference server")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MIVORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MIVORA_HOMEPAGE_URL}")
# CPack puts the summary above this, as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Mivora records income and expenses, plans budgets and unforeseen expenses,
and shows the balance, spending by category, the monthly trend and
planned-versus-actual figures. Its interface is in French.

The package includes mivora-server, the REST backend the app talks to.
The app starts it for each account on first launch, on a loopback port of
that account's own, with the data in the account's home folder. A systemd
user service is included for those who want it running from login on.")

# The libraries the executables link come from dpkg-shlibdeps (libofx's package, which it names,
# also holds the OFX DTDs libofx reads). What is loaded by name at run time is invisible to it: the
# QML modules the screens import, the fonts the theme names, Qt's own French texts, and the
# server's SQLite driver plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(MIVORA_RUNTIME_PACKAGES
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick
    qml6-module-qtquick-controls
    qml6-module-qtquick-dialogs
    qml6-module-qt-labs-folderlistmodel
    qml6-module-qtquick-layouts
    qml6-module-qtquick-shapes
    qml6-module-qtquick-templates
    qml6-module-qtquick-window
    fonts-manrope
    fonts-material-design-icons-iconfont
    qt6-translations-l10n
    libqt6sql6-sqlite)
list(JOIN MIVORA_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS libqt6sql6-psql)

include(CPack)
