# What `cmake --install` puts where, and the Debian package that CPack makes
# from the same rules (cpack -G DEB in the build folder).
include(GNUInstallDirs)

install(TARGETS cyrdecode RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CYR_MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CYR_COMPLETION} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME cyrdecode)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# The web page is one file made by the emscripten build; installed when that build has made it.
set(CYR_WEB_PAGE ${PROJECT_SOURCE_DIR}/build/web/site/cyrdecode.html CACHE FILEPATH
    "The web page's single file, installed in share/cyrdecode when it exists")
install(CODE "if(EXISTS \"${CYR_WEB_PAGE}\")
  file(INSTALL \"${CYR_WEB_PAGE}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/cyrdecode\")
endif()")

set(CYR_PACKAGE_MAINTAINER "cyrdecode developers <cyrdecode@example.org>" CACHE STRING
    "The Maintainer field of the Debian package: a name and <an address>, set by whoever builds the package")
if(NOT CYR_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "CYR_PACKAGE_MAINTAINER must be a name and <an address>: ${CYR_PACKAGE_MAINTAINER}")
endif()
# The package's changelog, in Debian's form, from the version and the
# maintainer; its date is the release's, so that the package is reproducible.
set(CYR_RELEASE_DATE "Mon, 21 Dec 2026 00:00:00 +0000")
set(CYR_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog)
file(WRITE ${CYR_CHANGELOG}
  "cyrdecode (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}: repairs Russian text garbled by the seventeen\n"
  "    8-bit mix-ups, UTF-8 shown through a legacy or Western code page, MIME\n"
  "    encoded-words and quoted-printable.\n\n"
  " -- ${CYR_PACKAGE_MAINTAINER}  ${CYR_RELEASE_DATE}\n")
add_custom_command(OUTPUT ${CYR_CHANGELOG}.gz COMMAND gzip -9n -c ${CYR_CHANGELOG} > ${CYR_CHANGELOG}.gz
                   DEPENDS ${CYR_CHANGELOG})
add_custom_target(cyrdecode_changelog ALL DEPENDS ${CYR_CHANGELOG}.gz)
install(FILES ${CYR_CHANGELOG}.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_NAME cyrdecode)
set(CPACK_PACKAGE_VENDOR "the cyrdecode developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "repair e-mail text whose Cyrillic letters arrived in the wrong encoding")
# Lines of the extended description, each under 80 columns as Debian asks.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "cyrdecode finds how a Russian text was garbled and undoes it: the seventeen\n"
    "8-bit mix-ups between Windows-1251, KOI8-R, CP866, ISO-8859-5 and\n"
    "MacCyrillic, UTF-8 shown through a legacy Cyrillic or a Western code page\n"
    "(once or twice), 8-bit Russian opened on a Western machine, MIME\n"
    "encoded-words and quoted-printable. It reads files or standard input of any\n"
    "length, in UTF-8, UTF-16 or Windows-1251, repairs files in place without\n"
    "ever leaving one half-written, and refuses, with an explanation, a text it\n"
    "cannot decode.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CYR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
include(CPack)
