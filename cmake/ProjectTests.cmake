# Environment of every test run. A thread-sanitized build runs against Qt's uninstrumented
# libraries: races the sanitizer cannot see into are not reported as ours.
set(PROJECT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;ASAN_OPTIONS=detect_leaks=0")
if(TOUCHFRAME_TSAN)
    list(APPEND PROJECT_TEST_ENVIRONMENT "TSAN_OPTIONS=ignore_noninstrumented_modules=1")
endif()

# add_project_test(tst_name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l])
# One Qt Test executable per unit; every test runs headless.
function(add_project_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${PROJECT_TEST_ENVIRONMENT}"
        TIMEOUT 300
        LABELS "${ARG_LABELS}")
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
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${PROJECT_TEST_ENVIRONMENT}" TIMEOUT 300 LABELS fuzz)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
endfunction()
