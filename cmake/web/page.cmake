# The page's program: game.js + game.wasm, from the same app library as the
# desktop, with src/app/WebMain.cpp as its main. scripts/web puts them beside
# the page (src/app/web/) and the pack in build/web/.
set(PRED_TESTS OFF)
set(PRED_BENCH OFF)
include(${CMAKE_SOURCE_DIR}/cmake/storage.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/services.cmake)
include(${CMAKE_SOURCE_DIR}/cmake/app.cmake)

add_executable(predicaments ${CMAKE_SOURCE_DIR}/src/app/WebMain.cpp)
target_link_libraries(predicaments PRIVATE pred_app)
set_target_properties(predicaments PROPERTIES OUTPUT_NAME game SUFFIX .js)
target_link_options(predicaments PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,addRunDependency,removeRunDependency
  -sEXPORTED_FUNCTIONS=_main
  # The page loads the pack itself (with a progress bar) before main runs.
  -sINVOKE_RUN=1
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=1)

# Most of each file's compile time is reading the engine's headers (the
# optimiser hardly shows): the page's build reads them once per library.
target_precompile_headers(pred_game PRIVATE <functional> <map> <memory> <string> <unordered_map> <vector>
  ${CMAKE_SOURCE_DIR}/src/platform/Engine.h)
target_precompile_headers(pred_platform REUSE_FROM pred_game)
