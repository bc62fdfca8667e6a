# `make package`: a Debian package of what cmake/install.cmake installs, made by CPack.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelm)
set(CPACK_PACKAGE_VENDOR "The Kelm developers")
set(CPACK_PACKAGE_CONTACT "The Kelm developers <packages@kelm.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design and print identity codes true to size")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelm designs print-ready identity codes: QR Code, Data Matrix, GS1-128,
Code 128, Code 39, EAN-13 and UPC-A, alone, as a combined label or as
serialized runs. It states the printed size of every code to the printer's
dot before anything is printed, and writes PNG, SVG, PDF and ZPL files or
prints to CUPS queues and label printers.
.
GS1 data (element strings, Digital Link, EPC Tag URIs) is checked against
GS1's rules. The window and the command line, kelm, do the same work; the
command line needs no display.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries' dependencies cannot show: libcups is opened when a queue is first asked
# for, the print fonts are read from their files, and Qt finds its platforms as plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2, fonts-dejavu-core, fonts-droid-fallback, fonts-symbola, qt6-qpa-plugins")
# libpq is opened only when a serial register names a PostgreSQL server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, libpq5")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
