# Run at install time for one manual page: fills in the folders of the prefix being
# installed to and writes the page compressed as Debian keeps them (no name or time stamp
# in the gzip header).
get_filename_component(name "${ORVEL_MAN_SOURCE}" NAME)
file(READ "${ORVEL_MAN_SOURCE}" page)
foreach(dir BINDIR LIBEXECDIR DATADIR DOCDIR)
  set(rel "${ORVEL_${dir}}")
  if(IS_ABSOLUTE "${rel}")
    set(full "${rel}")
  else()
    set(full "${CMAKE_INSTALL_PREFIX}/${rel}")
  endif()
  string(REPLACE "@${dir}@" "${full}" page "${page}")
endforeach()
set(dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ORVEL_MAN_DIR}")
file(MAKE_DIRECTORY "${dest}")
string(RANDOM LENGTH 8 tag)
set(plain "${dest}/.${name}.${tag}")
file(WRITE "${plain}" "${page}")
message(STATUS "Installing: ${dest}/${name}.gz")
execute_process(COMMAND "${ORVEL_GZIP}" -9nc "${plain}" OUTPUT_FILE "${dest}/${name}.gz"
                RESULT_VARIABLE failed)
file(REMOVE "${plain}")
if(failed)
  message(FATAL_ERROR "cannot compress ${name}")
endif()
# Run inside the install script's scope: the page joins its manifest of installed files.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${dest}/${name}.gz")
