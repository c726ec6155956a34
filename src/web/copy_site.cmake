# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCE=<page folder> -DDESTINATION=<site folder> -P copy_site.cmake
# Copies the page's files into the site folder, where the build puts the module.
file(MAKE_DIRECTORY ${DESTINATION})
if(IS_DIRECTORY ${SOURCE})
  file(COPY ${SOURCE}/ DESTINATION ${DESTINATION})
endif()
