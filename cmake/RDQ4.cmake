# Build helpers shared by every folder.

# Adds DIR itself when it has a CMakeLists.txt, else each direct child that has one.
function(rdq4_add_existing_subdirs dir)
  set(base ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  if(EXISTS ${base}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB children RELATIVE ${base} ${base}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${base}/${child} AND EXISTS ${base}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# A C-style layer: plain records and status codes, no Qt at all, warnings are errors.
function(rdq4_c_layer target)
  target_compile_options(${target} PRIVATE -Werror)
  set_property(GLOBAL APPEND PROPERTY RDQ4_C_LAYERS ${target})
endfunction()

# A class-based library under Common/: may use Qt Core, never Gui or Widgets.
function(rdq4_core_library target)
  set_property(GLOBAL APPEND PROPERTY RDQ4_CORE_LIBS ${target})
endfunction()

function(_rdq4_collect_links target out)
  set(seen ${${out}})
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib ${libs} ${ilibs})
    if(lib AND NOT lib MATCHES "NOTFOUND" AND NOT lib IN_LIST seen)
      list(APPEND seen ${lib})
      if(TARGET ${lib})
        get_target_property(imported ${lib} IMPORTED)
        if(NOT imported)
          _rdq4_collect_links(${lib} seen)
        endif()
      endif()
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when a core library reaches for widgets or a
# C-style layer reaches for Qt at all.
function(rdq4_check_layering)
  get_property(clayers GLOBAL PROPERTY RDQ4_C_LAYERS)
  get_property(cores GLOBAL PROPERTY RDQ4_CORE_LIBS)
  foreach(t ${clayers})
    set(all "")
    _rdq4_collect_links(${t} all)
    foreach(l ${all})
      if(l MATCHES "^Qt5::")
        message(FATAL_ERROR "C-style layer ${t} must not link ${l}")
      endif()
    endforeach()
  endforeach()
  foreach(t ${cores} ${clayers})
    set(all "")
    _rdq4_collect_links(${t} all)
    foreach(l ${all})
      if(l MATCHES "^Qt5::(Gui|Widgets)$")
        message(FATAL_ERROR "Core library ${t} must not link ${l}")
      endif()
    endforeach()
  endforeach()
endfunction()

# The ThreadSanitizer pass builds only the executables of its tests: the
# instrumented build of everything else would double the time of that pass.
# Targets whose tests carry the tsan label are marked here; rdq4_gtest and
# rdq4_qtest mark their own when given that label.
function(rdq4_tsan_target)
  set_property(GLOBAL APPEND PROPERTY RDQ4_TSAN_TARGETS ${ARGN})
endfunction()

# The target "tsan_tests" builds every marked executable (and what it needs).
function(rdq4_add_tsan_tests_target)
  get_property(targets GLOBAL PROPERTY RDQ4_TSAN_TARGETS)
  add_custom_target(tsan_tests)
  if(targets)
    add_dependencies(tsan_tests ${targets})
  endif()
endfunction()

# Widget code under the sanitizers is compiled without optimisation: the
# generated form headers are large enough that the optimiser with the
# instrumentation costs an order of magnitude more compile time than the tests
# gain in speed (their time goes to Qt and the sanitizer's allocator).
macro(rdq4_unoptimised_under_sanitizers)
  if(RDQ4_SANITIZE OR RDQ4_FUZZ OR RDQ4_TSAN)
    add_compile_options(-O0)
  endif()
endmacro()

# Precompiled headers. Every test program parses the same framework headers
# (GoogleTest, or QtTest with QtWidgets) and every source of the editor library
# the same Qt headers; parsing them once per build instead of once per source
# file saves about a quarter of the sanitizer pass's compile time.
#
# A test program reuses the header compiled by a host: a tiny executable built
# with the same flags as the programs it serves (a precompiled header is only
# valid for the flags it was built with), made before any rdq4_gtest or
# rdq4_qtest in its folder. Usage:
#   rdq4_pch_host(NAME HEADERS ... LIBS ...)
#
# Only with clang: gcc's precompiled Qt headers are far larger, and loading one
# costs each source file more than parsing the headers did (measured: the
# Release build took 60 % longer with them).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(rdq4_pch_default ON)
else()
  set(rdq4_pch_default OFF)
endif()
option(RDQ4_PCH "Precompile the headers every test program and editor source includes" ${rdq4_pch_default})
function(rdq4_pch_host name)
  cmake_parse_arguments(A "" "" "HEADERS;LIBS" ${ARGN})
  if(NOT RDQ4_PCH)
    return()
  endif()
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "int main() { return 0; }\n")
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${src})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
  _rdq4_unoptimised_test(${name})
