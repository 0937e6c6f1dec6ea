# BuildSpeed.cmake - linker, debug information, unity batches and shared precompiled headers.
#
# A cold `make test` on two cores has to stay well inside CI's time as the code grows, and a second
# clone of the repository has to hit the compiler cache the first one filled. So:
# - a fast linker for every target;
# - line tables only in debug builds (sanitizer reports still name file and line);
# - the sources of a folder compiled in unity batches whose files include the sources by their path
#   below the project root (never an absolute path, which would differ between clones);
# - one precompiled header per flavour (library or test, with or without wx), built once and reused
#   by every target of that flavour.

option(VIREON_UNITY "Compile each folder's sources in unity batches" ON)
# Whole folders in one unit where they are small: every unit reads the large precompiled header
# again, so fewer units cost less (a folder's cold build takes about half the CPU time it takes in
# batches of 8). A smaller batch rebuilds faster after one edit.
set(VIREON_UNITY_BATCH 64 CACHE STRING "Source files per unity batch")
option(VIREON_PCH "Use shared precompiled headers" ON)

# Every folder that uses wx finds it again, and each search runs wx-config about twenty times: most
# of the configure time. Its answers are kept for the rest of the run.
find_program(VIREON_WX_CONFIG NAMES wx-config)
if(VIREON_WX_CONFIG)
    set(VIREON_WX_ANSWERS ${CMAKE_BINARY_DIR}/CMakeFiles/wx-config-answers)
    file(REMOVE_RECURSE ${VIREON_WX_ANSWERS})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wx-config-memo.sh.in ${CMAKE_BINARY_DIR}/CMakeFiles/wx-config-memo.sh
                   @ONLY)
    set(wxWidgets_CONFIG_EXECUTABLE ${CMAKE_BINARY_DIR}/CMakeFiles/wx-config-memo.sh CACHE FILEPATH
        "wx-config, its answers kept for one configure run" FORCE)
endif()

