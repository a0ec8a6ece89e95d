# The processor model's outgoing queue and synchronisation.
rdq4_gtest(RDQ4DeviceQueueTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceQueueTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4)
