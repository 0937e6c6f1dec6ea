# folder_library(<target> [SHARED] [DEPS <targets/libs>...] [PRIVATE_DEPS ...] [ROOMS <sub-folders>...])
# Builds every .cpp/.c file of the calling folder, and of the sub-folders named under ROOMS, into one
# library named after the folder. Rooms sort a large folder whose parts call each other both ways.
# The project root is the include root, so headers are included as "driver/device/Log.h".
function(folder_library target)
    cmake_parse_arguments(FL "SHARED" "" "DEPS;PRIVATE_DEPS;ROOMS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    foreach(room IN LISTS FL_ROOMS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.c)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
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

# folder_tests(<target> LIBS <libs>... [ENV <VAR=value>...] [LABELS <labels>...] [LOCKS <locks>...]
#              [CASES <suites>...] [ROOMS <sub-folders>...])
# One GoogleTest program from every .cpp of the calling tests folder and of its sub-folders named under ROOMS. Suites that start no toolkit run
# several to a process (ctest tests "<target>.partN"); a suite that starts the toolkit, or of a program
# that takes a display, runs in a process of its own, and the suites named under CASES one case per
# process. Every test is labelled with its suites, so `ctest -L <suite>` finds one.
function(folder_tests target)
    cmake_parse_arguments(FT "" "" "LIBS;ENV;LABELS;LOCKS;CASES;ROOMS" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(room IN LISTS FT_ROOMS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${room}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    if(NOT sources)
        return()
    endif()
    test_suites_of(suites ${sources})
    test_case_counts_of(case_counts ${sources})
    _suites_starting_toolkit(toolkit_suites ${sources})
    unity_sources(sources ${target} ${sources})
    # Every test program shows files with a stand-in for the desktop's opener and keeps its data files in
    # the build.
    add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/DesktopStandIn.cpp
                             ${CMAKE_SOURCE_DIR}/tests/support/TestDataHome.cpp)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE ${FT_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
    fast_start(${target})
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

    # A suite is every case of one fixture, parameterised and typed forms included; all its cases
    # share one process, which saves the start-up of a large sanitized program per case.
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
    # Each sanitized process pays its start-up and the leak scan at exit, so suites share processes
    # where they can. In a program without a display, suites that start the toolkit keep their own
    # process; a program that takes a display starts it once and keeps it up for all its suites, in
    # smaller parts, since its cases are slow.
    set(per_process ${VIREON_CASES_PER_PROCESS})
    if("RESOURCE_GROUPS" IN_LIST props)
        set(per_process ${VIREON_GUI_CASES_PER_PROCESS})
        set(toolkit_suites)
    endif()
    set(grouped)
    foreach(suite IN LISTS suites)
        # Suites named under CASES run every case in a process of its own: windows the toolkit does
        # not lay out again after an earlier case of the same process, or cases so long that a part of
        # a few of them would take over a minute on two processors. Parameterised forms included.
        if(suite IN_LIST FT_CASES)
            gtest_discover_tests(${target} TEST_FILTER "${suite}.*:${suite}/*:*/${suite}.*:*/${suite}/*"
                                 DISCOVERY_MODE PRE_TEST
                                 DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                                 PROPERTIES ${props})
        elseif(NOT suite IN_LIST toolkit_suites)
            list(APPEND grouped ${suite})
        else()
            add_test(NAME ${suite} COMMAND ${target} "--gtest_filter=${suite}.*:${suite}/*:*/${suite}.*:*/${suite}/*")
            set_tests_properties(${suite} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${props})
            set_property(TEST ${suite} APPEND PROPERTY LABELS ${suite})
        endif()
    endforeach()
    _add_grouped_suite_tests(${target} "${grouped}" "${case_counts}" ${per_process} "${props}")
    # The program's own list of cases must hold no suite the list above missed.
    add_test(NAME ${target}.suites
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DSUITES=${suites}"
                     -P ${CMAKE_SOURCE_DIR}/cmake/CheckTestSuites.cmake)
endfunction()

# Cases per process of a program without windows: enough that start-up and leak scan are paid rarely,
# few enough that the parts of a large program still run side by side on two cores.
set(VIREON_CASES_PER_PROCESS 40 CACHE STRING "Test cases per ctest process of a program without windows")
# Cases per process of a program that takes a display: its cases take seconds each, so parts stay
# short enough to spread over the jobs and to stay far inside the test timeout: on two processors the
# costliest parts of eight cases took 60-80 s.
set(VIREON_GUI_CASES_PER_PROCESS 6 CACHE STRING "Test cases per ctest process of a program with windows")

# Splits the suites (in order) into parts of about <per_process> cases, by the case counts of the
# sources, and adds one ctest test per part. A suite larger than a part runs in shards of its own, so
# no process holds far more cases than its share and a loaded machine keeps it inside the timeout.
function(_add_grouped_suite_tests target suites case_counts per_process props)
    if(NOT suites)
        return()
    endif()
    set(total 0)
    foreach(suite IN LISTS suites)
        _case_count_of(${suite} "${case_counts}" count)
        math(EXPR total "${total} + ${count}")
    endforeach()
    math(EXPR parts "(${total} + ${per_process} - 1) / ${per_process}")
    if(parts LESS 1)
        set(parts 1)
    endif()
    list(GET suites -1 last)
    set(part 1)
    set(done 0)
    set(in_part 0)
    set(filter)
    set(members)
    foreach(suite IN LISTS suites)
        _case_count_of(${suite} "${case_counts}" count)
        math(EXPR done "${done} + ${count}")
        set(suite_filter "${suite}.*:${suite}/*:*/${suite}.*:*/${suite}/*")
        if(count GREATER per_process)
            if(filter)
                _add_suite_part(${target} ${part} "${filter}" "${members}" "${props}" 1 0)
                math(EXPR part "${part} + 1")
                set(filter)
                set(members)
                set(in_part 0)
            endif()
            math(EXPR shards "(${count} + ${per_process} - 1) / ${per_process}")
            math(EXPR last_shard "${shards} - 1")
            foreach(shard RANGE ${last_shard})
                _add_suite_part(${target} ${part} "${suite_filter}" ${suite} "${props}" ${shards} ${shard})
                math(EXPR part "${part} + 1")
            endforeach()
            continue()
        endif()
        # A suite that would take the part past its size starts the next one: two suites of slow cases
        # in one part passed the timeout on a loaded machine.
        math(EXPR with_suite "${in_part} + ${count}")
        if(filter AND with_suite GREATER per_process)
            _add_suite_part(${target} ${part} "${filter}" "${members}" "${props}" 1 0)
            math(EXPR part "${part} + 1")
            set(filter)
            set(members)
            set(in_part 0)
        endif()
        list(APPEND filter "${suite_filter}")
        list(APPEND members ${suite})
        math(EXPR in_part "${in_part} + ${count}")
        # A part ends once the cases so far reach its share of the total, or once it holds a part's
        # worth of cases itself.
        math(EXPR share "${total} * ${part} / ${parts}")
        if(done GREATER_EQUAL share OR in_part GREATER_EQUAL per_process OR suite STREQUAL last)
            _add_suite_part(${target} ${part} "${filter}" "${members}" "${props}" 1 0)
            math(EXPR part "${part} + 1")
            set(filter)
            set(members)
            set(in_part 0)
        endif()
    endforeach()
endfunction()

# One ctest test: the cases of `filter`, or shard `shard` of `shards` of them.
function(_add_suite_part target part filter members props shards shard)
    list(JOIN filter ":" joined)
    set(name ${target}.part${part})
    add_test(NAME ${name} COMMAND ${target} "--gtest_filter=${joined}")
    set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} ${props})
    set_property(TEST ${name} APPEND PROPERTY LABELS ${members})
    if(shards GREATER 1)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${shard})
    endif()
