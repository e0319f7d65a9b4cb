# pavex_delay_import_library(<dll base name> <library var>)
#   Makes lib<name>-delay.a, a delay-import library of every function that the toolchain's import library
#   of <name>.dll exports (tools/delay-import-library.py), and sets <library var> to its path. A program
#   linked with it before the ordinary import library loads the DLL on its first call, through the
#   program's own __delayLoadHelper2 (app/DelayLoadedImports.cpp: System32 only).
function(pavex_delay_import_library name library_var)
    find_library(PAVEX_IMPORT_LIBRARY_${name} ${name} REQUIRED)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/delay-imports/lib${name}-delay.a)
    add_custom_command(
        OUTPUT ${library}
        COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tools/delay-import-library.py ${CMAKE_NM} ${CMAKE_DLLTOOL}
                ${PAVEX_IMPORT_LIBRARY_${name}} ${name}.dll ${library}
        DEPENDS ${PAVEX_IMPORT_LIBRARY_${name}} ${PROJECT_SOURCE_DIR}/tools/delay-import-library.py
        VERBATIM)
    add_custom_target(pavex_delay_import_${name} DEPENDS ${library})
    set(${library_var} ${library} PARENT_SCOPE)
endfunction()
