# The processor model: protocol paths, line grammar, value cache, status and meters.
rdq4_gtest(RDQ4DeviceModelTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemPathTableTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProtocolTextTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DeviceModelTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4)

rdq4_gtest(RDQ4DeviceModelThreadTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceModelThreadTest.cpp ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4
  LABELS tsan)

rdq4_fuzz(rdq4_device_line_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceLineFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/device_line)
