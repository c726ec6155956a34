# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged tree before it packs it: the Debian changelog, signed by the
# package's maintainer and compressed as Debian wants it (gzip -9n, no name or time stamp).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(QELVO_PACKAGE_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(doc_dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc_dir}")
configure_file("${CPACK_QELVO_CHANGELOG_TEMPLATE}" "${doc_dir}/changelog" @ONLY)
execute_process(COMMAND gzip -9 -n -f "${doc_dir}/changelog" RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
  message(FATAL_ERROR "gzip of the changelog failed: ${gzip_result}")
endif()
