# folder_library(<target> [SHARED] [DEPS <targets/libs>...] [PRIVATE_DEPS ...])
# Builds every .cpp/.c file of the calling folder into one library named after the folder.
# The project root is the include root, so headers are included as "driver/device/Log.h".
function(folder_library target)
    cmake_parse_arguments(FL "SHARED" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    if(FL_SHARED)
        add_library(${target} SHARED ${sources})
    else()
        add_library(${target} STATIC ${sources})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${FL_DEPS} PRIVATE ${FL_PRIVATE_DEPS})
endfunction()

# folder_tests(<target> LIBS <libs>... [ENV <VAR=value>...] [LABELS <labels>...])
# One GoogleTest program from every .cpp of the calling tests folder; each test case is a ctest test.
function(folder_tests target)
    cmake_parse_arguments(FT "" "" "LIBS;ENV;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${FT_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${target} PRIVATE TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                                 TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
    set(props ENVIRONMENT "${FT_ENV}")
    if(FT_LABELS)
        list(APPEND props LABELS "${FT_LABELS}")
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES ${props})
endfunction()
