# Writes build_info.hpp: the version, branch and commit that go into every bytecode file's header.

set(ZELK_BRANCH master)
string(REPEAT 0 40 ZELK_COMMIT)

find_package(Git QUIET)
# Without a .git of our own, git would answer for whatever repository lies around this folder.
if(GIT_FOUND AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(
        COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD --abbrev-ref HEAD
        WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
        OUTPUT_VARIABLE answer
        ERROR_QUIET)
    if(answer MATCHES "^([0-9a-f]+)\n([^\n]+)\n$")
        string(SUBSTRING "${CMAKE_MATCH_1}" 0 40 ZELK_COMMIT)
        string(SUBSTRING "${CMAKE_MATCH_2}" 0 255 ZELK_BRANCH)
    endif()
endif()

# A branch name may hold quotes and any encoding, so it is written as escape sequences.
string(HEX "${ZELK_BRANCH}" ZELK_BRANCH)
string(REGEX REPLACE "(..)" "\\\\x\\1" ZELK_BRANCH "${ZELK_BRANCH}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/build_info.hpp.in"
               "${PROJECT_BINARY_DIR}/generated/build_info.hpp" @ONLY)
