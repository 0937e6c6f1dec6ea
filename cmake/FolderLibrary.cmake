# folder_library(<target> [SHARED] [DEPS <targets/libs>...] [PRIVATE_DEPS ...])
# Builds every .cpp/.c file of the calling folder into one library named after the folder.
# The project root is the include root, so headers are included as "driver/device/Log.h".
function(folder_library target)
    cmake_parse_arguments(FL "SHARED" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(NOT sources)
        # A folder whose code has not landed yet still offers its include path and dependencies.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${FL_DEPS})
        return()
    endif()
    unity_sources(sources ${target} ${sources})
    if(FL_SHARED)
        add_library(${target} SHARED ${sources})
    else()
        add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${FL_DEPS} PRIVATE ${FL_PRIVATE_DEPS})
    register_pch_user(${target} lib)
endfunction()

# folder_tests(<target> LIBS <libs>... [ENV <VAR=value>...] [LABELS <labels>...])
# One GoogleTest program from every .cpp of the calling tests folder; each test case is a ctest test.
function(folder_tests target)
    cmake_parse_arguments(FT "" "" "LIBS;ENV;LABELS;LOCKS;CASES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    test_suites_of(suites ${sources})
    unity_sources(sources ${target} ${sources})
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${FT_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    # Folders are named relative to the build and source roots, which the test program finds at
    # run time: absolute paths in the compile line would keep a second clone off the compiler cache.
    file(RELATIVE_PATH source_rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH binary_rel ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    target_compile_definitions(${target} PRIVATE "TEST_SOURCE_DIR=SourcePath(\"${source_rel}\")"
                                                 "TEST_BINARY_DIR=BuildPath(\"${binary_rel}\")")
    if(NOT VIREON_PCH)
        target_compile_options(${target} PRIVATE -include tests/TestPaths.h)
    endif()
    register_pch_user(${target} test)

    # One ctest test per test suite: its cases share one process, which saves the start-up of a
    # large sanitized program per case. A suite is every case of one fixture, parameterised and
    # typed forms included.
    set(props)
    if(FT_ENV)
        list(APPEND props ENVIRONMENT "${FT_ENV}")
    endif()
    if(FT_LABELS)
        list(APPEND props LABELS "${FT_LABELS}")
    endif()
    # Programs that move the pointer or need keyboard focus (lock "display_pointer") each take a
    # display of their own from ctest's "displays" resource, which the test runner fills with one
    # virtual display per job; the wrapper sets DISPLAY from the allotment.
    if("display_pointer" IN_LIST FT_LOCKS)
        list(REMOVE_ITEM FT_LOCKS display_pointer)
        list(APPEND props RESOURCE_GROUPS "displays:1")
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/on_display.sh)
    endif()
    if(FT_LOCKS)
        list(APPEND props RESOURCE_LOCK "${FT_LOCKS}")
    endif()
    foreach(suite IN LISTS suites)
        # Suites named under CASES need a fresh process for every case (windows the toolkit
        # does not lay out again after an earlier case of the same process).
        if(suite IN_LIST FT_CASES)
            gtest_discover_tests(${target} TEST_FILTER "${suite}.*" DISCOVERY_MODE PRE_TEST
                                 DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                                 PROPERTIES ${props})
            continue()
        endif()
        add_test(NAME ${suite} COMMAND ${target} "--gtest_filter=${suite}.*:${suite}/*:*/${suite}.*:*/${suite}/*")
        set_tests_properties(${suite} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${props})
    endforeach()
    # The program's own list of cases must hold no suite the list above missed.
    add_test(NAME ${target}.suites
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DSUITES=${suites}"
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckTestSuites.cmake)
endfunction()

# test_suites_of(<out-var> <sources>...): the suite names of the TEST macros in the sources.
function(test_suites_of out)
    set(suites)
    foreach(source IN LISTS ARGN)
        file(STRINGS ${source} lines REGEX "^(TYPED_TEST_P|TYPED_TEST|TEST_P|TEST_F|TEST)\\([A-Za-z0-9_]+,")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+),.*" "\\1" suite "${line}")
            list(APPEND suites ${suite})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    list(SORT suites)
    set(${out} ${suites} PARENT_SCOPE)
endfunction()
