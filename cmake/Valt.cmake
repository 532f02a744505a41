# Helpers shared by every folder of the project.
#
# A target names the Qt modules it links, so that rules link no Widgets: common links Qt
# Core; data and the rule targets of the subsystems Core and Sql; the report layer Gui;
# windows Widgets and the modules windows use. Targets of one kind share one precompiled
# header: "rules" (Core and Sql) and "widgets" (every module a window may need). Tests use
# the same two: Qt Test's headers stay out of them, since Qt Test's definitions name each
# test's folder and a header precompiled with them would serve one folder only.

set(VALT_RULES_QT Qt6::Core Qt6::Sql)
set(VALT_WIDGETS_QT Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Svg Qt6::Multimedia)

add_library(valt_pch_rules OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(valt_pch_rules PUBLIC ${VALT_RULES_QT})
target_precompile_headers(valt_pch_rules PRIVATE ${PROJECT_SOURCE_DIR}/cmake/rules_pch.h)

add_library(valt_pch_widgets OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(valt_pch_widgets PUBLIC ${VALT_WIDGETS_QT})
target_precompile_headers(valt_pch_widgets PRIVATE ${PROJECT_SOURCE_DIR}/cmake/widgets_pch.h)

# valt_library(<name> KIND core|rules|gui|widgets SOURCES ... LIBS ...): a static library.
#   core    Qt Core only, no precompiled header (small plain-type libraries)
#   rules   Qt Core and Sql: rules that read and write tables, no widget
#   gui     Qt Core, Gui, Sql and PrintSupport: painting and printing without windows
#   widgets windows
function(valt_library name)
    cmake_parse_arguments(ARG "" "KIND" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_KIND)
        message(FATAL_ERROR "valt_library(${name}): KIND is required")
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    if(ARG_KIND STREQUAL "core")
        target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_LIBS})
    elseif(ARG_KIND STREQUAL "rules")
        target_link_libraries(${name} PUBLIC ${VALT_RULES_QT} ${ARG_LIBS})
        target_precompile_headers(${name} REUSE_FROM valt_pch_rules)
    elseif(ARG_KIND STREQUAL "gui")
        target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Sql ${ARG_LIBS})
    elseif(ARG_KIND STREQUAL "widgets")
        target_link_libraries(${name} PUBLIC ${VALT_WIDGETS_QT} ${ARG_LIBS})
        target_precompile_headers(${name} REUSE_FROM valt_pch_widgets)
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
        target_precompile_headers(${name} REUSE_FROM valt_pch_widgets)
    else()
        target_link_libraries(${name} PRIVATE ${VALT_RULES_QT} ${ARG_LIBS})
        target_precompile_headers(${name} REUSE_FROM valt_pch_rules)
    endif()
endfunction()

# valt_test(<name> [KIND rules|widgets] SOURCES ... LIBS ...): one Qt Test executable
# registered with CTest and run offscreen; tests find the installation tool through
# VALT_INSTALLER. A "rules" test links no Widgets.
function(valt_test name)
    cmake_parse_arguments(ARG "" "KIND" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_KIND)
        set(ARG_KIND widgets)
    endif()
    if(ARG_KIND STREQUAL "widgets")
        set(qt ${VALT_WIDGETS_QT})
        set(pch valt_pch_widgets)
    else()
        set(qt ${VALT_RULES_QT})
        set(pch valt_pch_rules)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${qt} Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
    target_precompile_headers(${name} REUSE_FROM ${pch})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALT_INSTALLER=$<TARGET_FILE:valt_install>")
endfunction()
