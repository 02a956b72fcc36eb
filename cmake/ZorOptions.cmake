# One place for the language standard, the warnings and Qt's strictness
# defines; every target of the project links zor_options.
add_library(zor_options INTERFACE)
target_compile_features(zor_options INTERFACE cxx_std_20)
set_target_properties(zor_options PROPERTIES INTERFACE_CXX_EXTENSIONS OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  # Shadowed names, casts that hide what they do, and classes that cannot be
  # deleted or overridden as they look are all mistakes waiting to happen.
  target_compile_options(zor_options INTERFACE -Wall -Wextra -Wpedantic
    -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast -Wcast-qual)
  if(ZOR_WERROR)
    target_compile_options(zor_options INTERFACE -Werror)
  endif()
  # MinGW's GCC, optimising, sees Qt's strings in std::optional as maybe
  # uninitialised where they are not (inlined from Qt's headers).
  if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zor_options INTERFACE -Wno-maybe-uninitialized)
  endif()
elseif(MSVC)
  # The sources are UTF-8 (Russian texts), and the compiler keeps to the standard.
  target_compile_options(zor_options INTERFACE /W4 /permissive- /utf-8 /Zc:__cplusplus)
  if(ZOR_WERROR)
    target_compile_options(zor_options INTERFACE /WX)
  endif()
endif()
target_compile_definitions(zor_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
  ZOR_VERSION="${PROJECT_VERSION}")
target_include_directories(zor_options INTERFACE ${PROJECT_SOURCE_DIR})
