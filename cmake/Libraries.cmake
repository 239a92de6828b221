# The outside libraries, as the imported targets zelk::NAME.

function(zelk_import_library name header)
    find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
    find_library(${name}_LIBRARY NAMES ${name} REQUIRED)
    add_library(zelk::${name} UNKNOWN IMPORTED)
    set_target_properties(zelk::${name} PROPERTIES
        IMPORTED_LOCATION "${${name}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}")
endfunction()

zelk_import_library(md sha2.h)
zelk_import_library(readline readline/readline.h)
