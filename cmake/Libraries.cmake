# The outside libraries. Those in C become the targets zelk::NAME. Static archives are preferred: loading
# the shared ones would be most of the program's start-up time.

function(zelk_import_library name header)
    find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${name}_LIBRARY NAMES lib${name}.a ${name} REQUIRED)
    add_library(zelk::${name} UNKNOWN IMPORTED)
    set_target_properties(zelk::${name} PROPERTIES
        IMPORTED_LOCATION "${${name}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}")
endfunction()

zelk_import_library(md sha2.h)
zelk_import_library(xxhash xxhash.h)
zelk_import_library(readline readline/readline.h)
zelk_import_library(tinfo termcap.h)
target_link_libraries(zelk::readline INTERFACE zelk::tinfo)

find_package(tsl-robin-map REQUIRED)
