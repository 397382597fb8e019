# Sprite rasteriser / atlas packer used by the asset bake, plus a preview tool.
file(GLOB PRED_ART_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/bake/art/*.cpp)
list(FILTER PRED_ART_SRC EXCLUDE REGEX "/preview_main\\.cpp$")
add_library(pred_art STATIC ${PRED_ART_SRC})
target_include_directories(pred_art PUBLIC ${CMAKE_SOURCE_DIR}/tools/bake)
target_link_libraries(pred_art PUBLIC PkgConfig::RSVG)

# art_preview: contact sheets, the person rig and the room finishes (see the tool's usage).
add_executable(art_preview ${CMAKE_SOURCE_DIR}/tools/bake/art/preview_main.cpp)
target_link_libraries(art_preview PRIVATE pred_art)
