# Where `cmake --install` and the packages put the programs, their manual
# pages and the documents each system asks for. `cmake --install --strip`
# strips the programs.
if(WIN32)
  # One folder, as the zip unpacks: the programs, their manuals as text, the
  # README and the licence.
  install(TARGETS ${RUX_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${RUX_MAN_PAGES} DESTINATION man)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
else()
  include(GNUInstallDirs)
  install(TARGETS ${RUX_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${RUX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${RUX_GENERATED_DIR}/changelog.gz ${RUX_GENERATED_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
