# The processor model: protocol paths, line grammar, value cache, status and meters.
rdq4_gtest(RDQ4DeviceModelTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ItemPathTableTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProtocolTextTest.cpp
  LIBS RDQ4)
