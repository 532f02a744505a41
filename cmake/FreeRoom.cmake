# The room left on the file system that holds `folder`, in MB; -1 when it cannot be told.
function(valt_free_mb folder out)
    set(free -1)
    if(IS_DIRECTORY "${folder}")
        execute_process(COMMAND df -Pk "${folder}" OUTPUT_VARIABLE df RESULT_VARIABLE failed ERROR_QUIET)
        # The second line of df -P: file system, size, used, available (in kB), ...
        if(NOT failed AND df MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
            math(EXPR free "${CMAKE_MATCH_1} / 1024")
        endif()
    endif()
    set(${out} ${free} PARENT_SCOPE)
endfunction()
