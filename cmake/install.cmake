# What `cmake --install` lays out: bin/kelm, the programs kelm starts in libexec/kelm (found from
# bin/kelm by cli/program_location), the desktop's files, man pages, completion and the
# examples in share/.

# The programs bin/kelm hands work to; each is looked for in libexec/kelm.
set(KELM_LIBEXEC_PROGRAMS kelm-gui kelm-verify)

install(TARGETS kelm RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ${KELM_LIBEXEC_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kelm)

set(KELM_DATA ${PROJECT_SOURCE_DIR}/data)
set(KELM_GENERATED ${PROJECT_BINARY_DIR}/generated/share)
configure_file(${KELM_DATA}/kelm.desktop.in ${KELM_GENERATED}/${KELM_APP_ID}.desktop COPYONLY)
configure_file(${KELM_DATA}/kelm.metainfo.xml.in ${KELM_GENERATED}/${KELM_APP_ID}.metainfo.xml
               @ONLY)
install(FILES ${KELM_GENERATED}/${KELM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KELM_GENERATED}/${KELM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KELM_DATA}/kelm.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${KELM_DATA}/icons/kelm.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES ${KELM_DATA}/icons/kelm-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kelm.png)
endforeach()
install(DIRECTORY ${KELM_DATA}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelm/examples)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/kelm.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kelm)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/completion/_kelm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# The man pages are made from the help the built kelm prints, so they say what --help says.
set(KELM_MAN_DIR ${PROJECT_BINARY_DIR}/generated/man/man1)
add_custom_command(
  OUTPUT ${KELM_MAN_DIR}/kelm.1.gz
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/make-man-pages.sh $<TARGET_FILE:kelm> ${KELM_MAN_DIR}
          ${PROJECT_VERSION} ${KELM_RELEASE_DATE}
  DEPENDS kelm ${PROJECT_SOURCE_DIR}/packaging/make-man-pages.sh
          ${PROJECT_SOURCE_DIR}/packaging/help-to-man.awk
  COMMENT "Writing the man pages from kelm --help")

# The package's documentation: the licence terms, the upstream changelog and the Debian one.
execute_process(COMMAND date -R -u -d "${KELM_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE KELM_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.Debian.in
               ${PROJECT_BINARY_DIR}/generated/doc/changelog.Debian @ONLY)
set(KELM_DOC_DIR ${PROJECT_BINARY_DIR}/generated/doc)
add_custom_command(
  OUTPUT ${KELM_DOC_DIR}/changelog.gz ${KELM_DOC_DIR}/changelog.Debian.gz
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${KELM_DOC_DIR}/changelog.gz
  COMMAND gzip -9n -c ${KELM_DOC_DIR}/changelog.Debian > ${KELM_DOC_DIR}/changelog.Debian.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${KELM_DOC_DIR}/changelog.Debian)
add_custom_target(kelm_docs ALL DEPENDS ${KELM_MAN_DIR}/kelm.1.gz ${KELM_DOC_DIR}/changelog.gz)
install(DIRECTORY ${KELM_MAN_DIR}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${KELM_DOC_DIR}/changelog.gz
              ${KELM_DOC_DIR}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelm)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian/kelm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
