# Run by CPack on the staged tree before packing: takes the compiler's .comment section out
# of every ELF file, as Debian's own packages are stripped (CPack's strip leaves it).
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f ${staged})
  if(IS_SYMLINK "${f}")
    continue()
  endif()
  file(READ "${f}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  execute_process(COMMAND "${CPACK_ORVEL_OBJCOPY}" --remove-section=.comment "${f}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot take .comment out of ${f}")
  endif()
endforeach()
