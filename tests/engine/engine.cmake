# The exercise engine: state, drawing, scoring, level progression and its texts.
add_executable(test_engine ${CMAKE_CURRENT_LIST_DIR}/EngineTest.cpp ${CMAKE_CURRENT_LIST_DIR}/EngineSettingsTest.cpp)
target_link_libraries(test_engine PRIVATE engine test_common GTest::gtest_main)
gtest_discover_tests(test_engine DISCOVERY_MODE PRE_TEST)
