# Runs `qvtool vns lint` on the staged scripts against the declarations of set.vns (CHECK=lint)
# or `qvtool check` on the staged folder (CHECK=folder), naming each script line by its UTF-8
# source (the lines are the same), and fails on an error.
# cmake -DQVTOOL=qvtool -DCHECK=lint|folder -DSTAGE=stage -DSOURCES=script -DSTAMP=file
#       -P StageReport.cmake
cmake_minimum_required(VERSION 3.25)
if(CHECK STREQUAL "lint")
  file(GLOB scripts "${STAGE}/Script/*.vns")
  set(command "${QVTOOL}" vns lint --declarations "${STAGE}/Script/set.vns" ${scripts})
else()
  set(command "${QVTOOL}" check "${STAGE}")
endif()
execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
string(REGEX REPLACE "(^|\n)(${STAGE}/)?Script/([^:\n]*\\.vns):" "\\1${SOURCES}/\\3.txt:" output
       "${output}")
if(output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "demo: errors found (${CHECK})")
endif()
file(TOUCH "${STAMP}")
