# The tests' scratch folder, run by CTest around the tests (cmake -P):
#   -DMODE=setup    sweeps what an earlier run left in the run's folder, checks that the
#                   file system under it has the room a run needs and makes the folder; when
#                   it lacks the room it says so with the figures and fails, and CTest then
#                   starts no test;
#   -DMODE=sweep    removes the run's folder with whatever the tests left in it (a test that
#                   ran out of room or crashed leaves its temporary folders behind).
# RUN_FOLDER is the run's own folder under the chosen scratch folder, empty when the tests
# keep the TMPDIR they are started with (nothing is made or swept then); NEED_MB the room a
# run needs; MEMORY_FOLDER the memory file system, named in the figures when it lacks the
# room too.

include(${CMAKE_CURRENT_LIST_DIR}/FreeRoom.cmake)

if(MODE STREQUAL "sweep")
    if(RUN_FOLDER)
        file(REMOVE_RECURSE "${RUN_FOLDER}")
    endif()
    return()
endif()

if(RUN_FOLDER)
    file(REMOVE_RECURSE "${RUN_FOLDER}")
    get_filename_component(folder "${RUN_FOLDER}" DIRECTORY)
elseif(DEFINED ENV{TMPDIR} AND NOT "$ENV{TMPDIR}" STREQUAL "")
    set(folder "$ENV{TMPDIR}")
else()
    set(folder /tmp)
endif()
if(NOT IS_DIRECTORY "${folder}")
    message(STATUS "Test scratch: ${folder} is not a folder. Configure again (cmake -S <source> -B <build>) "
                   "or name a folder with room with -DVALT_TEST_SCRATCH=<folder>.")
    message(FATAL_ERROR "Test scratch: no folder (see above).")
endif()
valt_free_mb("${folder}" free)
if(free LESS 0)
    message(FATAL_ERROR "Test scratch: the room left in ${folder} could not be read (df -Pk).")
endif()
if(free LESS NEED_MB)
    set(figures "${folder} has ${free} MB free")
    if(MEMORY_FOLDER AND NOT MEMORY_FOLDER STREQUAL folder)
        valt_free_mb("${MEMORY_FOLDER}" memory_free)
        if(memory_free GREATER_EQUAL 0)
            string(APPEND figures " and ${MEMORY_FOLDER} ${memory_free} MB")
        endif()
    endif()
    # The figures on one line of their own (CMake folds an error's text).
    message(STATUS
        "Test scratch: ${figures}; a run of the tests needs ${NEED_MB} MB, so no test is started. Free room "
        "there, or configure again with -DVALT_TEST_SCRATCH=<a folder with ${NEED_MB} MB free>, or with "
        "-DVALT_TEST_SCRATCH_NEED_MB=<less> for a run of a few tests.")
    message(FATAL_ERROR "Test scratch: too little room (the figures are above).")
endif()
if(RUN_FOLDER)
    file(MAKE_DIRECTORY "${RUN_FOLDER}")
endif()
message(STATUS "Test scratch: ${folder} has ${free} MB free, a run needs ${NEED_MB} MB")
