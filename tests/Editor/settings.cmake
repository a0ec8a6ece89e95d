# Settings view: the tab containers, the forwarding of the window's calls, and
# the General page with its word clock status.
set(settings_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_SettingsView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SettingsView.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorTestEnvironment.h
  LIBS ${settings_libs})
rdq4_qtest(tst_GeneralSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_GeneralSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${settings_libs})
