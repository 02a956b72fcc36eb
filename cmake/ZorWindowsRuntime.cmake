# What a Windows program of this build needs beside it to run: the Qt kit's
# DLLs and plugins, the MinGW runtime's DLLs, and Qt's Russian texts, which
# the Windows kit has not and the build machine's Qt has
# (/usr/share/qt6/translations, from qt6-translations-l10n).
get_filename_component(ZOR_WINDOWS_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(ZOR_WINDOWS_QT_MODULES Core Gui Widgets Network)
set(ZOR_WINDOWS_QT_DLLS)
foreach(module IN LISTS ZOR_WINDOWS_QT_MODULES)
  list(APPEND ZOR_WINDOWS_QT_DLLS ${ZOR_WINDOWS_QT_PREFIX}/bin/Qt6${module}.dll)
endforeach()
set(ZOR_WINDOWS_QT_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)

# The compiler knows where its own runtime lies.
function(zor_compiler_file out name)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
    OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${file}" OR NOT EXISTS "${file}")
    message(FATAL_ERROR "The compiler does not find ${name}")
  endif()
  set(${out} "${file}" PARENT_SCOPE)
endfunction()
zor_compiler_file(zor_libstdcxx libstdc++-6.dll)
zor_compiler_file(zor_libgcc libgcc_s_seh-1.dll)
zor_compiler_file(zor_winpthread libwinpthread-1.dll)
set(ZOR_WINDOWS_RUNTIME_DLLS ${zor_libstdcxx} ${zor_libgcc} ${zor_winpthread})

find_path(ZOR_QT_TRANSLATIONS qtbase_ru.qm PATHS /usr/share/qt6/translations
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZOR_QT_TRANSLATIONS)
  message(FATAL_ERROR "Qt's Russian texts (qtbase_ru.qm) are not in /usr/share/qt6/translations: "
                      "install qt6-translations-l10n")
endif()
