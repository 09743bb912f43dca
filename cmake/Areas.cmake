# Helpers shared by the areas' CMakeLists.

# Precompiled headers. Most sources include the runtime, and every test includes GoogleTest, so
# these are parsed once per tree instead of once per source: the libraries reuse one header
# precompiled by the small donor target clatter_lib_pch, the test, fuzz and benchmark executables
# another by clatter_exe_pch. A compiler accepts a precompiled header only under the flags it was
# made with; the library donor is compiled like a library (position-independent code) and the
# executable donor like an executable (position-independent executable), and neither has
# definitions of its own.
function(clatter_pch_donors)
  if(NOT CLATTER_PCH)
    return()
  endif()
  set(dir ${CMAKE_BINARY_DIR}/pch)
  file(CONFIGURE OUTPUT ${dir}/lib.cpp CONTENT "// Builds the libraries' precompiled header.\n")
  file(CONFIGURE OUTPUT ${dir}/exe.cpp CONTENT "int main() { return 0; }\n")
  add_library(clatter_lib_pch OBJECT ${dir}/lib.cpp)
  target_include_directories(clatter_lib_pch PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_precompile_headers(clatter_lib_pch PRIVATE [["rt/Runtime.h"]])
  add_executable(clatter_exe_pch ${dir}/exe.cpp)
  target_include_directories(clatter_exe_pch PRIVATE ${CMAKE_SOURCE_DIR}/src)
  set(headers [["rt/Runtime.h"]])
  if(CLATTER_TESTS)
    target_link_libraries(clatter_exe_pch PRIVATE GTest::gtest)
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(clatter_exe_pch PRIVATE ${headers})
endfunction()

# clatter_use_pch(TARGET lib|exe [OWN]): TARGET reuses the donor's precompiled header, or when OWN
# is true precompiles the donor's headers itself. OWN is for a target whose sources take
# definitions that the donors lack, such as the -D_REENTRANT of SDL's pkg-config flags: GCC
# refuses a precompiled header made under other definitions (a build error here, see the
# top-level CMakeLists), and each source would parse every header again.
function(clatter_use_pch target kind)
  if(NOT CLATTER_PCH)
    return()
  endif()
  if(ARGV2)
    get_target_property(headers clatter_${kind}_pch PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${headers})
  else()
    target_precompile_headers(${target} REUSE_FROM clatter_${kind}_pch)
  endif()
endfunction()

# clatter_library(NAME DIR [OWN_PCH] [DEPS ...]): a static library of every .cpp under DIR
# (OWN_PCH: see clatter_use_pch).
function(clatter_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "OWN_PCH" "" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_UNPARSED_ARGUMENTS})
  clatter_use_pch(${name} lib ${ARG_OWN_PCH})
endfunction()

# clatter_test(NAME DIR [OWN_PCH] [DEPS ...]): one GoogleTest executable of every .cpp directly in
# DIR, discovered by CTest under names that start with "NAME." (so `ctest -R '^test_kit_sound\.'`
# picks one executable's tests). Tests run from the build folder; fixtures are found through
# CLATTER_SOURCE_DIR. OWN_PCH: see clatter_use_pch.
function(clatter_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "OWN_PCH" "" "")
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE CLATTER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARG_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
    GTest::gtest_main)
  clatter_use_pch(${name} exe ${ARG_OWN_PCH})
  gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# clatter_bench(NAME SOURCE [DEPS ...]): one Google Benchmark executable.
function(clatter_bench name src)
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark)
  clatter_use_pch(${name} exe)
endfunction()

# Adds every leaf folder under DIR that has a CMakeLists.txt (test, benchmark and fuzz folders are
# leaves: tests/kit/sound, bench/physics2d, ...; folders between them have no CMakeLists).
function(clatter_add_leaf_dirs dir)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(f ${lists})
    get_filename_component(d ${f} DIRECTORY)
    add_subdirectory(${d})
  endforeach()
endfunction()
