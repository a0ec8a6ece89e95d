# The System page of the scene settings.
rdq4_qtest(tst_SystemSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SystemSettingsTab.cpp
  LIBS EditorLib EditorTestSupport)
