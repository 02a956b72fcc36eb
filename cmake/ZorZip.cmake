# The Windows ZIP (cpack in a Windows build folder): one folder to unpack
# anywhere and run zoryanka.exe from. Beside the program: the Qt DLLs it
# links, the Windows platform and style plugins, the MinGW runtime, Qt's
# Russian texts, the shipped texts and samples (data/) and README.txt. A
# qt.conf tells Qt that its plugins and texts are in the program's folder.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME zoryanka)
set(CPACK_PACKAGE_VENDOR "Zoryanka")
set(CPACK_PACKAGE_FILE_NAME zoryanka-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL zor_program zor_data)

if(TARGET zoryanka)
  install(FILES ${ZOR_WINDOWS_QT_DLLS} ${ZOR_WINDOWS_RUNTIME_DLLS} DESTINATION ${ZOR_PROGRAM_DIR} COMPONENT zor_program)
  # The compiler's runtime comes with its debugging symbols (libstdc++ is
  # ten times its size with them); the kit's DLLs are stripped already.
  foreach(dll IN LISTS ZOR_WINDOWS_RUNTIME_DLLS)
    get_filename_component(name ${dll} NAME)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZOR_PROGRAM_DIR}/${name}\" COMMAND_ERROR_IS_FATAL ANY)"
      COMPONENT zor_program)
  endforeach()
  foreach(plugin IN LISTS ZOR_WINDOWS_QT_PLUGINS)
    get_filename_component(folder ${plugin} DIRECTORY)
    install(FILES ${ZOR_WINDOWS_QT_PREFIX}/plugins/${plugin} DESTINATION ${ZOR_PROGRAM_DIR}/${folder} COMPONENT zor_program)
  endforeach()
  install(FILES ${ZOR_QT_TRANSLATIONS}/qtbase_ru.qm DESTINATION ${ZOR_PROGRAM_DIR}/translations COMPONENT zor_program)
  file(WRITE ${PROJECT_BINARY_DIR}/zip/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
  install(FILES ${PROJECT_BINARY_DIR}/zip/qt.conf DESTINATION ${ZOR_PROGRAM_DIR} COMPONENT zor_program)
endif()
include(CPack)
