# Preference storage: the build secrets that key SecurePrefs, and bench_storage.

set(PRED_PREFS_PASSWORD "Vq7#mK2p!Lx9wR4z" CACHE STRING
  "Password keying the encrypted preferences (exactly 16 characters)")
set(PRED_PREFS_SALT "t8Jc@3nYe6Qh1sFb" CACHE STRING
  "Salt for the encrypted preferences key (exactly 16 characters)")

foreach(secret PRED_PREFS_PASSWORD PRED_PREFS_SALT)
  string(LENGTH "${${secret}}" secret_length)
  if(NOT secret_length EQUAL 16)
    # The value itself stays out of the message (and out of any CI log).
    message(FATAL_ERROR "${secret} must be exactly 16 characters (bytes); it has ${secret_length}")
  endif()
  string(HEX "${${secret}}" secret_hex)
  string(REGEX REPLACE "(..)" "'\\\\x\\1', " ${secret}_BYTES "${secret_hex}")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/pred_build_secrets.h.in
  ${PRED_GEN_DIR}/pred_build_secrets.h @ONLY)
unset(PRED_PREFS_PASSWORD_BYTES)
unset(PRED_PREFS_SALT_BYTES)

if(PRED_BENCH)
  find_package(benchmark REQUIRED)
  add_executable(bench_storage ${CMAKE_SOURCE_DIR}/bench/storage_bench.cpp)
  target_link_libraries(bench_storage PRIVATE pred_platform benchmark::benchmark)
endif()
