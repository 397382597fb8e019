# Settings of the platform services the game talks to (their local stand-ins
# record what the game sends).

set(PRED_PUSH_APP_ID "6b1f4c2e-93d7-4a5e-b8f0-27c9e1d4a356" CACHE STRING
  "The game's application identifier in the push-notification service (a UUID)")
# CMake's regular expressions have no {n}: spell the groups out.
string(REPEAT "[0-9a-fA-F]" 4 hex4)
set(uuid_regex "^${hex4}${hex4}-${hex4}-${hex4}-${hex4}-${hex4}${hex4}${hex4}$")
if(NOT PRED_PUSH_APP_ID MATCHES "${uuid_regex}")
  message(FATAL_ERROR "PRED_PUSH_APP_ID must be a UUID (8-4-4-4-12 hexadecimal digits); it is \"${PRED_PUSH_APP_ID}\"")
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/pred_service_settings.h.in
  ${PRED_GEN_DIR}/pred_service_settings.h @ONLY)
