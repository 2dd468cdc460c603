# Shared build rules. Our own code builds with warnings as errors; third-party code does not.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(NETSCRY_WINDOWS ON)
else()
  set(NETSCRY_WINDOWS OFF)
endif()

set(NETSCRY_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)

# Flags for every target of ours. Text inside is UTF-8, our own literals included; the platform's
# calls are the wide ones (UNICODE makes an unsuffixed text call one of them).
function(netscry_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wno-sign-conversion -Werror)
  target_include_directories(${target} PUBLIC ${NETSCRY_SOURCE_DIR}/src)
  if(NETSCRY_WINDOWS)
    target_compile_definitions(${target} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0600 WINVER=0x0600)
  endif()
endfunction()

# A library of ours: netscry_library(name SOURCES ... [WIN32_SOURCES ...] [NATIVE_SOURCES ...] [LIBS ...])
# WIN32_SOURCES (the *_win32.cpp glue) are compiled only into the Windows build; NATIVE_SOURCES
# (what stands in for that glue where there is no platform) only into the native one.
function(netscry_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;WIN32_SOURCES;NATIVE_SOURCES;LIBS;WIN32_LIBS" ${ARGN})
  set(srcs ${ARG_SOURCES})
  if(NETSCRY_WINDOWS)
    list(APPEND srcs ${ARG_WIN32_SOURCES})
  else()
    list(APPEND srcs ${ARG_NATIVE_SOURCES})
  endif()
  add_library(${name} STATIC ${srcs})
  netscry_defaults(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  if(NETSCRY_WINDOWS)
    target_link_libraries(${name} PUBLIC ${ARG_WIN32_LIBS})
  endif()
endfunction()

# A GoogleTest program run by CTest: natively (label native) or under Wine (label wine).
# SERIAL: its tests never run beside other tests (they start the program, which runs once only).
function(netscry_test name)
  cmake_parse_arguments(ARG "SERIAL" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  netscry_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  if(NETSCRY_WINDOWS)
    # The test files themselves unoptimised and with line tables only: the code under test keeps
    # the program's flags, and the test files compile in half the time (most of the build's).
    target_compile_options(${name} PRIVATE -O0 -g1)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ${serial})
endfunction()

function(netscry_native_test name)
  if(NOT NETSCRY_WINDOWS)
    netscry_test(${name} LABEL native ${ARGN})
  endif()
endfunction()

function(netscry_win32_test name)
  if(NETSCRY_WINDOWS)
    netscry_test(${name} LABEL wine ${ARGN})
    # The helpers the Wine tests share: #include "common/...".
    target_include_directories(${name} PRIVATE ${NETSCRY_SOURCE_DIR}/tests/win32)
  endif()
endfunction()

# Registers the cases of a Wine test program (those matching FILTER, a GoogleTest filter; all when
# none is given) a second time, run under an English locale whose ANSI code page is 1252 (ctest
# names end in _cp1252, label wine): texts must reach the screen, the clipboard and the shell
# intact on a system whose code page is not the interface's.
function(netscry_win32_test_cp1252 name)
  cmake_parse_arguments(ARG "SERIAL" "FILTER;TIMEOUT" "" ${ARGN})
  if(NOT NETSCRY_WINDOWS)
    return()
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(extra)
  set(extra_filter)
  if(ARG_SERIAL)
    list(APPEND extra RUN_SERIAL TRUE)
  endif()
  if(ARG_FILTER)
    list(APPEND extra_filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} ${extra_filter}
    DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_SUFFIX _cp1252
    PROPERTIES LABELS wine TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT NETSCRY_WINE_CODEPAGE=1252 ${extra})
endfunction()

# Adds every immediate subfolder of dir that has a CMakeLists.txt.
function(netscry_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${NETSCRY_SOURCE_DIR}/${dir} ${NETSCRY_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${NETSCRY_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${NETSCRY_SOURCE_DIR}/${dir}/${child} ${CMAKE_BINARY_DIR}/${dir}/${child})
    endif()
  endforeach()
endfunction()
