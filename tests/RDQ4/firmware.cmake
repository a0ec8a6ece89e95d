# Firmware package reading: archives made by Info-ZIP zip in the test, and a
# fuzz target over the package bytes.
rdq4_gtest(RDQ4FirmwarePackageTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwarePackageTest.cpp
  LIBS RDQ4)
rdq4_fuzz(rdq4_firmware_package_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FirmwarePackageFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/firmware_package)
