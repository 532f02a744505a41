# Helpers shared by every folder of the project.
#
# A target names the Qt modules it links, so that rules link no Widgets: common links Qt
# Core; data and the rule targets of the subsystems Core and Sql; the report layer Gui;
# windows Widgets and the modules windows use.
#
# Libraries are unity builds unless -DCMAKE_UNITY_BUILD=OFF: their sources compile in
# batches, so that the Qt headers are read once per batch instead of once per file. Built
# without unity, a source that leans on an include of another file of its batch shows. There are no precompiled headers: on
# this kind of machine a compile that maps a precompiled header of 130-170 MB runs slower
# in a parallel build than one that reads the headers itself (every compile faults the
# whole file in), and every target's moc file, most of them empty, paid that load too.
# Names of one library stay distinct across its files (a helper two files need lives in
# one header), since a batch is one translation unit.

if(NOT DEFINED CMAKE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile the libraries as unity builds")
endif()
set(VALT_UNITY_LIBRARIES ${CMAKE_UNITY_BUILD})
# Programs and tests are one or two files each: only the libraries take the choice.
set(CMAKE_UNITY_BUILD OFF)

set(VALT_RULES_QT Qt6::Core Qt6::Sql)
set(VALT_WIDGETS_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Svg Qt6::Multimedia)

# valt_library(<name> KIND core|rules|gui|widgets SOURCES ... LIBS ...): a static library.
#   core    Qt Core only (small plain-type libraries)
#   rules   Qt Core and Sql: rules that read and write tables, no widget
#   gui     Qt Core, Gui, Sql and PrintSupport: painting and printing without windows
#   widgets windows
function(valt_library name)
    cmake_parse_arguments(ARG "" "KIND" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_KIND)
        message(FATAL_ERROR "valt_library(${name}): KIND is required")
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    set_property(TARGET ${name} PROPERTY UNITY_BUILD ${VALT_UNITY_LIBRARIES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_KIND STREQUAL "core")
        target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
    elseif(ARG_KIND STREQUAL "rules")
        target_link_libraries(${name} PUBLIC ${VALT_RULES_QT} ${ARG_LIBS})
    elseif(ARG_KIND STREQUAL "gui")
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql ${ARG_LIBS})
    elseif(ARG_KIND STREQUAL "widgets")
        target_link_libraries(${name} PUBLIC ${VALT_WIDGETS_QT} ${ARG_LIBS})
    else()
        message(FATAL_ERROR "valt_library(${name}): unknown KIND ${ARG_KIND}")
    endif()
    set_property(TARGET ${name} PROPERTY VALT_KIND ${ARG_KIND})
endfunction()

# valt_program(<name> [KIND rules|widgets] SOURCES ... LIBS ...): a program (the four
# programs, the installation tool, benchmarks). Windows programs by default.
function(valt_program name)
    cmake_parse_arguments(ARG "" "KIND" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_KIND)
        set(ARG_KIND widgets)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_KIND STREQUAL "widgets")
        target_link_libraries(${name} PRIVATE ${VALT_WIDGETS_QT} ${ARG_LIBS})
    else()
        target_link_libraries(${name} PRIVATE ${VALT_RULES_QT} ${ARG_LIBS})
    endif()
endfunction()

# The tests write event folders, tables and printed pages by the thousand and delete them
# at once. On a disk file system each file made costs an inode search and each commit a
# flush, and the tests check neither, so their scratch folders (QTemporaryDir, under
# TMPDIR) go to a memory file system where the machine has one with room for a whole run:
# VALT_TEST_SCRATCH_NEED_MB, what a run of every test with as many at once as the machine
# has cores holds at its peak (420 MB measured with eight at once), with a margin. A smaller
# one (containers and CI runners often give /dev/shm 64 MB) leaves them in the system's
# temporary folder (TMPDIR when configuring, else /tmp). VALT_TEST_SCRATCH "auto" makes that
# choice at every configure; a folder named there is used as it is; set empty, the tests
# keep the TMPDIR they are started with. VALT_MEMORY_FOLDER is the memory file system looked
# at.
#
# A run's files go to a folder of its own under the chosen one (one per build folder), which
# a first test, test_scratch_room, sweeps of an earlier run's leftovers and makes, after
# checking that its file system has the room: the room may have changed since configuring.
# When it lacks it, that test says so with the figures and fails, and CTest starts no test.
# A last one, test_scratch_sweep, removes the folder with whatever the tests left in it: a
# test that ran out of room or crashed leaves its temporary folders behind.
include(${CMAKE_CURRENT_LIST_DIR}/FreeRoom.cmake)
set(VALT_MEMORY_FOLDER /dev/shm CACHE PATH "Memory file system for the tests' scratch files, where it has room")
set(VALT_TEST_SCRATCH_NEED_MB 1024 CACHE STRING "Room the tests' scratch files need at once, in MB")
set(VALT_TEST_SCRATCH auto CACHE STRING
    "Folder for the tests' scratch files (TMPDIR): auto, a folder, or empty to keep the TMPDIR tests start with")
