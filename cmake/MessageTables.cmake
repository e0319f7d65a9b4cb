# pavex_compile_message_tables(<mc dir> <output dir> <rc files var> <include text var> <"tag|language">...)
#   Compiles <mc dir>/<tag>.mc with windmc into <output dir>/<tag>/<tag>.rc for each entry. windmc only
#   accepts full locale ids, so the generated .rc is given the table language the program looks up
#   (neutral sub-language where the table serves every country of the language), and its MESSAGETABLE
#   line the full path of the table, so that the .rc can be included from any folder.
#   Texts of ASCII characters alone are then stored as ANSI entries (tools/narrow-message-table.py).
#   Sets <rc files var> to the .rc files and <include text var> to an #include line for each of them.
function(pavex_compile_message_tables mc_dir output_dir rc_files_var include_text_var)
    set(rc_files)
    set(include_text "")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 tag)
        list(GET parts 1 language)
        set(source ${mc_dir}/${tag}.mc)
        set(outdir ${output_dir}/${tag})
        set(rc ${outdir}/${tag}.rc)
        add_custom_command(
            OUTPUT ${rc}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
            COMMAND ${PAVEX_WINDMC} -U -C 65001 -h ${outdir} -r ${outdir} ${source}
            COMMAND ${PYTHON3} ${PROJECT_SOURCE_DIR}/tools/narrow-message-table.py ${outdir}
            COMMAND sed -i -e "s/^LANGUAGE .*/LANGUAGE ${language}/"
                    -e "s|MESSAGETABLE \"\\(.*\\)\"|MESSAGETABLE \"${outdir}/\\1\"|" ${rc}
            DEPENDS ${source} ${PROJECT_SOURCE_DIR}/tools/narrow-message-table.py
            VERBATIM)
        list(APPEND rc_files ${rc})
        string(APPEND include_text "#include \"${rc}\"\n")
    endforeach()
    set(${rc_files_var} ${rc_files} PARENT_SCOPE)
    set(${include_text_var} "${include_text}" PARENT_SCOPE)
endfunction()
