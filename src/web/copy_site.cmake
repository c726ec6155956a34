# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=<page folder> -DMODULE=<module folder> -DDESTINATION=<site folder>
#       -P copy_site.cmake
# Copies the page's files and the module (qelvo.js, qelvo.wasm) into the site folder, afresh at
# every build: scripts/web-site.py replaces the site's copies of the page's modules by their
# bundle, and minifies the module's script in place. A file the page no longer has leaves the
# site too, so that no earlier script (an earlier bundle's chunk) is served or cached beside the
# new ones; the module and what scripts/web-site.py makes stay (its compressed forms are made
# anew).
cmake_minimum_required(VERSION 3.25)
set(MADE_BY_THE_BUILD qelvo.js qelvo.wasm windows.css fonts icons)
file(MAKE_DIRECTORY ${DESTINATION})
file(GLOB present RELATIVE ${DESTINATION} ${DESTINATION}/*)
foreach(name IN LISTS present)
  if(NOT name IN_LIST MADE_BY_THE_BUILD AND NOT EXISTS ${SOURCE}/${name})
    file(REMOVE_RECURSE ${DESTINATION}/${name})
  endif()
endforeach()
if(IS_DIRECTORY ${SOURCE})
  file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
endif()
foreach(name qelvo.js qelvo.wasm)
  if(EXISTS ${MODULE}/${name})
    file(COPY_FILE ${MODULE}/${name} ${DESTINATION}/${name})
  endif()
endforeach()
