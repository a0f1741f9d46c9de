add_executable(test_toolkit_controls
    controls_tree.cpp
    controls_input.cpp
    controls_loop.cpp
    controls_messages.cpp
    controls_keys.cpp
    controls_render.cpp
    controls_exercise.cpp
    controls_seams.cpp
    controls_editing.cpp
    controls_dialogs.cpp)
target_link_libraries(test_toolkit_controls PRIVATE toolkit GTest::gtest_main)
gtest_discover_tests(test_toolkit_controls DISCOVERY_MODE PRE_TEST)
