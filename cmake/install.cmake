# Where `cmake --install` and the Debian package put the programs, their
# manual pages and the documents Debian asks for. `cmake --install --strip`
# strips the programs.
include(GNUInstallDirs)

install(TARGETS ${RUX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${RUX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${RUX_GENERATED_DIR}/changelog.gz ${RUX_GENERATED_DIR}/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
