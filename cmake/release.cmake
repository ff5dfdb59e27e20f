# Texts generated from the one version in project() and from CHANGELOG.md and
# LICENSE: the man pages (gzip-compressed), changelog.gz and the package's
# copyright file. The date comes from the top CHANGELOG entry, never from the
# clock, so two builds of one release give the same bytes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/LICENSE)

file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md rux_release_headings REGEX "^## [0-9]")
list(GET rux_release_headings 0 rux_top_release)
if(NOT rux_top_release MATCHES "^## ([0-9.]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
  message(FATAL_ERROR "CHANGELOG.md: the top release heading must read '## VERSION - YYYY-MM-DD', not '${rux_top_release}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's top release is ${CMAKE_MATCH_1}, the project's version ${PROJECT_VERSION}: add its entry")
endif()
set(RUX_RELEASE_DATE ${CMAKE_MATCH_2})

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE RUX_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT RUX_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
string(REGEX REPLACE "^Copyright \\(c\\) ([0-9-]+) (.*)$" "\\1" rux_copyright_years "${RUX_COPYRIGHT}")
string(REGEX REPLACE "^Copyright \\(c\\) ([0-9-]+) (.*)$" "\\2" rux_copyright_holder "${RUX_COPYRIGHT}")
add_compile_definitions(RUX_COPYRIGHT="${RUX_COPYRIGHT}")

# The maintainer's default sits in the reserved .invalid domain: a release sets
# a real address (README, "Making a release"). The homepage stays out of the
# package while it is empty.
set(RUX_PACKAGE_MAINTAINER "The Rux developers <rux@rux.invalid>" CACHE STRING
  "Maintainer of the Debian package: a name and a mail address in angle brackets")
set(RUX_PACKAGE_HOMEPAGE "" CACHE STRING "Homepage field of the Debian package; none when empty")

set(RUX_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
find_program(RUX_GZIP gzip REQUIRED)
if(WIN32)
  # Windows has no man: its zip carries each page as plain UTF-8 text.
  find_program(RUX_GROFF groff REQUIRED)
  set(rux_terms_file LICENSE)
else()
  set(rux_terms_file /usr/share/doc/rux/copyright)
endif()

# Writes TEXT to FILE only when it changes, so nothing downstream rebuilds
# after a configure run that changed nothing.
function(rux_write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

# A man page's source holds @RUX_DATE@ and @RUX_VERSION@ in its .TH line; only
# these two are replaced (a page may show tokens such as @1@ in its body).
# The programs' list for scripts/package-test, one name a line.
string(REPLACE ";" "\n" rux_program_lines "${RUX_PROGRAMS}")
rux_write_if_changed(${RUX_GENERATED_DIR}/programs "${rux_program_lines}\n")

set(RUX_MAN_PAGES)
foreach(program IN LISTS RUX_PROGRAMS)
  set(source ${PROJECT_SOURCE_DIR}/man/${program}.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} page)
  string(REPLACE "@RUX_DATE@" "${RUX_RELEASE_DATE}" page "${page}")
  string(REPLACE "@RUX_VERSION@" "${PROJECT_VERSION}" page "${page}")
  string(APPEND page
    ".SH COPYRIGHT\n"
    "Copyright (c) ${rux_copyright_years} ${rux_copyright_holder}.\n"
    "Free software under the MIT License; see\n"
    ".I ${rux_terms_file}\n"
    "for the terms.\n")
  rux_write_if_changed(${RUX_GENERATED_DIR}/man/${program}.1 "${page}")
  if(WIN32)
    # No bold or underline by overstriking, no hyphens put in at line ends.
    add_custom_command(OUTPUT ${RUX_GENERATED_DIR}/man/${program}.txt
      COMMAND ${RUX_GROFF} -man -rHY=0 -Tutf8 -P-cbou ${RUX_GENERATED_DIR}/man/${program}.1
        > ${RUX_GENERATED_DIR}/man/${program}.txt
      DEPENDS ${RUX_GENERATED_DIR}/man/${program}.1
      COMMENT "Writing the man page of ${program} as text"
      VERBATIM)
    list(APPEND RUX_MAN_PAGES ${RUX_GENERATED_DIR}/man/${program}.txt)
  else()
    add_custom_command(OUTPUT ${RUX_GENERATED_DIR}/man/${program}.1.gz
      COMMAND ${RUX_GZIP} -9nkf ${RUX_GENERATED_DIR}/man/${program}.1
      DEPENDS ${RUX_GENERATED_DIR}/man/${program}.1
      COMMENT "Compressing the man page of ${program}"
      VERBATIM)
    list(APPEND RUX_MAN_PAGES ${RUX_GENERATED_DIR}/man/${program}.1.gz)
  endif()
endforeach()

# A native package's changelog.gz is read as a Debian changelog: the same
# entries as CHANGELOG.md, in that form.
add_custom_command(OUTPUT ${RUX_GENERATED_DIR}/changelog.gz
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/debian-changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    "${RUX_PACKAGE_MAINTAINER}" ${RUX_GENERATED_DIR}/changelog
  COMMAND ${RUX_GZIP} -9nkf ${RUX_GENERATED_DIR}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/scripts/debian-changelog
  COMMENT "Writing the package's changelog"
  VERBATIM)
add_custom_target(release_texts ALL DEPENDS ${RUX_MAN_PAGES} ${RUX_GENERATED_DIR}/changelog.gz)

# Debian's machine-readable copyright file; its licence text is LICENSE's
# terms, each line indented and blank lines written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE rux_license_text)
string(FIND "${rux_license_text}" "Permission " rux_terms_start)
string(SUBSTRING "${rux_license_text}" ${rux_terms_start} -1 rux_license_body)
string(STRIP "${rux_license_body}" rux_license_body)
string(REPLACE "\n\n" "\n.\n" rux_license_body "${rux_license_body}")
string(REPLACE "\n" "\n " rux_license_body "${rux_license_body}")
set(rux_license_body " ${rux_license_body}\n")
rux_write_if_changed(${RUX_GENERATED_DIR}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}

Files: *
Copyright: ${rux_copyright_years} ${rux_copyright_holder}
License: Expat

License: Expat
${rux_license_body}")
