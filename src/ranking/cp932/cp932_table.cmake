# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build's CP932 table (in the compact form of cp932_table.h, which the browser
# expands when it first converts), generated from the build machine's iconv by a small program
# built for the build machine with the desktop's conversion code (code_page.cpp and its iconv
# backend), so the table cannot drift from what the desktop stores.

find_program(QELVO_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# qelvo_host_program(<output> <main source> [<source>...]): builds <output> for the build machine
# from <main source>, the other sources given and the desktop's CP932 conversion (code_page.cpp
# and its iconv backend).
function(qelvo_host_program output main)
  set(ranking ${PROJECT_SOURCE_DIR}/src/ranking)
  set(sources ${ranking}/code_page.cpp ${ranking}/code_page_iconv.cpp ${ARGN})
  set(headers ${ranking}/code_page.h ${ranking}/code_page_backend.h ${ranking}/cp932_table.h
      ${PROJECT_SOURCE_DIR}/src/shared/utf8.h)
  add_custom_command(OUTPUT ${output}
    COMMAND ${QELVO_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -Werror
            -I${PROJECT_SOURCE_DIR}/src ${main} ${sources} -o ${output}
    DEPENDS ${main} ${sources} ${headers}
    COMMENT "Building ${output} for the build machine"
    VERBATIM)
endfunction()

# qelvo_generate_cp932_table(<variable>): sets <variable> to the generated table source.
function(qelvo_generate_cp932_table variable)
  set(generator ${CMAKE_CURRENT_BINARY_DIR}/make_cp932_table)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/cp932_table.cpp)
  qelvo_host_program(${generator} ${PROJECT_SOURCE_DIR}/src/ranking/cp932/make_cp932_table.cpp
                     ${PROJECT_SOURCE_DIR}/src/ranking/cp932/table_pairs.cpp)
  add_custom_command(OUTPUT ${table}
    COMMAND ${generator} ${table}
    DEPENDS ${generator}
    COMMENT "Generating the CP932 table from this machine's iconv"
    VERBATIM)
  set(${variable} ${table} PARENT_SCOPE)
endfunction()
