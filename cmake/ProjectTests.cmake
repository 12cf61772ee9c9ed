# Environment of every test run, to which each test adds its own home folders
# (TestEnvironment.cmake). A test program started by hand is headless and in UTC unless its
# caller says otherwise, and carries the sanitizers' settings and leak suppressions itself
# (tests/support/testprogramdefaults.cpp); under CTest the platform and zone are fixed, whatever
# the caller's shell sets.
set(PROJECT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC")
set(PROJECT_TEST_HOMES ${CMAKE_BINARY_DIR}/test-home)
include(${CMAKE_CURRENT_LIST_DIR}/TestEnvironment.cmake)

# add_project_test(tst_name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l] [COST seconds]
#                  [LISTED_PARTS | ALONE_FUNCTIONS f1 f2])
# One Qt Test executable per unit; every test runs headless. A long one runs as several CTests
# "tst_name/<part>" in parallel, the parts read from the built program so that none is left out:
# LISTED_PARTS, the program's own "-parts" list, each run as "tst_name -part <part>";
# ALONE_FUNCTIONS, each of those test functions alone and one part "other tests" with the rest.
# COST: about how long the test runs beside the others; CTest starts the longest first, also in
# a fresh build that has no record of past runs yet. Parts are the longest tests' and cost 3.
function(add_project_test name)
    cmake_parse_arguments(ARG "LISTED_PARTS" "COST" "SOURCES;LIBS;LABELS;ALONE_FUNCTIONS" ${ARGN})
    if(NOT ARG_COST)
        set(ARG_COST 0)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    # Linked at a fixed address: a sanitized test program, position independent, wrote its
    # half million relocations into fresh pages at every start.
    target_link_options(${name} PRIVATE -no-pie)
    target_link_libraries(${name} PRIVATE testprogramdefaults Qt5::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    if(NOT ARG_LISTED_PARTS AND NOT ARG_ALONE_FUNCTIONS)
        add_test(NAME ${name} COMMAND ${name})
        project_test_environment(${name} environment)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment}"
            TIMEOUT 300
            LABELS "${ARG_LABELS}"
            COST ${ARG_COST})
        return()
    endif()
    # The parts are listed after each link; CTest reads them through the include file as it
    # starts. A line: the part's name, then the program's arguments, each after a '|'.
    # CTest's record of past test times cannot keep a name with a space ("other tests"): the
    # parts' cost is always the one set here.
    set(parts_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_parts.txt)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_parts.cmake)
    string(REPLACE ";" "," alone "${ARG_ALONE_FUNCTIONS}")
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${name}> -D ALONE=${alone}
                -D OUTPUT=${parts_file} -P ${CMAKE_SOURCE_DIR}/cmake/ListTestParts.cmake
        BYPRODUCTS ${parts_file}
        VERBATIM)
    file(GENERATE OUTPUT ${include_file} CONTENT "\
set(PROJECT_TEST_ENVIRONMENT \"${PROJECT_TEST_ENVIRONMENT}\")
set(PROJECT_TEST_HOMES \"${PROJECT_TEST_HOMES}\")
include(\"${CMAKE_SOURCE_DIR}/cmake/TestEnvironment.cmake\")
if(EXISTS \"${parts_file}\")
    file(STRINGS \"${parts_file}\" lines)
    foreach(line IN LISTS lines)
        string(REPLACE \"|\" \";\" arguments \"\${line}\")
        list(POP_FRONT arguments part)
        add_test(\"${name}/\${part}\" \"$<TARGET_FILE:${name}>\" \${arguments})
        project_test_environment(\"${name}/\${part}\" environment)
        set_tests_properties(\"${name}/\${part}\" PROPERTIES
            ENVIRONMENT \"\${environment}\" TIMEOUT 300 LABELS \"${ARG_LABELS}\"
            COST 3)
    endforeach()
else()
    add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# add_fuzz_target(parser SOURCES fuzz_parser.cpp LIBS ...)
# Either way tests/fuzz/corpus/<parser>/* is replayed as a CTest: with libFuzzer off through a
# small main, with it on by libFuzzer itself (-runs=0 runs each corpus file once).
function(add_fuzz_target parser)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(name fuzz_${parser})
    set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${parser})
    if(TOUCHFRAME_LIBFUZZER)
        add_executable(${name} ${ARG_SOURCES})
        target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        add_test(NAME ${name} COMMAND ${name} -runs=0 ${corpus})
    else()
        add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replaymain.cpp)
        add_test(NAME ${name} COMMAND ${name} ${corpus})
    endif()
    project_test_environment(${name} environment)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}" TIMEOUT 300 LABELS fuzz)
    target_link_libraries(${name} PRIVATE testprogramdefaults ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
endfunction()
