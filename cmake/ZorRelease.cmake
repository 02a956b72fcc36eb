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