set(valt_scratch "${VALT_TEST_SCRATCH}")
if(valt_scratch STREQUAL "auto")
    if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
        set(valt_system_temp "$ENV{TMPDIR}")
    else()
        set(valt_system_temp /tmp)
    endif()
    valt_free_mb("${VALT_MEMORY_FOLDER}" valt_memory_free)
    valt_free_mb("${valt_system_temp}" valt_temp_free)
    if(valt_memory_free GREATER_EQUAL VALT_TEST_SCRATCH_NEED_MB)
        set(valt_scratch "${VALT_MEMORY_FOLDER}")
        message(STATUS "Test scratch: ${VALT_MEMORY_FOLDER}, ${valt_memory_free} MB free (a run needs "
                       "${VALT_TEST_SCRATCH_NEED_MB} MB)")
    else()
        set(valt_scratch "${valt_system_temp}")
        if(valt_temp_free GREATER_EQUAL VALT_TEST_SCRATCH_NEED_MB)
            message(STATUS "Test scratch: ${valt_system_temp}, ${valt_temp_free} MB free (a run needs "
                           "${VALT_TEST_SCRATCH_NEED_MB} MB; ${VALT_MEMORY_FOLDER} has ${valt_memory_free} MB)")
        else()
            # The figures on one line of their own (CMake folds a warning's text).
            message(STATUS "Test scratch: ${valt_system_temp} has ${valt_temp_free} MB free and "
                           "${VALT_MEMORY_FOLDER} ${valt_memory_free} MB; a run of the tests needs "
                           "${VALT_TEST_SCRATCH_NEED_MB} MB, so CTest will start no test. Name a folder with "
                           "room with -DVALT_TEST_SCRATCH=<folder>.")
            message(WARNING "Test scratch: no folder has the room a run of the tests needs (the figures are "
                            "above).")
        endif()
    endif()
elseif(valt_scratch)
    message(STATUS "Test scratch: ${valt_scratch}, as configured (a run needs ${VALT_TEST_SCRATCH_NEED_MB} MB)")
else()
    message(STATUS "Test scratch: the TMPDIR the tests start with, else /tmp (a run needs "
                   "${VALT_TEST_SCRATCH_NEED_MB} MB)")
endif()
set(VALT_TEST_RUN_FOLDER "")
if(valt_scratch)
    string(MD5 valt_build_key "${PROJECT_BINARY_DIR}")
    string(SUBSTRING "${valt_build_key}" 0 10 valt_build_key)
    set(VALT_TEST_RUN_FOLDER "${valt_scratch}/valt-tests-${valt_build_key}")
