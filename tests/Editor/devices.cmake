# The device-selection dialog: its form and interface filter without a device
# list, and the whole dialog against the simulated processor (discovery on
# loopback inside a private network namespace, which the program enters
# itself when it is not in one).
rdq4_qtest(tst_SelectDeviceDialog Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectDeviceDialog.cpp
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_SelectDeviceOnline Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectDeviceOnline.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS EditorLib EditorTestSupport SCPDevice SimProcessor PrivateNetwork LABELS tsan)
target_include_directories(tst_SelectDeviceOnline PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4)
