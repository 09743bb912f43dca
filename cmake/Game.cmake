# add_game(NAME <executable> DATA_DIR <folder> SCRIPTS <library>): the executable of one game.
#
# Every game is the same program: the process entry (src/main.cpp) with the engine, its platform
# layer, the physics library and the runtime. What makes it one game rather than another is its
# scripts library SCRIPTS, which defines scripts::registerAllClasses() (scripts/ClassList.h: the
# engine's classes, the game's behaviours and its configuration class), and its data folder
# DATA_DIR (the manifest and assets/). The executable is made in the binary folder of the
# CMakeLists that calls add_game. The game makes its executable's folder the working directory at
# start and reads its files from there, so building the executable also copies DATA_DIR beside it
# whenever a file in DATA_DIR changed (a file removed from DATA_DIR stays in the copy).
function(add_game)
  cmake_parse_arguments(PARSE_ARGV 0 GAME "" "NAME;DATA_DIR;SCRIPTS" "")
  foreach(arg NAME DATA_DIR SCRIPTS)
    if(NOT GAME_${arg})
      message(FATAL_ERROR "add_game: ${arg} is missing")
    endif()
  endforeach()
  if(GAME_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_game: unknown arguments ${GAME_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT EXISTS ${GAME_DATA_DIR}/manifest)
    message(FATAL_ERROR "add_game: ${GAME_DATA_DIR} holds no manifest")
  endif()
  add_executable(${GAME_NAME} ${CMAKE_SOURCE_DIR}/src/main.cpp)
  target_include_directories(${GAME_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${GAME_NAME} PRIVATE ${GAME_SCRIPTS} engine physics2d kit rt)

  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${GAME_DATA_DIR}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${GAME_NAME}-data.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GAME_DATA_DIR} $<TARGET_FILE_DIR:${GAME_NAME}>
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "Copying the files of ${GAME_NAME} beside it")
  add_custom_target(${GAME_NAME}_data DEPENDS ${stamp})
  add_dependencies(${GAME_NAME} ${GAME_NAME}_data)
endfunction()
