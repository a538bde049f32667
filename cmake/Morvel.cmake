# Project-wide compile settings and the helpers every folder uses.

# The warnings every target of the project compiles with; errors in every
# preset, a developer's build as well as CI's, so that a warning cannot land.
set(MORVEL_WARNINGS -Wall -Wextra)
if(MORVEL_WERROR)
  list(APPEND MORVEL_WARNINGS -Werror)
endif()

add_library(morvel_options INTERFACE)
target_compile_options(morvel_options INTERFACE ${MORVEL_WARNINGS})
target_include_directories(morvel_options INTERFACE ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(morvel_options INTERFACE Threads::Threads)

# Quoted Japanese texts in the sources are UTF-8; the game's strings are
# Shift-JIS bytes, so the compiler converts literals to code page 932 in every
# target but the platform layer, which speaks UTF-8 to the host. (Code compiled
# this way cannot include the full <chrono>: its micro sign has no CP932 form.
# The system's time comes from platform/clock.h.)
add_library(morvel_sjis INTERFACE)
target_link_libraries(morvel_sjis INTERFACE morvel_options)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(morvel_sjis INTERFACE -fexec-charset=CP932)
else()
  # clang only knows UTF-8 literals: such a build compiles and checks the code
  # (and runs the fuzzers) but its Japanese texts are not Shift-JIS.
  target_compile_definitions(morvel_sjis INTERFACE MORVEL_UTF8_LITERALS=1)
  message(STATUS "morvel: ${CMAKE_CXX_COMPILER_ID} keeps UTF-8 literals; tests of Shift-JIS texts need g++")
endif()

if(MORVEL_SANITIZE)
  target_compile_options(morvel_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(morvel_options INTERFACE -fsanitize=address,undefined)
  # Every use of a form a surface keeps of its pixels (the key runs, the
  # weighted colours) first checks it against them (graphics/form_slot.h): a
  # write that skipped the invalidation aborts the run that made it.
  target_compile_definitions(morvel_options INTERFACE MORVEL_CHECK_PIXEL_FORMS=1)
endif()
if(MORVEL_FUZZ)
  # Instrument every library for coverage; the targets themselves link the fuzzer.
  target_compile_options(morvel_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(morvel_options INTERFACE -fsanitize=address,undefined)
endif()
if(MORVEL_TSAN)
  # -O1 over the Debug build's -O0: the sanitizer sees the same accesses and
  # the pixel work of the scene tests runs several times faster under it.
  target_compile_options(morvel_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer -O1)
  target_link_options(morvel_options INTERFACE -fsanitize=thread)
endif()

# morvel_library(NAME DIR... [LIBS ...]): a static library of every .cpp in the
# given folders (not recursive), so new files need no edit of the build.
function(morvel_library name)
  cmake_parse_arguments(ARG "UTF8" "" "DIRS;LIBS;EXCLUDE" ${ARGN})
  set(base morvel_sjis)
  if(ARG_UTF8)
    set(base morvel_options)
  endif()
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PRIVATE ${base})
    target_link_libraries(${name} PUBLIC morvel_options ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${base} ${ARG_LIBS})
  endif()
endfunction()

# morvel_test(NAME DIR [LIBS ...]): one GoogleTest executable of every .cpp in
# DIR, registered with CTest.
function(morvel_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE morvel_sjis ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests' own code is compiled for a short build, not for speed: the code
  # under test keeps the build's optimisation, while GoogleTest's macros cost
  # two to three times the compile time at -O2 with full debug information,
  # some ten minutes of a two-core machine's CI run. Line tables stay, so
  # sanitizer reports and debuggers still name the test's lines.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -Og -g1)
  endif()
  # Every test source reads GoogleTest's header first: parsed once a suite
  # instead of once a source, it saves some 2.5 s of each of some 250 sources
  # in each build CI runs. Not under ThreadSanitizer, whose -O1 build CI does
  # not run: there the precompiled form leads g++ 12 to false array-bounds
  # errors on strings the tests build, which the text header does not.
  if(NOT MORVEL_TSAN)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstdlib> <cstring> <string> <vector>)
  endif()
  # Each build tree gets its own scratch folder, so that two builds (or two
  # checkouts) testing at once never share a temporary file, and each test
  # process a folder of its own inside it (tests/private_scratch.sh).
  set(scratch ${CMAKE_BINARY_DIR}/test-tmp)
  file(MAKE_DIRECTORY ${scratch})
  # The tests' variables. The MIDI synthesiser loads sound fonts on an OpenMP
  # thread team, a runtime not built for ThreadSanitizer, which then takes its
  # bookkeeping for races: tests run it on one thread. The variables reach the
  # tests through env(1) as their launcher, since test discovery would split
  # an ENVIRONMENT list of several variables into property names (`cmake -E
  # env` costs 25 ms more a start, a minute of a two-core CI run).
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "${MORVEL_ENV_PROGRAM};MORVEL_PLATFORM=headless;OMP_NUM_THREADS=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;sh;${PROJECT_SOURCE_DIR}/tests/private_scratch.sh;${scratch}")
  # Each case is labelled with its suite, so that a run can pick whole suites
  # (scripts/test runs the threaded ones under ThreadSanitizer).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
endfunction()

# morvel_library_soname(VAR NAME DIRS): the file name (soname) the host's
# library NAME is loaded by at run time, for code that opens it itself.
function(morvel_library_soname var name dirs)
  find_library(morvel_lib_${name} NAMES ${name} HINTS ${dirs} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${morvel_lib_${name}} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCH "SONAME +([^ \n]+)" found "${dump}")
  if(failed OR NOT found)
    message(FATAL_ERROR "morvel: no soname found in ${morvel_lib_${name}}")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
