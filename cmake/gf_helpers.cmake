# Small helpers shared by the engine, game, tool and test folders.
include(GoogleTest)

# gf_library(name folder deps...): a static library of every .cpp in a folder and below.
function(gf_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# gf_tests(folder label deps...): one GoogleTest program per *_test.cpp in a folder,
# its cases listed to CTest under the given label when the tests run. Programs named
# *_gl_test.cpp need a display and an OpenGL context, and are labelled gl instead.
function(gf_tests folder label)
    file(GLOB tests CONFIGURE_DEPENDS ${folder}/*_test.cpp)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${folder})
    string(REPLACE "/" "_" prefix "${rel}")
    foreach(src ${tests})
        get_filename_component(stem ${src} NAME_WE)
        set(target ${prefix}_${stem})
        add_executable(${target} ${src})
        target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
        set(test_label ${label})
        if(stem MATCHES "_gl_test$")
            set(test_label gl)
        endif()
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS ${test_label}
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    endforeach()
endfunction()