endfunction()

# Test programs' own sources (GoogleTest's macros expanded hundreds of times
# per file) are compiled without optimisation under the sanitizers: the
# optimiser with the instrumentation more than doubles their compile time, and
# the libraries they test keep their optimisation.
function(_rdq4_unoptimised_test target)
  if(RDQ4_SANITIZE OR RDQ4_FUZZ OR RDQ4_TSAN)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

function(_rdq4_reuse_pch target host)
  if(RDQ4_PCH AND TARGET ${host})
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# A GoogleTest executable whose CTest names start with PREFIX (the folder it tests).
# Usage: rdq4_gtest(NAME PREFIX SOURCES ... LIBS ... [LABELS ...])
function(rdq4_gtest name prefix)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  # TestWaits.h: the one limit every test's waits share.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  _rdq4_unoptimised_test(${name})
  _rdq4_reuse_pch(${name} rdq4_gtest_pch)
  # gtest_discover_tests flattens list-valued properties, so each test carries
  # one label: the extra one when given (e.g. tsan), else the prefix. Names
  # already start with the prefix, which is what selects a library's tests.
  if("tsan" IN_LIST A_LABELS)
    rdq4_tsan_target(${name})
  endif()
  if(A_LABELS)
    list(GET A_LABELS 0 label)
  else()
    set(label ${prefix})
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${prefix}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${label} TIMEOUT 300)
endfunction()

# The environment of a test that starts a Qt GUI program: offscreen, and in
# sanitizer builds the leak suppressions of Qt's own allocations.
function(rdq4_qt_test_environment out)
  set(env "QT_QPA_PLATFORM=offscreen")
  if(RDQ4_SANITIZE OR RDQ4_FUZZ)
    # Leaks inside Qt and the platform plugin are told apart from ours by
    # the Qt function that allocated them (see the suppressions file).
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
  endif()
  set(${out} "${env}" PARENT_SCOPE)
endfunction()

# A QtTest executable registered as one CTest test named PREFIX.NAME, run offscreen.
# Programs of widgets reuse the precompiled QtTest and QtWidgets headers of
# rdq4_qtest_pch; NO_WIDGETS marks one that links no widget module (its Qt
# macros differ, so that header is not valid for it).
function(rdq4_qtest name prefix)
  cmake_parse_arguments(A "NO_WIDGETS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ${A_LIBS} Qt5::Test Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  if(NOT A_NO_WIDGETS)
    _rdq4_reuse_pch(${name} rdq4_qtest_pch)
  endif()
  add_test(NAME ${prefix}.${name} COMMAND ${name})
  if("tsan" IN_LIST A_LABELS)
    rdq4_tsan_target(${name})
  endif()
  rdq4_qt_test_environment(env)
  set_tests_properties(${prefix}.${name} PROPERTIES
    LABELS "${prefix};${A_LABELS}" TIMEOUT 300
    ENVIRONMENT "${env}")
endfunction()

# A fuzz target: FUNCTION LLVMFuzzerTestOneInput in SOURCES.
# With RDQ4_FUZZ it is a libFuzzer binary run briefly over its corpus;
# otherwise it is built with a small driver that replays the corpus, so
# every ordinary test run checks the seeds and the saved crashes.
# Usage: rdq4_fuzz(NAME PREFIX SOURCES ... LIBS ... CORPUS dir)
set(RDQ4_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs in the test pass")
function(rdq4_fuzz name prefix)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(RDQ4_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    add_test(NAME ${prefix}.fuzz.${name}
      COMMAND sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${RDQ4_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 '${work}' '${A_CORPUS}'")
    set_tests_properties(${prefix}.fuzz.${name} PROPERTIES LABELS "${prefix};fuzz" TIMEOUT 600)
  else()
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    add_test(NAME ${prefix}.fuzzreplay.${name} COMMAND ${name} ${A_CORPUS})
    set_tests_properties(${prefix}.fuzzreplay.${name} PROPERTIES LABELS "${prefix};core" TIMEOUT 300)
  endif()
endfunction()