endfunction()

function(_case_count_of suite case_counts out)
    set(count 1)
    foreach(entry IN LISTS case_counts)
        if(entry MATCHES "^${suite}=([0-9]+)$")
            set(count ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

# The suites of the sources that start the toolkit, in the source itself or in a test header it
# includes.
function(_suites_starting_toolkit out)
    set(found)
    foreach(source IN LISTS ARGN)
        file(READ ${source} text)
        string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" header "${include}")
            set(header_path)
            if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
                set(header_path ${CMAKE_CURRENT_SOURCE_DIR}/${header})
            elseif(header MATCHES "^tests/" AND EXISTS ${CMAKE_SOURCE_DIR}/${header})
                set(header_path ${CMAKE_SOURCE_DIR}/${header})
            endif()
            if(header_path)
                file(READ ${header_path} header_text)
                string(APPEND text "${header_text}")
            endif()
        endforeach()
        if(text MATCHES "wxEntryStart|wxInitializer|wxInitialize\\(|wxApp|wxTheApp")
            test_suites_of(suites ${source})
            list(APPEND found ${suites})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# A parameterised case runs once for each value of its instantiation, which the sources do not show
# to a line match; the database suites, for one, run each case on two servers.
set(VIREON_PARAMETERISED_CASE_WEIGHT 2)

# test_case_counts_of(<out-var> <sources>...): "Suite=N" for the TEST macros of each suite, a
# parameterised case counted as VIREON_PARAMETERISED_CASE_WEIGHT.
function(test_case_counts_of out)
    set(counts)
    set(names)
    foreach(source IN LISTS ARGN)
        file(STRINGS ${source} lines REGEX "^(TYPED_TEST_P|TYPED_TEST|TEST_P|TEST_F|TEST)\\([A-Za-z0-9_]+,")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[A-Z_]+\\(([A-Za-z0-9_]+),.*" "\\1" suite "${line}")
            if(NOT DEFINED count_${suite})
                set(count_${suite} 0)
                list(APPEND names ${suite})
            endif()
            set(weight 1)
            if(line MATCHES "^(TYPED_TEST_P|TYPED_TEST|TEST_P)\\(")
                set(weight ${VIREON_PARAMETERISED_CASE_WEIGHT})
            endif()
            math(EXPR count_${suite} "${count_${suite}} + ${weight}")
        endforeach()
    endforeach()
    foreach(suite IN LISTS names)
        list(APPEND counts "${suite}=${count_${suite}}")
    endforeach()
    set(${out} ${counts} PARENT_SCOPE)
endfunction()

# test_suites_of(<out-var> <sources>...): the suite names of the TEST macros in the sources, sorted.
function(test_suites_of out)
    test_case_counts_of(counts ${ARGN})
    list(TRANSFORM counts REPLACE "=[0-9]+$" "")
    list(SORT counts)
    set(${out} ${counts} PARENT_SCOPE)
endfunction()
