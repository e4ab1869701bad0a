# Checks that every folder includes only the layers below it.
# cmake -DSOURCE_DIR=<project> -P check_includes.cmake
#
# Folder (first match wins)   may include
set(rules
  "platform/qt/"  "platform/"
  "platform/"     "platform/"
  "core/"         "core/ platform/"
  "displays/ui/"  "displays/ core/ platform/"
  "displays/"     "displays/ core/ platform/"
  "data/ui/"      "data/ displays/ui/ displays/ core/ platform/"
  "data/"         "data/ displays/ core/ platform/"
  "scoreboard/ui/" "scoreboard/ displays/ui/ core/ platform/"
  "scoreboard/"   "scoreboard/ core/ platform/ device/include/"
  "diving/"       "diving/ web/ data/ displays/ core/ platform/"
  "synchro/"      "synchro/ web/ data/ displays/ core/ platform/"
  "trampoline/"   "trampoline/ web/ data/ displays/ core/ platform/"
  "web/"          "web/ data/ displays/ core/ platform/"
  "overlay/"      "overlay/ diving/ synchro/ trampoline/ data/ displays/ core/ platform/"
  "mqtt/"         "mqtt/ platform/"
  "standalone/"   "standalone/ platform/"
  "app/"          "app/ overlay/ mqtt/ web/ diving/ synchro/ trampoline/ data/ scoreboard/ displays/ core/ platform/"
)

# A sport's ui folder, when one comes, sees its own logic as the others do.
foreach(sport diving synchro trampoline web)
  list(PREPEND rules "${sport}/ui/" "${sport}/ displays/ui/ displays/ core/ platform/")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/platform/*" "${SOURCE_DIR}/core/*" "${SOURCE_DIR}/displays/*" "${SOURCE_DIR}/data/*"
  "${SOURCE_DIR}/scoreboard/*" "${SOURCE_DIR}/diving/*" "${SOURCE_DIR}/synchro/*"
  "${SOURCE_DIR}/trampoline/*" "${SOURCE_DIR}/web/*" "${SOURCE_DIR}/overlay/*" "${SOURCE_DIR}/mqtt/*" "${SOURCE_DIR}/standalone/*" "${SOURCE_DIR}/app/*")
list(FILTER sources INCLUDE REGEX "\\.(h|cpp)$")

set(faults "")
list(LENGTH rules count)
math(EXPR last "${count} - 1")
foreach(src IN LISTS sources)
  set(allowed "")
  foreach(i RANGE 0 ${last} 2)
    list(GET rules ${i} folder)
    if(src MATCHES "^${folder}")
      math(EXPR j "${i} + 1")
      list(GET rules ${j} allowed)
      break()
    endif()
  endforeach()
  file(STRINGS "${SOURCE_DIR}/${src}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "\\.moc$")
      continue()
    endif()
    if(NOT header MATCHES "/")
      string(APPEND faults "  ${src}: \"${header}\" is not written from the project root\n")
      continue()
    endif()
    set(ok FALSE)
    string(REPLACE " " ";" prefixes "${allowed}")
    foreach(prefix IN LISTS prefixes)
      if(header MATCHES "^${prefix}")
        # displays/ may not reach into displays/ui/ from the logic side.
        if(prefix STREQUAL "displays/" AND header MATCHES "^displays/ui/" AND NOT src MATCHES "/ui/")
          continue()
        endif()
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      string(APPEND faults "  ${src}: includes \"${header}\" (allowed: ${allowed})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that cross the layers:\n${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files include only the layers below them")
