# The robustness tests run the built game and the bake, and use the app and
# bake libraries in process.
function(pred_robust_wire_tests)
  if(TARGET test_robust)
    target_link_libraries(test_robust PRIVATE pred_app pred_bake)
    add_dependencies(test_robust predicaments predicaments-bake pred_pack)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pred_robust_wire_tests)
