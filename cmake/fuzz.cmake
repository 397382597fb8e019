# The fuzz pass: generated driver scripts against the game and content
# mutants against the check (scripts/test runs it with a fixed seed).
add_executable(predicaments-fuzz ${CMAKE_SOURCE_DIR}/tools/fuzz/main.cpp)
target_include_directories(predicaments-fuzz PRIVATE ${CMAKE_SOURCE_DIR}/tools/fuzz)
target_link_libraries(predicaments-fuzz PRIVATE Threads::Threads)