endif()
# The installations the tests make draw the page arts at screen resolution (quick to draw
# and copy); the test of the arts themselves installs without it.
set(VALT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALT_INSTALLER=$<TARGET_FILE:valt_install>;VALT_DRAFT_ARTS=1")
# The program folder the tests copy their fixtures from, written once a run (the fixture
# test_installed_folder, tests/CMakeLists.txt) in the run's scratch folder.
set(VALT_TEST_FIXTURES valt_scratch)
set(VALT_TEST_INSTALLED_FOLDER "")
if(VALT_TEST_RUN_FOLDER)
    set(VALT_TEST_INSTALLED_FOLDER "${VALT_TEST_RUN_FOLDER}/installed")
    list(APPEND VALT_TEST_ENVIRONMENT "TMPDIR=${VALT_TEST_RUN_FOLDER}"
         "VALT_TEST_INSTALLED_FOLDER=${VALT_TEST_INSTALLED_FOLDER}")
    list(APPEND VALT_TEST_FIXTURES valt_installed)
endif()
# The print tests hold pages rendered at printer resolution, tens of megabytes each, and
# the outside checkers they start do the same. Given back to the system after each page,
# that memory is faulted in again page by page for the next one, which on a virtual
# machine costs more than the drawing. The C library's allocator keeps it (up to 32 MB a
# block, no trimming) and asks for huge pages, and every thread of a test allocates from
# the one main arena: an arena of a thread's own grows by changing page protections, and
# each such change stops every core the process runs on. glibc ignores what it does not
# know.
list(APPEND VALT_TEST_ENVIRONMENT
    "GLIBC_TUNABLES=glibc.malloc.hugetlb=1:glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=4294967296:glibc.malloc.arena_max=1")
# Qt compiles every regular expression to machine code on its first match, in pages of
# their own that it maps, protects and unmaps again with the expression: each of those
# changes stops every core the process runs on. The tests' checkers build an expression
# for each card or line they read (thousands a test), where the compiling costs more than
# the matching; the patterns match alike either way.
list(APPEND VALT_TEST_ENVIRONMENT "QT_ENABLE_REGEXP_JIT=0")

# A test class is declared in its own .cpp, which includes "<file>.moc" at its end. moc
# run by AUTOMOC is given every include folder of the target and reads all of Qt's headers
# the test includes, most of a second and a half per test, for an output that does not
# depend on them. A test whose Q_OBJECT classes all stand in such .cpp files has them
# run through moc here with the project's own folders only; any other keeps AUTOMOC.
# A test that includes no form header needs no uic run either.
function(valt_moc_test_classes name)
    set(mocced "")
    set(uic OFF)
    set(automoc OFF)
    foreach(src IN LISTS ARGN)
        get_filename_component(path ${src} ABSOLUTE)
        get_filename_component(base ${src} NAME_WE)
        get_filename_component(dir ${path} DIRECTORY)
        file(READ ${path} text)
        if(text MATCHES "#include [<\"]ui_")
            set(uic ON)
        endif()
        if(NOT text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            continue()
        endif()
        # A header of its own, or a class moc must see elsewhere: AUTOMOC.
        if(NOT src MATCHES "\\.cpp$" OR NOT text MATCHES "#include \"${base}\\.moc\"" OR EXISTS ${dir}/${base}.h)
            set(automoc ON)
        endif()
        list(APPEND mocced ${path})
    endforeach()
    set_property(TARGET ${name} PROPERTY AUTOUIC ${uic})
    if(automoc)
        return()
    endif()
    set_property(TARGET ${name} PROPERTY AUTOMOC OFF)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)
    foreach(path IN LISTS mocced)
        get_filename_component(base ${path} NAME_WE)
        add_custom_command(OUTPUT ${out_dir}/${base}.moc
            COMMAND Qt6::moc -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/tests ${path}
                    -o ${out_dir}/${base}.moc
            DEPENDS ${path} Qt6::moc
            COMMENT "moc ${base}.cpp"
            VERBATIM)
        target_sources(${name} PRIVATE ${out_dir}/${base}.moc)
    endforeach()
    target_include_directories(${name} PRIVATE ${out_dir})
endfunction()

# The CTest entries of a test run in parts, each a process of its own that a parallel run
# gives a core: one for each test function of the class declared in `source`
# ("<name>:<function>"), and one for each row of a function whose rows are all made there
# with a literal tag, QTest::newRow("<tag>") ("<name>:<function>:<tag>", chosen as Qt Test
# chooses a row on its command line). A function whose rows are made otherwise runs whole.
# The entries are read from the source again whenever it changes.
function(valt_test_parts name source seconds environment groups)
    get_filename_component(path ${source} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
    file(READ ${path} text)
    # The test functions: the slots declared from "private Q_SLOTS:" (or "private slots:")
    # to the next section.
    string(REGEX MATCH "(Q_SLOTS|slots):" marker "${text}")
    set(start -1)
    if(marker)
        string(FIND "${text}" "${marker}" start)
    endif()
    if(start EQUAL -1)
        message(FATAL_ERROR "${source} declares no test functions (Q_SLOTS) to run ${name} by")
    endif()
    string(SUBSTRING "${text}" ${start} -1 slots)
    string(REGEX MATCH "\n[a-z]+:|\n};" next "${slots}")
    string(FIND "${slots}" "${next}" end)
    string(SUBSTRING "${slots}" 0 ${end} slots)
    # A section of slots that the test class opens again further down would be left out of
    # the parts unseen (its functions never run as CTest entries): refused here instead.
    if(NOT next STREQUAL "\n};")
        math(EXPR after "${start} + ${end} + 1")
        string(SUBSTRING "${text}" ${after} -1 rest)
        string(FIND "${rest}" "\n};" close)
        string(SUBSTRING "${rest}" 0 ${close} rest)
        if(rest MATCHES "(Q_SLOTS|slots):")
            message(FATAL_ERROR "${source}: the test class declares test functions in a second section "
                                "(Q_SLOTS or slots); ${name}'s parts would leave them out. Declare every test "
                                "function in its one \"private Q_SLOTS:\" section.")
        endif()
    endif()
    string(REGEX MATCHALL "void [A-Za-z0-9_]+\\(\\)" declared "${slots}")
    # A group runs its functions, every row of them, in one process: functions too quick
    # to pay for a process each. Its part is named by its functions joined by "+".
    set(parts "")
    set(grouped "")
    foreach(group IN LISTS groups)
        string(STRIP "${group}" members)
        string(REGEX REPLACE "[ \t\n]+" ";" members "${members}")
        foreach(member IN LISTS members)
            if(NOT "${slots}" MATCHES "void ${member}\\(\\)")
                message(FATAL_ERROR "${source}: a group names ${member}, which is no test function")
            endif()
        endforeach()
        list(APPEND grouped ${members})
        string(REPLACE ";" "+" part "${members}")
        list(APPEND parts "${part}")
    endforeach()
    foreach(declaration IN LISTS declared)
        string(REGEX REPLACE "^void ([A-Za-z0-9_]+)\\(\\)$" "\\1" function "${declaration}")
        if(function MATCHES "_data$|^(init|cleanup)(TestCase)?$")
            continue()
        endif()
        if(function IN_LIST grouped)
            continue()
        endif()
        set(tags "")
        string(FIND "${text}" "::${function}_data()" at)
        if(NOT at EQUAL -1)
            string(SUBSTRING "${text}" ${at} -1 body)
            string(FIND "${body}" "\n}" end)
            string(SUBSTRING "${body}" 0 ${end} body)
            string(REGEX MATCHALL "(newRow|addRow)\\(" made "${body}")
            string(REGEX MATCHALL "newRow\\([ \n]*\"[^\"\\\\;]*\"[ \n]*\\)" literal "${body}")
            list(LENGTH made rows)
            list(LENGTH literal named)
            if(rows GREATER 0 AND rows EQUAL named)
                foreach(row IN LISTS literal)
                    string(REGEX REPLACE "^newRow\\([ \n]*\"(.*)\"[ \n]*\\)$" "\\1" tag "${row}")
                    list(APPEND tags "${tag}")
                endforeach()
                list(REMOVE_DUPLICATES tags)
            endif()
        endif()
        if(tags)
            foreach(tag IN LISTS tags)
                list(APPEND parts "${function}:${tag}")
            endforeach()
        else()
            list(APPEND parts "${function}")
        endif()
    endforeach()
    if(NOT parts)
        message(FATAL_ERROR "${source} declares no test functions to run ${name} by")
    endif()
    foreach(part IN LISTS parts)
        string(REPLACE "+" ";" arguments "${part}")
        add_test(NAME "${name}:${part}" COMMAND ${name} ${arguments})
        set_tests_properties("${name}:${part}" PROPERTIES ENVIRONMENT "${environment}"
                             FIXTURES_REQUIRED "${VALT_TEST_FIXTURES}")
        if(seconds)
            set_tests_properties("${name}:${part}" PROPERTIES COST ${seconds})
        endif()
    endforeach()
endfunction()

# valt_test(<name> [KIND rules|widgets] [SECONDS n] [PARTS] SOURCES ... LIBS ...): one Qt
# Test executable registered with CTest and run offscreen; tests find the installation tool
# through VALT_INSTALLER. A "rules" test links no Widgets. SECONDS, for every test that
# takes three seconds or more, is about how long it takes in a parallel run of the suite:
# CTest starts the longest first, so that the run does not end waiting on one that started
# last (a clean build has no timings of earlier runs to go by). PARTS registers the test as its
# functions and rows, each a process of its own (valt_test_parts, on the first source),
# for a test whose many slow rows would otherwise run one after the other; its SECONDS is
# then about how long its longer parts take, given to every part. GROUPS, each a quoted
# list of functions, runs those functions (all their rows) as one part: a process costs
# more than a quick function. ENVIRONMENT adds variables to the tests' environment (of
# every part).
function(valt_test name)
    cmake_parse_arguments(ARG "PARTS" "KIND;SECONDS" "SOURCES;LIBS;ENVIRONMENT;GROUPS" ${ARGN})
    set(environment ${VALT_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    if(NOT ARG_KIND)
        set(ARG_KIND widgets)
    endif()
    if(ARG_KIND STREQUAL "widgets")
        set(qt ${VALT_WIDGETS_QT})
    else()
        set(qt ${VALT_RULES_QT})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    # A test's own code is checks and fixtures; compiling it is nearly all Qt's headers and
    # templates, which full optimisation makes dearer still. The code it tests keeps the
    # build type's optimisation, in the libraries it links.
    target_compile_options(${name} PRIVATE -O1)
    target_link_libraries(${name} PRIVATE ${qt} Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
    valt_moc_test_classes(${name} ${ARG_SOURCES})
    # Qt Test names the test's folder in a definition, the build folder by default; the
    # source folder keeps the command line the same in every build folder of the checkout,
    # so that a second one is served by the compiler cache.
    set_property(TARGET ${name} PROPERTY QT_TESTCASE_BUILDDIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_PARTS)
        list(GET ARG_SOURCES 0 source)
        valt_test_parts(${name} ${source} "${ARG_SECONDS}" "${environment}" "${ARG_GROUPS}")
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}"
                         FIXTURES_REQUIRED "${VALT_TEST_FIXTURES}")
    if(ARG_SECONDS)
        set_tests_properties(${name} PROPERTIES COST ${ARG_SECONDS})
    endif()
endfunction()
