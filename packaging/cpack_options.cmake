# SPDX-FileCopyrightText: 2026 Qelvo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack when it builds a package, after the settings that configuring wrote.
#
# The Debian maintainer is whoever builds the package: named at configure time with
# QELVO_PACKAGE_MAINTAINER, or else, as Debian's own tools do, by DEBFULLNAME and DEBEMAIL.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  if(CPACK_PACKAGE_CONTACT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
  elseif(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
      set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
      set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBEMAIL}")
    endif()
  else()
    message(FATAL_ERROR "Who maintains this package? Set DEBFULLNAME and DEBEMAIL, or "
                        "configure with -DQELVO_PACKAGE_MAINTAINER=\"Name <address>\".")
  endif()
endif()
