# The device-selection dialog: its form and interface filter without a device
# list, and the whole dialog against the simulated processor (discovery on
# loopback inside a private network namespace, which the program enters
# itself when it is not in one).
rdq4_qtest(tst_SelectDeviceDialog Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectDeviceDialog.cpp
  LIBS EditorLib EditorTestSupport)
