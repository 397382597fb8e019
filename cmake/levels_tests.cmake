# The level scenario tests drive the built game and read its pack; the glass
# test also runs the app in process.
function(pred_levels_tests_setup)
  if(TARGET test_levels)
    target_link_libraries(test_levels PRIVATE pred_app)
    add_dependencies(test_levels predicaments pred_pack)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL pred_levels_tests_setup)
