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

set(CYR_PACKAGE_MAINTAINER "cyrdecode developers" CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME cyrdecode)
set(CPACK_PACKAGE_VENDOR "the cyrdecode developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "repair e-mail text whose Cyrillic letters arrived in the wrong encoding")
# Lines of the extended description, each under 80 columns as Debian asks.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "cyrdecode undoes the quoted-printable escapes of high-bit bytes, finds which\n"
    "of seventeen recoding schemes between Windows-1251, KOI8-R, CP866, ISO-8859-5\n"
    "and MacCyrillic turns a text back into Russian, and applies it to the whole\n"
    "text. It reads files or standard input of any length, in UTF-8, UTF-16 or\n"
    "Windows-1251, repairs files in place without ever leaving one half-written,\n"
    "and refuses, with an explanation, a text it cannot decode.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CYR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
