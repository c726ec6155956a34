# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows of the page's first HTML (index.html) and their style sheet (windows.css), written
# by a small program built for the build machine from the game's, the ranking's, the screens' and
# the class client's own sources, so the window the browser draws first is the one the core makes.

find_program(QELVO_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# qelvo_windows_generator(<variable>): sets <variable> to the generator program's path.
function(qelvo_windows_generator variable)
  set(src ${PROJECT_SOURCE_DIR}/src)
  file(GLOB screens CONFIGURE_DEPENDS ${src}/screens/*.cpp)
  file(GLOB shared CONFIGURE_DEPENDS ${src}/shared/*.cpp)
  # The desktop's CP932 conversion (iconv), not the browser's generated table.
  file(GLOB ranking CONFIGURE_DEPENDS ${src}/ranking/*.cpp)
  list(FILTER ranking EXCLUDE REGEX "code_page_table\\.cpp$")
  # The main screen's class menu: the class-list client and the class API's bodies.
  file(GLOB classes CONFIGURE_DEPENDS ${src}/classlist/*.cpp ${src}/server/api/*.cpp)
  # The page's names for the tables' terms, shared with the core's bindings.
  set(terms ${src}/web/glue/table_terms.cpp)
  set(sources ${screens} ${shared} ${ranking} ${classes} ${terms} ${src}/game/question.cpp
      ${src}/game/quiz_game.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${src}/screens/*.h ${src}/game/*.h ${src}/ranking/*.h
       ${src}/shared/*.h ${src}/classlist/*.h ${src}/server/api/*.h
       ${src}/web/glue/table_terms.h)
  set(main ${CMAKE_CURRENT_SOURCE_DIR}/prerender/make_windows.cpp)
  set(program ${CMAKE_CURRENT_BINARY_DIR}/make_windows)
  add_custom_command(OUTPUT ${program}
    COMMAND ${QELVO_HOST_CXX} -std=c++20 -O1 -Wall -Wextra -Werror -I${src} ${main} ${sources}
            -o ${program}
    DEPENDS ${main} ${sources} ${headers}
    COMMENT "Building the windows' generator for the build machine"
    VERBATIM)
  set(${variable} ${program} PARENT_SCOPE)
endfunction()
