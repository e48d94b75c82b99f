# Tests of the editor's renderer and the imported model (included from this folder's
# CMakeLists.txt).
add_executable(render_model_test ${CMAKE_CURRENT_LIST_DIR}/model_test.cpp)
target_link_libraries(render_model_test PRIVATE orvel_render GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_model_test DISCOVERY_MODE PRE_TEST)

add_executable(render_cxxx_test ${CMAKE_CURRENT_LIST_DIR}/cxxx_test.cpp)
target_link_libraries(render_cxxx_test PRIVATE orvel_render orvel_testfakes GTest::gtest_main
                      orvel_warnings)
gtest_discover_tests(render_cxxx_test DISCOVERY_MODE PRE_TEST)

# orvel-scene render, called directly and through the program.
# The offscreen view needs no display; it is still GL, so it carries the label.
add_executable(render_command_gltest ${CMAKE_CURRENT_LIST_DIR}/render_command_gltest.cpp)
target_link_libraries(render_command_gltest PRIVATE orvel_tool_render GTest::gtest_main
                      orvel_warnings)
target_compile_definitions(render_command_gltest PRIVATE
                           ORVEL_SCENE_TOOL="$<TARGET_FILE:orvel-scene>")
add_dependencies(render_command_gltest orvel-scene)
gtest_discover_tests(render_command_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)
add_test(NAME render_command_no_display
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                 $<TARGET_FILE:render_command_gltest> --gtest_filter=RenderCommand.CentreShowsTheSphere)
set_tests_properties(render_command_no_display PROPERTIES LABELS gl)

# The imported model's buffered drawing against the per-vertex form, in pixels; also run
# with no display at all.
add_executable(render_model_draw_gltest ${CMAKE_CURRENT_LIST_DIR}/model_draw_gltest.cpp)
target_link_libraries(render_model_draw_gltest PRIVATE orvel_render orvel_testfakes Qt6::Gui
                      GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_model_draw_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)
add_test(NAME render_model_draw_no_display
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                 $<TARGET_FILE:render_model_draw_gltest>)
set_tests_properties(render_model_draw_no_display PROPERTIES LABELS gl)

# Picking and the selection outline in pixels, on the offscreen view; also with no display.
add_executable(render_pick_gltest ${CMAKE_CURRENT_LIST_DIR}/pick_gltest.cpp)
target_link_libraries(render_pick_gltest PRIVATE orvel_render orvel_testfakes Qt6::Gui
                      GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_pick_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)
add_test(NAME render_pick_no_display
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                 $<TARGET_FILE:render_pick_gltest> --gtest_filter=Picking.TheNearerObjectWinsAndSlotsAreTold)
set_tests_properties(render_pick_no_display PROPERTIES LABELS gl)

# The view drawn into X windows of another owner; needs the X display.
add_executable(render_xwindow_gltest ${CMAKE_CURRENT_LIST_DIR}/xwindow_gltest.cpp)
target_link_libraries(render_xwindow_gltest PRIVATE orvel_view_x11 Qt6::Gui GTest::gtest_main
                      orvel_warnings)
gtest_discover_tests(render_xwindow_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)

# Frames recorded as command lists and replayed against frames drawn at once, in pixels.
add_executable(render_frame_replay_gltest ${CMAKE_CURRENT_LIST_DIR}/frame_replay_gltest.cpp)
target_link_libraries(render_frame_replay_gltest PRIVATE orvel_render orvel_testfakes Qt6::Gui
                      GTest::gtest_main orvel_warnings)
target_compile_definitions(render_frame_replay_gltest PRIVATE
                           ORVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
gtest_discover_tests(render_frame_replay_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)

# Mesh models loaded from their files, in pixels.
add_executable(render_mesh_draw_gltest ${CMAKE_CURRENT_LIST_DIR}/mesh_draw_gltest.cpp)
target_link_libraries(render_mesh_draw_gltest PRIVATE orvel_render orvel_testfakes Qt6::Gui
                      GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_mesh_draw_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)

# Wire solids lit by their own normals, whatever was drawn before them, in pixels.
add_executable(render_wire_light_gltest ${CMAKE_CURRENT_LIST_DIR}/wire_light_gltest.cpp)
target_link_libraries(render_wire_light_gltest PRIVATE orvel_render orvel_testfakes Qt6::Gui
                      GTest::gtest_main orvel_warnings)
gtest_discover_tests(render_wire_light_gltest DISCOVERY_MODE PRE_TEST PROPERTIES LABELS gl)
