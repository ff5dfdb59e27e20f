# "tidy" runs clang-tidy with the checks of .clang-tidy over every source in
# the compile database; any finding is an error and fails the target.
find_program(RUX_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
find_program(RUX_CLANG_TIDY NAMES clang-tidy clang-tidy-14)
if(RUX_RUN_CLANG_TIDY AND RUX_CLANG_TIDY)
  include(ProcessorCount)
  ProcessorCount(rux_processors)
  if(rux_processors EQUAL 0)
    set(rux_processors 1)
  endif()
  string(REPLACE ";" "|" rux_tidy_dirs "${RUX_SOURCE_DIRS}")
  add_custom_target(tidy
    COMMAND ${RUX_RUN_CLANG_TIDY} -quiet -clang-tidy-binary ${RUX_CLANG_TIDY}
      -p ${PROJECT_BINARY_DIR} -j ${rux_processors}
      "^${PROJECT_SOURCE_DIR}/(${rux_tidy_dirs})/"
    COMMENT "Running clang-tidy on the sources" VERBATIM)
endif()
