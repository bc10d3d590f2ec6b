# SPDX-FileCopyrightText: 2026 The Pipstorm authors
# SPDX-License-Identifier: MIT

# Fails when a test of the build tree BUILD has no time limit of its own, so
# that no test added later can hang a run. The gtest cases are listed once
# the test programs are built, so this sees them too.
# Usage: cmake -DCTEST=ctest -DBUILD=DIR -P test_timeouts.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} --show-only=json-v1
    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ctest --show-only failed: ${status}")
endif()
string(JSON count LENGTH "${listing}" tests)
set(untimed)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    set(timed FALSE)
    string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
    if(NOT none)
        string(JSON nproperties LENGTH "${properties}")
        math(EXPR plast "${nproperties} - 1")
        foreach(p RANGE ${plast})
            string(JSON pname GET "${properties}" ${p} name)
            if(pname STREQUAL "TIMEOUT")
                set(timed TRUE)
            endif()
        endforeach()
    endif()
    if(NOT timed)
        list(APPEND untimed ${name})
    endif()
endforeach()
if(untimed)
    list(JOIN untimed "\n  " untimed)
    message(FATAL_ERROR "tests without a TIMEOUT:\n  ${untimed}")
endif()
message(STATUS "all ${count} tests have a time limit")
