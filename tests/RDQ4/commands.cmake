# Scene, snapshot and device commands and the firmware update, against the
# simulated processor (its thread, TFTP tasks and the test's own).
rdq4_gtest(RDQ4DeviceCommandsTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceCommandsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/FirmwareUpdateTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SimLinkHarness.h
          ${CMAKE_CURRENT_LIST_DIR}/DeviceModelFakes.h
  LIBS RDQ4 SimProcessor
  LABELS tsan)

rdq4_fuzz(rdq4_device_command_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeviceCommandFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/device_command)
