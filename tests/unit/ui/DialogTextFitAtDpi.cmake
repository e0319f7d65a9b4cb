# Runs the dialog text test with Wine's LogPixels set to DPI for the current user, and removes the value
# afterwards. Wine reads it when a process starts. Output goes to a file: Wine's services must not hold a pipe.
set(key "HKCU\\Control Panel\\Desktop")
execute_process(COMMAND ${EMULATOR} reg add ${key} /v LogPixels /t REG_DWORD /d ${DPI} /f
                OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE set_code)
if(NOT set_code EQUAL 0)
    message(FATAL_ERROR "could not set LogPixels to ${DPI}")
endif()
set(ENV{PAVEX_TEST_DPI} ${DPI})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_FILE ${OUTPUT} ERROR_FILE ${OUTPUT}.err RESULT_VARIABLE code)
execute_process(COMMAND ${EMULATOR} reg delete ${key} /v LogPixels /f OUTPUT_QUIET ERROR_QUIET)
file(READ ${OUTPUT} text)
message("${text}")
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the dialog text test failed at ${DPI} DPI")
endif()
