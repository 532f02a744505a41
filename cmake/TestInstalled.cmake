# The program folder every test of a run copies its fixtures from, written once by the
# installation tool before the first test (cmake -P, a CTest fixture): drawing the page
# arts and building the shipped tables took each test process seconds of its own.
#   INSTALLER   the installation tool
#   FOLDER      where the folder goes (the run's scratch folder holds it, and its sweep
#               removes it)
# The tool writes into a folder beside it, which takes the name only once the tool ended
# well: a test never copies a folder an installation left half written. A test started
# without this fixture (directly, outside CTest) writes a folder of its own.

file(REMOVE_RECURSE "${FOLDER}" "${FOLDER}.part")
set(ENV{VALT_DRAFT_ARTS} 1)
execute_process(COMMAND "${INSTALLER}" "${FOLDER}.part" RESULT_VARIABLE result OUTPUT_VARIABLE said
                ERROR_VARIABLE said)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Tests' program folder: the installation tool failed (${result}):\n${said}")
endif()
file(RENAME "${FOLDER}.part" "${FOLDER}")
message(STATUS "Tests' program folder: ${FOLDER}")
