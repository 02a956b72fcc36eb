# The Windows tests of a cross build run under Wine. The emulator is a small
# script of the build tree: a Wine prefix of the build's own, made by the
# first run, the Qt kit's and the compiler's DLLs on the search path, and
# Wine's own messages off. Every test target made after this takes it.
find_program(ZOR_WINE wine REQUIRED)
# Inside the build tree by default: Wine makes a prefix only in a folder its
# user owns.
set(ZOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The Wine prefix the tests run in")

# The DLLs on the search path: the Qt kit's and the compiler's runtime.
set(zor_dll_dirs ${ZOR_WINDOWS_QT_PREFIX}/bin)
foreach(dll IN LISTS ZOR_WINDOWS_RUNTIME_DLLS)
  get_filename_component(dir ${dll} DIRECTORY)
  list(APPEND zor_dll_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES zor_dll_dirs)
list(JOIN zor_dll_dirs ";" ZOR_WINE_PATH)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# Qt's Russian texts for the tests: a qt.conf beside each test binary points
# Qt at the kit for its plugins and at the build machine's translations (Wine
# sees the machine's root as drive Z:). The test binaries stay in their
# folders of the build tree.
function(zor_wine_qt_conf)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf
    "[Paths]\nPrefix = Z:${ZOR_WINDOWS_QT_PREFIX}\nTranslations = Z:${ZOR_QT_TRANSLATIONS}\n")
endfunction()
