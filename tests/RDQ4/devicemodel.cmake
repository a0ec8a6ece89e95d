# The processor model: protocol paths, line grammar, value cache, status and meters.
rdq4_gtest(RDQ4DeviceModelTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemPathTableTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProtocolTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DeviceModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4)

# Registered by hand so it carries the "tsan" label.
add_executable(RDQ4DeviceModelThreadTest ${CMAKE_CURRENT_LIST_DIR}/DeviceModelThreadTest.cpp)
target_link_libraries(RDQ4DeviceModelThreadTest PRIVATE RDQ4 GTest::gtest_main Threads::Threads)
add_test(NAME RDQ4.DeviceModelThreads.LinesGettersAndFlagsFromTwoThreads COMMAND RDQ4DeviceModelThreadTest)
set_tests_properties(RDQ4.DeviceModelThreads.LinesGettersAndFlagsFromTwoThreads
  PROPERTIES LABELS "RDQ4;tsan" TIMEOUT 300)

rdq4_fuzz(rdq4_device_line_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceLineFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/device_line)
