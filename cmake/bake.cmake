# The content bake: a library (the tests use it too) and the tool, and the
# custom command that re-bakes the pack whenever a source changes.
file(GLOB PRED_BAKE_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/bake/*.cpp)
list(FILTER PRED_BAKE_SRC EXCLUDE REGEX "/main\\.cpp$")
add_library(pred_bake STATIC ${PRED_BAKE_SRC})
target_include_directories(pred_bake PUBLIC ${CMAKE_SOURCE_DIR}/tools/bake)
target_link_libraries(pred_bake PUBLIC pred_game pred_art PkgConfig::YAMLCPP)

add_executable(predicaments-bake ${CMAKE_SOURCE_DIR}/tools/bake/main.cpp)
target_link_libraries(predicaments-bake PRIVATE pred_bake)

set(PRED_FONT_FILE /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf CACHE FILEPATH "The game's rounded font")
set(PRED_ART_SCALE 0.5 CACHE STRING "Pixels per canvas unit in the baked art")
set(PRED_PACK ${CMAKE_BINARY_DIR}/pack/game.pack)
file(GLOB_RECURSE PRED_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(_pred_audio_args)
set(_pred_audio_deps)
if(DEFINED PRED_AUDIO_DIR)
  set(_pred_audio_args --audio ${PRED_AUDIO_DIR})
  set(_pred_audio_deps ${PRED_AUDIO_MANIFEST})
endif()
add_custom_command(
  OUTPUT ${PRED_PACK}
  COMMAND predicaments-bake --assets ${CMAKE_SOURCE_DIR}/assets ${_pred_audio_args}
          --font quicksand_bold=${PRED_FONT_FILE} --art-scale ${PRED_ART_SCALE} --start-scene Game --out ${PRED_PACK}
  DEPENDS predicaments-bake ${PRED_ASSET_FILES} ${_pred_audio_deps}
  COMMENT "Baking the game's content"
  VERBATIM)
add_custom_target(pred_pack ALL DEPENDS ${PRED_PACK})
