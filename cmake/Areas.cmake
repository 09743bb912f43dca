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

# clatter_use_pch(TARGET lib|exe): TARGET takes the precompiled header of that kind's donor. The
# choice is made at the end of the calling folder's CMakeLists, once the target has all its
# libraries (clatter_pick_pch): a target that takes definitions the donor lacks from the libraries
# it links, such as the -D_REENTRANT of SDL's pkg-config flags, precompiles the donor's headers
# itself, for GCC refuses a precompiled header made under other definitions (a build error here,
# see the top-level CMakeLists); every other target reuses the donor's.
function(clatter_use_pch target kind)
  if(CLATTER_PCH)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL clatter_pick_pch [[${target}]] ${kind})")
  endif()
endfunction()

# The preprocessor definitions that TARGET takes from the libraries it links, through their usage
# requirements (a library's private dependencies pass none on), sorted, in OUT.
function(clatter_linked_definitions target out)
  set(defs)
  set(seen)
  get_target_property(queue ${target} LINK_LIBRARIES)
  while(queue)
    list(POP_FRONT queue lib)
    if(lib MATCHES "^\\$<" OR NOT TARGET "${lib}" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    # A definition under a condition (a generator expression, such as pugixml's switched-off
    # options) is known only when the build files are written, and is not counted.
    get_target_property(found ${lib} INTERFACE_COMPILE_DEFINITIONS)
    list(FILTER found EXCLUDE REGEX "^\\$<|-NOTFOUND$")
    list(APPEND defs ${found})
    get_target_property(options ${lib} INTERFACE_COMPILE_OPTIONS)
    foreach(option IN LISTS options)
      if(option MATCHES "^-D(.+)")
        list(APPEND defs ${CMAKE_MATCH_1})
      elseif(option MATCHES "^-U")
        list(APPEND defs ${option})
      endif()
    endforeach()
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES defs)
  list(SORT defs)
  set(${out} "${defs}" PARENT_SCOPE)
endfunction()

# What clatter_use_pch decides for TARGET, deferred to the end of the folder that made it.
function(clatter_pick_pch target kind)
  set(donor clatter_${kind}_pch)
  clatter_linked_definitions(${target} mine)
  clatter_linked_definitions(${donor} theirs)
  if(mine STREQUAL theirs)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  else()
    get_target_property(headers ${donor} PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# clatter_library(NAME DIR [DEPS ...]): a static library of every .cpp under DIR.
function(clatter_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  clatter_use_pch(${name} lib)
endfunction()

# clatter_test(NAME DIR [DEPS ...]): one GoogleTest executable of every .cpp directly in DIR,
# discovered by CTest under names that start with "NAME." (so `ctest -R '^test_kit_sound\.'` picks
# one executable's tests). Tests run from the build folder; fixtures are found through
# CLATTER_SOURCE_DIR.
function(clatter_test name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE CLATTER_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  clatter_use_pch(${name} exe)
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
