# The browser build's libraries: built from Debian's source packages by
# scripts/web-libs into PRED_WEB_DEPS/<name>-<version>/. They stand in for
# the desktop's pkg-config targets under the same names, so the engine and
# game libraries are defined once for both.
set(PRED_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps CACHE PATH "Where scripts/web-libs put the web libraries")

function(pred_web_dep target name)
  file(GLOB dirs LIST_DIRECTORIES true ${PRED_WEB_DEPS}/${name}-[0-9]*)
  list(SORT dirs)
  list(POP_BACK dirs dir)
  if(NOT dir OR NOT EXISTS ${dir}/.built)
    message(FATAL_ERROR "no built ${name} under ${PRED_WEB_DEPS}: run scripts/web-libs first")
  endif()
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs ${dir}/lib/lib${lib}.a)
  endforeach()
  set(includes ${dir}/include)
  foreach(sub SDL2 freetype2)
    if(IS_DIRECTORY ${dir}/include/${sub})
      list(APPEND includes ${dir}/include/${sub})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

pred_web_dep(PkgConfig::SQLITE3 sqlite sqlite3)
pred_web_dep(PkgConfig::SODIUM sodium sodium)
pred_web_dep(pred_web_sdl2 sdl2 SDL2)
pred_web_dep(pred_web_freetype freetype freetype)
pred_web_dep(pred_web_ogg ogg ogg)
pred_web_dep(PkgConfig::SDL2_TTF sdl2_ttf SDL2_ttf)
pred_web_dep(PkgConfig::SDL2_IMAGE sdl2_image SDL2_image)
pred_web_dep(PkgConfig::VORBIS vorbis vorbis)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE pred_web_sdl2)
# Static libraries: each after the ones that use it.
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE pred_web_sdl2 pred_web_freetype)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE pred_web_sdl2)
target_link_libraries(PkgConfig::VORBIS INTERFACE pred_web_ogg)
add_library(Threads::Threads INTERFACE IMPORTED)  # a page has one thread

# The game's engine reports failing calls as C++ exceptions and catches them
# at each callback; emscripten leaves catching off unless asked.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