# mold 1.10 can leave the RELRO range ending inside a page it never mapped, and the loader then refuses
# the program ("cannot apply additional memory protection after relocation") depending on code size;
# page-aligned segments keep that from happening.
find_program(MOLD_LINKER mold)
if(MOLD_LINKER)
    add_link_options(-fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()

# Threads everywhere: wx targets get -pthread from wx-config, and one precompiled header per flavour
# is only valid where every user defines what -pthread defines.
add_compile_options(-pthread)
add_link_options(-pthread)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(CMAKE_CXX_FLAGS_DEBUG "-g1")
    set(CMAKE_C_FLAGS_DEBUG "-g1")
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
    set(CMAKE_C_FLAGS_DEBUG "-gline-tables-only")
    # A precompiled header without its build time can come from the compiler cache.
    add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
    # Units load the precompiled header alone: the header it was made from would be named by its
    # absolute path in a compiler-only option, which the compiler cache cannot make relative.
    set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

# fast_start(<target>)
# Links a test program as a fixed-address executable. A sanitized position-independent program spends
# about a second of every start in the dynamic loader, relocating millions of pointers the sanitizers'
# metadata holds, and every test process pays it. Only test programs: the program itself stays
# position-independent.
function(fast_start target)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_link_options(${target} PRIVATE -no-pie)
    endif()
endfunction()

# Sources without vector intrinsics whose loops still run for every pixel of every frame the simulated cameras
# stream in the live tests, or of every picture a window test draws: the demosaic's border pass and its other
# methods' row loops, the synthetic scene, the defect filter, the digital binning, the live tint, the pseudo-
# colour tables, the mirroring and grey tone of each frame, the frames the simulated network camera and
# capture-engine devices make, the live window's scaling of each frame it draws and the overlays it burns in,
# the view's conversion of a picture to the toolkit's image and the thumbnails' reduction, the browser's
# unpacking and scaling of 16-bit and FITS samples, the live recorder's frame conversion; the image commands
# whose loops visit each pixel many times (the rank filters, thinning, the colour quantizer, the
# focus-stacking alignment searches and spectra); and the table of command-state handlers every shown
# window's update event passes through at each idle pass. Unoptimized and sanitized, they cost the tests more
# than the optimized kernels around them.
set(VIREON_PER_PIXEL_SOURCES driver/pipeline/demosaic/Demosaic.cpp driver/pipeline/demosaic/DemosaicMethods.cpp
                             driver/pipeline/demosaic/DemosaicVector.cpp driver/pipeline/demosaic/DemosaicAhdVector.cpp
                             sim/SimScene.cpp
                             driver/pipeline/calibration/DefectFilters.cpp driver/pipeline/SoftwareBin.cpp
                             driver/pipeline/kernels/PseudoColourKernels.cpp imaging/multi/composite/ColorComposite.cpp
                             driver/pipeline/Orientation.cpp driver/pipeline/tone/ToneColour.cpp
                             platform/orielnam/SimNetCamera.cpp platform/framehub/EngineDevices.cpp
                             platform/framehub/FramehubDraw.cpp platform/framehub/FramehubBurn.cpp
                             view/DibImage.cpp browse/Thumbnail.cpp imaging/ops/filters/DibEnhance.cpp
                             imaging/ops/filters/DibMorphGrey.cpp imaging/ops/filters/DibColorQuantize.cpp
                             imaging/multi/edf/EdfAlignment.cpp imaging/multi/edf/EdfRotation.cpp
                             imaging/multi/edf/EdfPhaseMatch.cpp imaging/multi/edf/EdfFft.cpp
                             imaging/multi/edf/FuseEdfFft.cpp controls/UpdateUiTable.cpp
                             files/PackedDib.cpp files/fits/FitsSampleScale.cpp
                             platform/framehub/FramehubRecorder.cpp)

# Sources whose row loops are written plainly for the compiler to turn into vector code: the focus-stacking
# pyramids and the rows of its transform method. The optimizer's default cost model at -O2 leaves loops with a remainder scalar, so they are
# compiled alone at -O3 in every build.
set(VIREON_VECTOR_LOOP_SOURCES imaging/multi/edf/EdfPyramid.cpp imaging/multi/edf/EdfPyramidAvx2.cpp
                               imaging/multi/edf/EdfFftRows.cpp imaging/multi/edf/EdfFftRowsAvx2.cpp
                               imaging/multi/edf/EdfPyramidFusion.cpp)

# unity_sources(<out-var> <target> <sources>...)
# Returns the sources to compile: unity batch files for the C++ sources that can share a translation
# unit, the others as they are. A file that switches the instruction set for itself (a vector
# kernel) would pass that switch on to the files after it, so it is compiled alone.
function(unity_sources out target)
    set(sources ${ARGN})
    # Code written with vector intrinsics is only fast once they are inlined: unoptimized, each one
    # is a call whose stack temporaries the sanitizers check, and such kernels (the simulated
    # sensor, demosaicing) were most of the live tests' time. They are compiled optimized in every
    # build, sanitizers still on, alone and without the unoptimized precompiled header.
    # Plain code that runs for every pixel of every simulated live frame is treated the same way.
    set(kernels)
    set(vector_loops)
    foreach(source IN LISTS sources)
        # The compiler's intrinsics headers, or our header that includes them.
        file(STRINGS ${source} intrinsics REGEX "^#include [<\"][A-Za-z0-9_/]*[Ii]ntrin[a-z]*\\.h[>\"]")
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
        if(rel IN_LIST VIREON_VECTOR_LOOP_SOURCES)
            list(APPEND vector_loops ${source})
        elseif(intrinsics OR rel IN_LIST VIREON_PER_PIXEL_SOURCES)
            list(APPEND kernels ${source})
        endif()
    endforeach()
    if(kernels)
        set_property(SOURCE ${kernels} APPEND PROPERTY COMPILE_OPTIONS $<$<CONFIG:Debug>:-O2>)
    endif()
    if(vector_loops)
        set_property(SOURCE ${vector_loops} APPEND PROPERTY COMPILE_OPTIONS -O3)
        list(APPEND kernels ${vector_loops})
    endif()
    if(kernels)
        set_source_files_properties(${kernels} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(NOT VIREON_UNITY)
        set(${out} ${sources} PARENT_SCOPE)
        return()
    endif()
    set(alone)
    set(joined)
    foreach(source IN LISTS sources)
        get_filename_component(ext ${source} EXT)
        if(NOT ext STREQUAL ".cpp")
            list(APPEND alone ${source})
            continue()
        endif()
        file(STRINGS ${source} switches REGEX "^ZV_TARGET_BEGIN")
        # The X headers define macros such as None and COUNT that would break the files after them.
        file(STRINGS ${source} x_headers REGEX "^#include <(X11/|gdk/gdkx)")
        if(switches OR x_headers OR source IN_LIST kernels)
            list(APPEND alone ${source})
        else()
            list(APPEND joined ${source})
        endif()
    endforeach()
    list(LENGTH joined count)
    if(count LESS 2)
        set(${out} ${sources} PARENT_SCOPE)
        return()
    endif()
    list(SORT joined)
    set(batches)
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(source IN LISTS joined)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
        string(APPEND content "#include \"${rel}\"\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(in_batch EQUAL VIREON_UNITY_BATCH)
            set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
            file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
            list(APPEND batches ${batch})
            math(EXPR index "${index} + 1")
            set(content "")
            set(in_batch 0)
        endif()
    endforeach()
    if(in_batch GREATER 0)
        set(batch ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch})
    endif()
    set_source_files_properties(${joined} PROPERTIES HEADER_FILE_ONLY ON)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # GCC warns of a type in an included file that uses that file's anonymous namespace, which matters
        # for a header several units share; a batch includes each of its sources once, as their own units.
        set_property(SOURCE ${batches} APPEND PROPERTY COMPILE_OPTIONS -Wno-subobject-linkage)
    endif()
    set(${out} ${batches} ${alone} ${joined} PARENT_SCOPE)
endfunction()

# Headers in every precompiled header: the standard library the code uses most.
set(VIREON_PCH_STD
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <filesystem> <fstream> <functional> <limits> <list> <map> <memory> <mutex>
    <numeric> <optional> <random> <set> <span> <sstream> <string> <string_view> <thread>
    <unordered_map> <utility> <vector>)
set(VIREON_PCH_WX <wx/wx.h> <wx/aui/aui.h> <wx/dcmemory.h> <wx/graphics.h>)
set(VIREON_PCH_TEST <gtest/gtest.h> <gmock/gmock.h> <tests/TestPaths.h>)

# Every folder library and test program registers itself; the flavours are chosen once all
# folders are read, because a folder adds its wx flags after creating its target.
function(register_pch_user target kind)
    set_property(GLOBAL APPEND PROPERTY VIREON_PCH_USERS "${target}:${kind}")
endfunction()

# Whether a target reaches the wx libraries through its own or its dependencies' link interface.
function(_target_uses_wx target out)
    set(seen)
    set(queue ${target})
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(NOT TARGET ${current})
            if(current MATCHES "wx_(gtk|base)")
                set(${out} TRUE PARENT_SCOPE)
                return()
            endif()
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(link IN LISTS links)
            if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
                set(link ${CMAKE_MATCH_1})
            endif()
            if(NOT link MATCHES "^\\$<")
                list(APPEND queue ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# Makes the host target of one flavour: it compiles the precompiled header once with the flags the
# users of that flavour have (position-independent code for libraries, executables for tests).
function(_pch_host name kind wx)
    set(empty ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    if(kind STREQUAL "test")
        file(CONFIGURE OUTPUT ${empty} CONTENT "int main() { return 0; }\n" @ONLY)
        add_executable(${name} ${empty})
        target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
        set(headers ${VIREON_PCH_STD} ${VIREON_PCH_TEST})
    else()
        file(CONFIGURE OUTPUT ${empty} CONTENT "// Host of the shared precompiled header.\n" @ONLY)
        add_library(${name} OBJECT ${empty})
        set(headers ${VIREON_PCH_STD})
    endif()
    if(wx)
        find_package(wxWidgets REQUIRED COMPONENTS aui core base)
        target_include_directories(${name} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
        target_compile_definitions(${name} PRIVATE ${wxWidgets_DEFINITIONS})
        target_compile_options(${name} PRIVATE ${wxWidgets_CXX_FLAGS})
        if(kind STREQUAL "test")
            target_link_libraries(${name} PRIVATE ${wxWidgets_LIBRARIES})
        endif()
        list(APPEND headers ${VIREON_PCH_WX})
    endif()
    target_precompile_headers(${name} PRIVATE ${headers})
    if(CCACHE_LAUNCHER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER
            "${CMAKE_SOURCE_DIR}/cmake/pch-launcher.sh;${CMAKE_SOURCE_DIR};${CMAKE_BINARY_DIR};${CCACHE_LAUNCHER}")
    endif()
endfunction()

# Gives every registered target the precompiled header of its flavour.
function(apply_shared_pch)
    if(NOT VIREON_PCH)
        return()
    endif()
    get_property(users GLOBAL PROPERTY VIREON_PCH_USERS)
    set(hosts)
    foreach(entry IN LISTS users)
        string(REPLACE ":" ";" parts ${entry})
        list(GET parts 0 target)
        list(GET parts 1 kind)
        _target_uses_wx(${target} wx)
        if(wx)
            set(host vireon_pch_${kind}_wx)
        else()
            set(host vireon_pch_${kind})
        endif()
        if(NOT host IN_LIST hosts)
            _pch_host(${host} ${kind} ${wx})
            list(APPEND hosts ${host})
        endif()
        target_precompile_headers(${target} REUSE_FROM ${host})
    endforeach()
endfunction()
