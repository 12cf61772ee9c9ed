# project_test_environment(<test> <result>): the environment of one test, into <result>.
# Each test has a home and configuration, data and cache folders of its own,
# ${PROJECT_TEST_HOMES}/<test>: what Qt keeps for a user (the file dialogs' history) and what
# libraries cache never reach the home of whoever runs the tests. The folders are made as the
# test is listed, so that they are there at its start. Included by the build and by CTest, which
# lists the parts of a long test as it starts.
function(project_test_environment test result)
    string(MAKE_C_IDENTIFIER "${test}" folder)
    set(home "${PROJECT_TEST_HOMES}/${folder}")
    file(MAKE_DIRECTORY "${home}/config" "${home}/data" "${home}/cache")
    set(environment "${PROJECT_TEST_ENVIRONMENT}" "HOME=${home}" "XDG_CONFIG_HOME=${home}/config"
        "XDG_DATA_HOME=${home}/data" "XDG_CACHE_HOME=${home}/cache")
    set(${result} "${environment}" PARENT_SCOPE)
endfunction()
