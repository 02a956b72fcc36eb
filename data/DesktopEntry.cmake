# Installs the menu entry SRC into DESTINATION (below the prefix, DESTDIR
# applied as for any installed file) with its Exec line naming the launcher.
# The launcher's folder is on every session's PATH only below /usr, as for
# the Debian package: there the entry names it by its name. Anywhere else (a
# per-user install into ~/.local, whose bin joins PATH only at the next
# login) the entry names it by its full path, quoted as the desktop entry
# rules ask when the path holds a reserved character.
# include() with SRC, DESTINATION, PREFIX (the install prefix) and WORK (a
# folder for the entry as installed) set.
foreach(_zor_var SRC DESTINATION PREFIX WORK)
  if(NOT DEFINED ${_zor_var})
    message(FATAL_ERROR "DesktopEntry.cmake needs ${_zor_var}")
  endif()
endforeach()
if(PREFIX STREQUAL "/usr")
  set(_zor_exec "zoryanka")
else()
  set(_zor_exec "${PREFIX}/bin/zoryanka")
  string(REGEX REPLACE "/+" "/" _zor_exec "${_zor_exec}")
  if(_zor_exec MATCHES "[] \t\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" _zor_exec "${_zor_exec}")
    string(REPLACE "\"" "\\\"" _zor_exec "${_zor_exec}")
    string(REPLACE "`" "\\`" _zor_exec "${_zor_exec}")
    string(REPLACE "$" "\\$" _zor_exec "${_zor_exec}")
    set(_zor_exec "\"${_zor_exec}\"")
    # The quoted argument is then a string value, whose backslashes double.
    string(REPLACE "\\" "\\\\" _zor_exec "${_zor_exec}")
  endif()
  string(REPLACE "%" "%%" _zor_exec "${_zor_exec}")
endif()
file(READ "${SRC}" _zor_entry)
# A regular expression's replacement reads backslashes as escapes.
string(REPLACE "\\" "\\\\" _zor_replacement "${_zor_exec}")
string(REGEX REPLACE "\nExec=[^\n]*" "\nExec=${_zor_replacement}" _zor_entry "${_zor_entry}")
# Installs into other prefixes may run at once (the tests install the
# program beside each other): each writes its entry in a folder of its own.
string(MD5 _zor_install "${PREFIX}|$ENV{DESTDIR}")
set(_zor_work "${WORK}/${_zor_install}")
file(MAKE_DIRECTORY "${_zor_work}")
get_filename_component(_zor_name "${SRC}" NAME)
file(WRITE "${_zor_work}/${_zor_name}" "${_zor_entry}")
file(INSTALL DESTINATION "${DESTINATION}" TYPE FILE FILES "${_zor_work}/${_zor_name}")
