# The front end's demo pack (tests/demo), the helper that bakes a content
# folder into a pack, and the render benchmark.

function(pred_bake_folder out_pack source_dir target comment)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${source_dir}/*.yaml ${source_dir}/*.svg)
  add_custom_command(
    OUTPUT ${out_pack}
    COMMAND predicaments-bake --assets ${source_dir} --font quicksand_bold=${PRED_FONT_FILE}
            --art-scale ${PRED_ART_SCALE} --out ${out_pack}
    DEPENDS predicaments-bake ${_sources}
    COMMENT "${comment}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out_pack})
endfunction()

set(PRED_DEMO_PACK ${CMAKE_BINARY_DIR}/demo.pack)
pred_bake_folder(${PRED_DEMO_PACK} ${CMAKE_SOURCE_DIR}/tests/demo pred_demo_pack "Baking the front-end demo")

if(PRED_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(bench_render ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
  target_link_libraries(bench_render PRIVATE pred_app benchmark::benchmark)
  add_dependencies(bench_render pred_demo_pack predicaments)
  target_compile_definitions(bench_render PRIVATE PRED_DEMO_PACK="${PRED_DEMO_PACK}"
    PRED_GAME_PACK="${PRED_PACK}" PRED_GAME_EXE="$<TARGET_FILE:predicaments>")
endif()
