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
