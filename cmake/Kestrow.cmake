include(GoogleTest)

# kestrow_add_test(NAME SOURCES src... LIBS lib...)
# One GoogleTest binary; each test case runs as its own ctest test, on Qt's offscreen platform,
# and the whole binary once more as one process, as a developer runs it: no test may depend on
# running alone.
function(kestrow_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_SOURCES MATCHES "main\\.cpp")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
  add_test(NAME ${name}.all_in_one_process COMMAND ${name})
  set_tests_properties(${name}.all_in_one_process PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# kestrow_add_forms(TARGET FILES file.form...): embeds form resources in a program or library,
# each as ":/<path from the current source folder>".
function(kestrow_add_forms target)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  qt_add_resources(${target} "${target}_forms" PREFIX "/" FILES ${ARG_FILES})
endfunction()

# kestrow_forbid_includes(NAME name FOLDER dir PATTERN regex [GREP_OPTIONS opt...]): a test that
# fails when a C++ source under dir includes a header whose name starts with what the extended
# regular expression matches, and fails as well when it cannot look (cmake/forbid_includes.sh).
function(kestrow_forbid_includes)
  cmake_parse_arguments(ARG "" "NAME;FOLDER;PATTERN" "GREP_OPTIONS" ${ARGN})
  add_test(NAME ${ARG_NAME}
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/forbid_includes.sh
            ${ARG_FOLDER} ${ARG_PATTERN} ${ARG_GREP_OPTIONS})
endfunction()

# kestrow_forbid_libraries(NAME name TARGET target PATTERN regex): a test that fails when the
# executable target loads a shared library whose ldd line the extended regular expression
# matches, and fails as well when it cannot look (cmake/forbid_libraries.sh).
function(kestrow_forbid_libraries)
  cmake_parse_arguments(ARG "" "NAME;TARGET;PATTERN" "" ${ARGN})
  add_test(NAME ${ARG_NAME}
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/forbid_libraries.sh
            $<TARGET_FILE:${ARG_TARGET}> ${ARG_PATTERN})
endfunction()

# kestrow_check_program_includes(): a test that fails when a source of the current folder (its
# tests included) includes what only the library's side uses: forms/library_access.h, or
# anything of the Qt backends under forms/qt/ or shell/qt/. Programs and their tests reach the
# library through its program-facing headers and the test driver alone.
function(kestrow_check_program_includes)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  kestrow_forbid_includes(NAME ${folder}_includes_only_what_programs_use
    FOLDER ${CMAKE_CURRENT_SOURCE_DIR}
    PATTERN "forms/library_access[.]h|forms/qt/|shell/qt/")
endfunction()

# kestrow_add_program(NAME UNITS src... FORMS file.form... MAIN main.cpp LIBS lib...
#                     TESTS src... TEST_LIBS lib...)
# One program the same way as every other: its units with their forms as the static library
# NAME_units (on the plain form library, plus LIBS), the executable NAME from MAIN on the Qt
# toolkit, and the test binary NAME_tests driving the units (plus TEST_LIBS). Static, so that a
# program takes from a library such as fileops only the objects its units call.
function(kestrow_add_program name)
  cmake_parse_arguments(ARG "" "MAIN" "UNITS;FORMS;LIBS;TESTS;TEST_LIBS" ${ARGN})
  add_library(${name}_units STATIC ${ARG_UNITS})
  target_include_directories(${name}_units PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_units PUBLIC kestrow_forms ${ARG_LIBS})
  kestrow_add_forms(${name}_units FILES ${ARG_FORMS})

  add_executable(${name} ${ARG_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_units kestrow_forms_qt)

  kestrow_add_test(${name}_tests
    SOURCES ${ARG_TESTS}
    LIBS ${name}_units kestrow_test_main kestrow_testing ${ARG_TEST_LIBS})
  kestrow_check_program_includes()
  set_property(GLOBAL APPEND PROPERTY KESTROW_PROGRAMS ${name})
endfunction()

# kestrow_write_program_list(): the programs made by kestrow_add_program, one a line, in
# programs.txt of the build, where ./kestrow finds them.
function(kestrow_write_program_list)
  get_property(programs GLOBAL PROPERTY KESTROW_PROGRAMS)
  list(JOIN programs "\n" text)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/programs.txt CONTENT "${text}\n")
endfunction()
