# Runs PavexCheck --reference into a file (Wine's services must not hold a pipe) and compares it with
# the committed reference.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --reference OUTPUT_FILE ${OUTPUT} ERROR_QUIET RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "PavexCheck --reference ended with ${code}")
endif()
file(READ ${OUTPUT} generated)
file(READ ${REFERENCE} committed)
if(NOT generated STREQUAL committed)
    message(FATAL_ERROR "docs/script-reference.md is out of date: copy ${OUTPUT} over it (PavexCheck --reference)")
endif()
