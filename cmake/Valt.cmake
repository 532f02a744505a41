# Helpers shared by every folder of the project.
#
# Every library and program links the same Qt modules through valt_qt, so that all of them
# compile with the same definitions and share one precompiled header (valt_pch): a clean
# build on a two-core machine stays short. Tests link Qt Test too, whose definitions name
# each test's own folder, so they get a precompiled header per test folder.

add_library(valt_qt INTERFACE)
target_link_libraries(valt_qt INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport
    Qt6::Svg Qt6::Multimedia)

add_library(valt_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(valt_pch PUBLIC valt_qt)
target_precompile_headers(valt_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/qt_pch.h)

# valt_library(<name> SOURCES ... LIBS ...): a static library of one src folder.
function(valt_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC valt_qt ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM valt_pch)
endfunction()

# valt_program(<name> SOURCES ... LIBS ...): one of the four programs.
function(valt_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE valt_qt ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM valt_pch)
endfunction()

# valt_test(<name> SOURCES ... LIBS ...): one Qt Test executable registered with CTest and
# run offscreen; tests find the installation tool through VALT_INSTALLER.
function(valt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE valt_qt Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(pch valt_test_pch_${folder})
    if(NOT TARGET ${pch})
        add_library(${pch} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
        target_link_libraries(${pch} PUBLIC valt_qt Qt6::Test)
        target_include_directories(${pch} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}
            ${PROJECT_SOURCE_DIR}/src)
        target_precompile_headers(${pch} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/test_pch.h)
    endif()
    target_precompile_headers(${name} REUSE_FROM ${pch})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALT_INSTALLER=$<TARGET_FILE:valt_install>")
endfunction()
