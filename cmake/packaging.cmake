# The Debian package (cpack -G DEB in the build folder): what `cmake --install` puts in place,
# under /usr, with its dependencies worked out by dpkg-shlibdeps from the libraries the
# executable links against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellix)
set(CPACK_PACKAGE_VENDOR "${VELLIX_COPYRIGHT}")
set(CPACK_PACKAGE_CONTACT "${VELLIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "note outliner for short notes in named collections")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_PACKAGE_DESCRIPTION
    "Vellix keeps short notes in named collections and arranges them into
indented outlines with themed list labels, with search across every
collection, undo of every change, and collection files to exchange
collections. Notes are kept on this computer in an SQLite database.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELLIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The debugging symbols of RelWithDebInfo stay in the build; the package holds the stripped
# executable.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
