# Channel copy and paste, matrix batch, and the parameter API's coupling with
# an attached processor model.
rdq4_gtest(RDQ4AttachTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChannelEditTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/MatrixBatchTest.cpp
  LIBS RDQ4)

rdq4_gtest(RDQ4DeviceAttachTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceAttachTest.cpp
  LIBS RDQ4)

rdq4_gtest(RDQ4DeviceAttachThreadTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceAttachThreadTest.cpp
  LIBS RDQ4
  LABELS tsan)

# The whole core against the simulated processor, as the editor drives it;
# enters a private network namespace of its own (discovery broadcasts).
add_executable(RDQ4OnlineEndToEndTest ${CMAKE_CURRENT_LIST_DIR}/OnlineEndToEndTest.cpp ${CMAKE_CURRENT_LIST_DIR}/OnlineHarness.h)
target_link_libraries(RDQ4OnlineEndToEndTest PRIVATE RDQ4 SCPDevice SimProcessor GTest::gtest GTest::gmock Threads::Threads)
target_link_libraries(RDQ4OnlineEndToEndTest PRIVATE PrivateNetwork)
gtest_discover_tests(RDQ4OnlineEndToEndTest TEST_PREFIX "RDQ4." DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS tsan TIMEOUT 300 RUN_SERIAL TRUE)
rdq4_tsan_target(RDQ4OnlineEndToEndTest)

# The status, meter, synchronisation and firmware observers handed over while
# they are called: the rules, then the whole link under load.
rdq4_gtest(RDQ4ObserverHandoverTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceObserverHandoverTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SyncFakes.h
  LIBS RDQ4 SCPDevice SimProcessor
  LABELS tsan)
