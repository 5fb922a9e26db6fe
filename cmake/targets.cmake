# add_folder_library(NAME [PUBLIC libraries...] [PRIVATE libraries...])
# The sources below the folder NAME as one static library. Its headers are included as "NAME/header.h".
function(add_folder_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${name}/*.cpp)
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
    else()
        list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARGN)
        target_link_libraries(${name} ${ARGN})
    endif()
endfunction()

# add_folder_tests(NAME libraries...)
# The sources in tests/NAME as the program NAME_tests, whose cases CTest runs under the label NAME.
function(add_folder_tests name)
    file(GLOB sources CONFIGURE_DEPENDS ${name}/*.cpp)
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES LABELS ${name} TIMEOUT 300)
endfunction()

# embed_text(TARGET NAME FILE)
# Lets TARGET include "embedded/NAME.h", which holds the text of FILE as `embedded::NAME`.
function(embed_text target name file)
    file(READ ${file} text)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/generated/embedded/${name}.h @ONLY CONTENT
         "#pragma once\nnamespace demonio::embedded {\ninline constexpr char @name@[] = R\"text(@text@)text\";\n}\n")
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/generated)
endfunction()

# add_program(NAME SOURCE libraries...)
# A program in build/bin, which scripts/build makes and `cmake --install` installs.
function(add_program name source)
    add_executable(${name}_program ${source})
    set_target_properties(${name}_program PROPERTIES OUTPUT_NAME ${name})
    target_link_libraries(${name}_program PRIVATE ${ARGN})
    add_dependencies(programs ${name}_program)
    install(TARGETS ${name}_program)
endfunction()
