# Audio pack: every clip is synthesised at build time by predicaments-audiogen,
# so the repository carries code, not recordings.
file(GLOB PRED_AUDIOGEN_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/audiogen/*.cpp)
add_executable(predicaments-audiogen ${PRED_AUDIOGEN_SRC})
# The encoder calls libvorbis and libogg directly, which the shared VORBIS
# target (vorbisfile + vorbisenc) does not put on the link line.
pkg_check_modules(PRED_AUDIOGEN_CODEC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(predicaments-audiogen PRIVATE PkgConfig::PRED_AUDIOGEN_CODEC Threads::Threads)

set(PRED_AUDIO_DIR ${CMAKE_BINARY_DIR}/gen/audio)
set(PRED_AUDIO_MANIFEST ${PRED_AUDIO_DIR}/audio_manifest.txt)

# The manifest is written last, after every clip, so it stands for the pack.
add_custom_command(
  OUTPUT ${PRED_AUDIO_MANIFEST}
  COMMAND predicaments-audiogen ${PRED_AUDIO_DIR}
  DEPENDS predicaments-audiogen
  COMMENT "Synthesising the audio pack into ${PRED_AUDIO_DIR}"
  VERBATIM)
add_custom_target(pred_audio_assets ALL DEPENDS ${PRED_AUDIO_MANIFEST})

# The audio tests read the generated pack; test_audio is defined after this
# file is included, so the link is made once the whole directory is processed.
function(_pred_audio_link_tests)
  if(TARGET test_audio)
    add_dependencies(test_audio pred_audio_assets)
    target_compile_definitions(test_audio PRIVATE
      PRED_AUDIOGEN_EXE="$<TARGET_FILE:predicaments-audiogen>")
    # The decoder tests encode their own fixtures with the generator's encoders.
    target_sources(test_audio PRIVATE ${CMAKE_SOURCE_DIR}/tools/audiogen/Encode.cpp)
    target_include_directories(test_audio PRIVATE ${CMAKE_SOURCE_DIR}/tools)
    target_link_libraries(test_audio PRIVATE PkgConfig::PRED_AUDIOGEN_CODEC)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _pred_audio_link_tests)
