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
