# Common compile settings and the helpers every layer and test uses.

add_library(ledsign_warnings INTERFACE)
target_compile_options(ledsign_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual -Wformat=2
  -Wimplicit-fallthrough -Wmissing-declarations)
if(LEDSIGN_WERROR)
  target_compile_options(ledsign_warnings INTERFACE -Werror)
endif()
if(LEDSIGN_SANITIZE)
  target_compile_options(ledsign_warnings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(ledsign_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(LEDSIGN_SANITIZE_THREAD)
  if(LEDSIGN_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer and AddressSanitizer cannot be combined")
  endif()
  # Qt comes uninstrumented and synchronises through futexes the sanitizer cannot see: the tsan
  # test preset sets ignore_noninstrumented_modules, so that only accesses made by this code are
  # checked (a race of this code's own data with another thread is still reported).
  target_compile_options(ledsign_warnings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ledsign_warnings INTERFACE -fsanitize=thread)
endif()
if(LEDSIGN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LEDSIGN_FUZZ needs clang for libFuzzer (cmake --preset fuzz)")
  endif()
  # The libraries get the fuzzer's coverage instrumentation without its main(); each fuzz target
  # links libFuzzer itself (tests/fuzz).
  target_compile_options(ledsign_warnings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(ledsign_warnings INTERFACE -fsanitize=address,undefined)
endif()

# ledsign_add_layer(NAME SOURCES... [DEPENDS libs...])
# One static library per layer; headers are included as "layer/file.h" from src/.
function(ledsign_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ledsign_warnings ${ARG_DEPENDS})
endfunction()

# ledsign_test_timeout(LABEL OUT_VAR): the CTest time-out in seconds for a test of that label.
# Generous against the slowest test of each kind under the sanitizers on a busy machine, so that
# only a test that hangs runs into it.
function(ledsign_test_timeout label out_var)
  if(label STREQUAL "unit" OR label STREQUAL "gui")
    set(seconds 60)
  elseif(label STREQUAL "program")  # a whole test program at once, under an emulator
    set(seconds 300)
  else()  # e2e (real pseudo-terminals, the module's pauses, programs run) and fuzz seed replays
    set(seconds 180)
  endif()
  set(${out_var} ${seconds} PARENT_SCOPE)
endfunction()

# ledsign_add_test(NAME LABEL label SOURCES... [DEPENDS libs...] [ENVIRONMENT vars...])
# One GoogleTest executable, registered test by test with CTest under the given label.
function(ledsign_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;DEPENDS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  ledsign_test_timeout("${ARG_LABEL}" timeout)
  # The properties reach each test as one flat list: an empty value would take the next name as
  # its value, so ENVIRONMENT comes only when set.
  set(properties LABELS "${ARG_LABEL}" TIMEOUT ${timeout})
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(CMAKE_CROSSCOMPILING)
    # The program runs whole under the emulator (Wine for Windows): one start for all its tests
    # rather than one per test and one more to list them.
    add_test(NAME ${name} COMMAND ${name})
    ledsign_test_timeout(program timeout)
    set_tests_properties(${name} PROPERTIES ${properties} TIMEOUT ${timeout})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES
      PROPERTIES ${properties})
  endif()
endfunction()

include(GoogleTest)
