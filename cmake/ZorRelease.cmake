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
endif()
