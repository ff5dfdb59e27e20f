# Where `cmake --install` and the Debian package put the programs and their
# manual pages.
include(GNUInstallDirs)

install(TARGETS ruxc ruxd ruxtint ruxview RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES
  ${PROJECT_SOURCE_DIR}/man/ruxc.1
  ${PROJECT_SOURCE_DIR}/man/ruxd.1
  ${PROJECT_SOURCE_DIR}/man/ruxtint.1
  ${PROJECT_SOURCE_DIR}/man/ruxview.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
