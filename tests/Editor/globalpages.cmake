# The GPI and IO Label pages of the global settings.
rdq4_qtest(tst_GPISettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_GPISettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_IOLabelSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_IOLabelSettingsTab.cpp
  LIBS EditorLib EditorTestSupport)
