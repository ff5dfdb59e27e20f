# "format" rewrites the sources in the project's style; "format-check" fails
# when any source is not in it.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(CLANG_FORMAT)
  set(format_globs)
  foreach(dir IN LISTS RUX_SOURCE_DIRS)
    list(APPEND format_globs ${PROJECT_SOURCE_DIR}/${dir}/*.cc ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  endforeach()
  file(GLOB_RECURSE format_sources CONFIGURE_DEPENDS ${format_globs})
  add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${format_sources} VERBATIM)
  add_custom_target(format-check
    COMMAND ${CLANG_FORMAT} --dry-run -Werror ${format_sources}
    COMMENT "Checking the sources' format" VERBATIM)
endif()
