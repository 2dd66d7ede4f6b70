# Runs PROGRAM --version (through EMULATOR when set) with no X display and checks that it
# prints exactly EXPECTED and a line feed, and exits with 0.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
            ${EMULATOR} ${PROGRAM} --version
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE status
    TIMEOUT 120)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --version exited with ${status}: ${errors}")
endif()
if(NOT output STREQUAL "${EXPECTED}\n")
    message(FATAL_ERROR "${PROGRAM} --version printed [${output}], expected [${EXPECTED}]")
endif()
