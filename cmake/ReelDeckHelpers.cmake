# reeldeck_add_test(NAME SOURCES... LIBS... [QT] [OWN_MAIN])
# One test executable per call, registered with ctest. QT tests run on the
# offscreen platform and with leak detection off, since the platform plugins
# keep process-lifetime allocations. OWN_MAIN: the sources or libraries bring
# main() (Qt tests that must create their application object first).
function(reeldeck_add_test name)
  cmake_parse_arguments(ARG "QT;OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Movies that keep shared objects write below the build folder, never the user's.
  set(env "REELDECK_CORPUS=${PROJECT_SOURCE_DIR}/../shared/corpus" "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/test-data-home")
  if(ARG_QT)
    # The web engine runs in these tests too. Its own library frees some
    # objects through a base of another size, which the sanitizer would stop
    # on, so that one check is off; and as root its sandbox cannot run.
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0"
         "QTWEBENGINE_DISABLE_SANDBOX=1")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
endfunction()
