add_executable(test_toolkit_base base_text.cpp base_time.cpp base_system.cpp base_number.cpp)
target_link_libraries(test_toolkit_base PRIVATE toolkit GTest::gtest_main)
gtest_discover_tests(test_toolkit_base DISCOVERY_MODE PRE_TEST)
