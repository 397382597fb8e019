# The engine benchmark and the fixture scene it plays.
if(PRED_BENCH)
  find_package(benchmark REQUIRED)
  # The fixture scene baked for the driver benchmarks.
  set(PRED_FIXTURE_PACK ${CMAKE_BINARY_DIR}/fixtures/engine.pack)
  file(GLOB_RECURSE PRED_FIXTURE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/engine/*)
  add_custom_command(
    OUTPUT ${PRED_FIXTURE_PACK}
    COMMAND predicaments-bake --assets ${CMAKE_SOURCE_DIR}/tests/fixtures/engine
            --font quicksand_bold=${PRED_FONT_FILE} --out ${PRED_FIXTURE_PACK}
    DEPENDS predicaments-bake ${PRED_FIXTURE_FILES}
    COMMENT "Baking the engine fixture scene"
    VERBATIM)
  add_custom_target(pred_fixture_pack DEPENDS ${PRED_FIXTURE_PACK})

  add_executable(bench_engine ${CMAKE_SOURCE_DIR}/bench/engine_bench.cpp)
  target_link_libraries(bench_engine PRIVATE pred_app benchmark::benchmark)
  add_dependencies(bench_engine pred_fixture_pack predicaments)
  target_compile_definitions(bench_engine PRIVATE
    PRED_FIXTURE_PACK="${PRED_FIXTURE_PACK}" PRED_GAME_EXE="$<TARGET_FILE:predicaments>"
    PRED_GAME_PACK="${PRED_PACK}")
endif()
