# Lints the staged scripts with `qvtool vns lint` against the declarations of set.vns, naming
# each diagnostic by its UTF-8 source (the lines are the same), and fails on an error.
# cmake -DQVTOOL=qvtool -DSTAGE=stage -DSOURCES=script -DSTAMP=file -P LintScripts.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB scripts "${STAGE}/Script/*.vns")
execute_process(COMMAND "${QVTOOL}" vns lint --declarations "${STAGE}/Script/set.vns" ${scripts}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "${STAGE}/Script/([^:]*\\.vns):" "${SOURCES}/\\1.txt:" output "${output}")
if(output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "demo: the scripts have errors")
endif()
file(TOUCH "${STAMP}")
