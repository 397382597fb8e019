# The flow tests' own content pack (a small scene and stand-in levels under
# tests/fixtures/flow), baked like the game's, and the wiring of test_flow.
if(PRED_TESTS)
  set(PRED_FLOW_FIXTURE_PACK ${CMAKE_BINARY_DIR}/fixtures/flow.pack)
  file(GLOB_RECURSE PRED_FLOW_FIXTURE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/flow/*)
  add_custom_command(
    OUTPUT ${PRED_FLOW_FIXTURE_PACK}
    COMMAND predicaments-bake --assets ${CMAKE_SOURCE_DIR}/tests/fixtures/flow --audio ${PRED_AUDIO_DIR}
            --font quicksand_bold=${PRED_FONT_FILE} --art-scale ${PRED_ART_SCALE} --out ${PRED_FLOW_FIXTURE_PACK}
    DEPENDS predicaments-bake ${PRED_FLOW_FIXTURE_FILES} ${PRED_AUDIO_MANIFEST}
    COMMENT "Baking the flow tests' content"
    VERBATIM)
  add_custom_target(pred_flow_fixture_pack ALL DEPENDS ${PRED_FLOW_FIXTURE_PACK})

  # test_flow is defined after this file is included.
  function(pred_flow_wire_tests)
    if(TARGET test_flow)
      add_dependencies(test_flow pred_flow_fixture_pack predicaments pred_pack)
      target_link_libraries(test_flow PRIVATE pred_app pred_bake)
      target_compile_definitions(test_flow PRIVATE PRED_FLOW_FIXTURE_PACK="${PRED_FLOW_FIXTURE_PACK}"
                                 PRED_AUDIO_DIR="${PRED_AUDIO_DIR}")
    endif()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pred_flow_wire_tests)
endif()
