# Copies SRC to DST unless DST is already there: the sample event files are
# the user's to edit, so a file of that name (or a link of that name, even a
# broken one) is never replaced.
# cmake -DSRC=<file> -DDST=<file> -P CopyIfMissing.cmake, or include() with
# SRC and DST set.
if(NOT DEFINED SRC OR NOT DEFINED DST)
  message(FATAL_ERROR "CopyIfMissing.cmake needs SRC and DST")
endif()
if(EXISTS "${DST}" OR IS_SYMLINK "${DST}")
  message(STATUS "Keeping: ${DST}")
else()
  message(STATUS "Installing: ${DST}")
  get_filename_component(_zor_dst_dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${_zor_dst_dir}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
