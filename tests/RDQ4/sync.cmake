# The processor model's outgoing queue and synchronisation.
rdq4_gtest(RDQ4DeviceQueueTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceQueueTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4)

rdq4_gtest(RDQ4DeviceSyncTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceSyncTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SyncFakes.h
  LIBS RDQ4)

# Against the simulated processor: a TCP link, TFTP between two threads.
rdq4_gtest(RDQ4SyncEndToEndTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SyncEndToEndTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DeviceSyncThreadTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SyncFakes.h
  LIBS RDQ4 SimProcessor
  LABELS tsan)

# Over the real control link (loopback addresses of its own, port 49280).
rdq4_gtest(RDQ4SyncLinkTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceSyncLinkTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SyncFakes.h
  LIBS RDQ4 SCPDevice SimProcessor
  LABELS tsan)
