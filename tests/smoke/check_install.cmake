# Installs the build into a scratch prefix and checks that a desktop finds
# the program there: a valid desktop entry whose Exec names the installed
# executable and whose Icon names the installed scalable icon.
#
# cmake -D BUILD_DIR=... -D PREFIX=... -D BINDIR=bin -D DATADIR=share -P check_install.cmake

foreach(var BUILD_DIR PREFIX BINDIR DATADIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
# A DESTDIR from the caller's environment would put the files elsewhere.
unset(ENV{DESTDIR})
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(entry "${PREFIX}/${DATADIR}/applications/tarmelova-sit.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "no desktop entry at ${entry}")
endif()

# The keys of the [Desktop Entry] group, each into entry_<key>.
file(STRINGS "${entry}" lines ENCODING UTF-8)
set(group "")
foreach(line IN LISTS lines)
  if(line MATCHES "^\\[(.*)\\]$")
    set(group "${CMAKE_MATCH_1}")
  elseif(group STREQUAL "Desktop Entry" AND line MATCHES "^([A-Za-z0-9-]+)=(.*)$")
    set("entry_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endif()
endforeach()

set(problems "")
foreach(pair "Type=Application" "Name=Tarmelová síť" "Exec=tarmelova-sit %f" "Icon=tarmelova-sit")
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
  if(NOT "${entry_${CMAKE_MATCH_1}}" STREQUAL "${CMAKE_MATCH_2}")
    list(APPEND problems "${CMAKE_MATCH_1} is \"${entry_${CMAKE_MATCH_1}}\", expected \"${CMAKE_MATCH_2}\"")
  endif()
endforeach()
if(NOT entry_Categories MATCHES "(^|;)Astronomy;")
  list(APPEND problems "Categories \"${entry_Categories}\" lack Astronomy")
endif()

# "Open with" offers the program for pictures of the Sun, whose file it
# takes as %f.
foreach(type image/jpeg image/png image/tiff image/fits)
  if(NOT entry_MimeType MATCHES "(^|;)${type};")
    list(APPEND problems "MimeType \"${entry_MimeType}\" lacks ${type}")
  endif()
endforeach()

string(REGEX REPLACE " .*" "" command "${entry_Exec}")
set(program "${PREFIX}/${BINDIR}/${command}")
if(NOT EXISTS "${program}" OR IS_DIRECTORY "${program}")
  list(APPEND problems "Exec names ${command}, which is not installed at ${program}")
endif()

set(icon "${PREFIX}/${DATADIR}/icons/hicolor/scalable/apps/${entry_Icon}.svg")
if(NOT EXISTS "${icon}")
  list(APPEND problems "Icon names ${entry_Icon}, which is not installed at ${icon}")
else()
  file(READ "${icon}" svg LIMIT 4096)
  if(NOT svg MATCHES "<svg[ \t\r\n]")
    list(APPEND problems "${icon} is not an SVG picture")
  endif()
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(
    COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  # It exits non-zero on errors only; its warnings are faults too, its hints
  # are suggestions.
  if(NOT rc EQUAL 0 OR out MATCHES "warning:")
    list(APPEND problems "desktop-file-validate: ${out}")
  elseif(NOT out STREQUAL "")
    message("desktop-file-validate: ${out}")
  endif()
else()
  message("desktop-file-validate not found (package desktop-file-utils): the entry's syntax is not checked")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "installed desktop integration is wrong:\n  ${text}")
endif()
message("installed: ${program}, ${entry}, ${icon}")
