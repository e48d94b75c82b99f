# Tests of the editor's renderer and the imported model (included from this folder's
# CMakeLists.txt).
add_executable(render_model_test ${CMAKE_CURRENT_LIST_DIR}/model_test.cpp)
target_link_libraries(render_model_test PRIVATE orvel_render GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_model_test DISCOVERY_MODE PRE_TEST)

add_executable(render_cxxx_test ${CMAKE_CURRENT_LIST_DIR}/cxxx_test.cpp)
target_link_libraries(render_cxxx_test PRIVATE orvel_render orvel_testfakes GTest::gtest_main
                      orvel_warnings)
gtest_discover_tests(render_cxxx_test DISCOVERY_MODE PRE_TEST)
