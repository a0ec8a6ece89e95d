# The Monitor Matrix page of the scene settings.
rdq4_qtest(tst_MonitorMatrixSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MonitorMatrixSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
  LIBS EditorLib EditorTestSupport)
