# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DNODE=<node> -DWEB=<program.js> -DHOST=<program> -DWORK=<folder> -P compare_outputs.cmake
# Runs one program built for the build machine and for node, and fails when their outputs differ.
function(run_to_file output)
  execute_process(COMMAND ${ARGN} OUTPUT_FILE ${output} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed: ${result}")
  endif()
endfunction()

run_to_file(${WORK}/desktop.txt ${HOST})
run_to_file(${WORK}/browser.txt ${NODE} ${WEB})
execute_process(COMMAND diff ${WORK}/desktop.txt ${WORK}/browser.txt
                OUTPUT_VARIABLE difference RESULT_VARIABLE different)
if(NOT different EQUAL 0)
  string(SUBSTRING "${difference}" 0 4000 difference)
  message(FATAL_ERROR "The browser build converts differently (< desktop, > browser):\n${difference}")
endif()
