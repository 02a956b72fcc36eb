# A Release build optimises across the libraries at link time and drops the
# functions nothing calls: the program's code is smaller, and so are the
# pages of it that stay resident while it sits in its icon. Before any
# target is made.
include(CheckIPOSupported)
check_ipo_supported(RESULT ZOR_IPO_SUPPORTED OUTPUT ZOR_IPO_OUTPUT LANGUAGES CXX)
if(ZOR_IPO_SUPPORTED)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options($<$<CONFIG:Release>:-ffunction-sections> $<$<CONFIG:Release>:-fdata-sections>)
  add_link_options($<$<CONFIG:Release>:-Wl,--gc-sections>)
  # -O2 rather than CMake's -O3: the code is a tenth smaller, and the scans
  # of long event files are no slower for it (a little faster, measured).
  string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  # The position-independent executable's relative relocations packed into
  # a bitmap: the loader reads a few hundred bytes instead of tens of KiB.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ZOR_PACKS_RELOCATIONS)
  if(ZOR_PACKS_RELOCATIONS)
    add_link_options($<$<CONFIG:Release>:-Wl,-z,pack-relative-relocs>)
  endif()
endif()

# The windows' code runs only once the user opens a window, yet a page of it
# next to start-up code is mapped with that code (a fault maps the cached
# pages around it, 64 KiB or more) and stays resident while the program sits
# in its icon: scattered through the code, the windows' pages were all
# resident. A library marked here is built small (-Os), outside the link-time
# optimisation, and its code is linked apart from the rest
# (zor_place_rarely_run), so that start-up and the idle tick touch none of it.
function(zor_rarely_run target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
    set_property(GLOBAL APPEND PROPERTY ZOR_RARELY_RUN_TARGETS ${target})
  endif()
endfunction()

# Links the program's code of every library marked by zor_rarely_run apart
# from the rest: a fragment the GNU linker inserts into its default layout.
function(zor_place_rarely_run target)
  get_property(rare GLOBAL PROPERTY ZOR_RARELY_RUN_TARGETS)
  if(NOT rare)
    return()
  endif()
  set(patterns "")
  foreach(library IN LISTS rare)
    string(APPEND patterns "    *$<TARGET_FILE_NAME:${library}>:*(.text .text.*)\n")
  endforeach()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-rarely-run.ld)
  file(GENERATE OUTPUT ${script} CONTENT
    "/* The code of the windows, apart from start-up's and the idle tick's. */\nSECTIONS\n{\n  .text.rare :\n  {\n${patterns}  }\n}\nINSERT BEFORE .text;\n")
  target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-Wl,-T,${script}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
