# The game executable and, for the tests, the same app code as a library.
file(GLOB PRED_APP_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER PRED_APP_SRC EXCLUDE REGEX "/(main|WebMain)\\.cpp$")
add_library(pred_app STATIC ${PRED_APP_SRC})
target_link_libraries(pred_app PUBLIC pred_game pred_backend)
target_compile_definitions(pred_app PUBLIC PRED_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

if(EMSCRIPTEN)
  return()  # the page's program is made in cmake/web/page.cmake
endif()
add_executable(predicaments ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_link_libraries(predicaments PRIVATE pred_app)
add_dependencies(predicaments predicaments-bake pred_pack)
