# tavolux_add_test(NAME name SOURCES ... LIBS ... [OFFSCREEN])
# One GoogleTest program registered with CTest. The fixture folder reaches the
# test as TAVOLUX_FIXTURES so tests never depend on the current directory.
function(tavolux_add_test)
  cmake_parse_arguments(T "OFFSCREEN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE
    TAVOLUX_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TAVOLUX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "ASAN_OPTIONS=detect_leaks=0")
  if(T_OFFSCREEN)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
