# The MISC page of the scene settings: its form, the type texts and speaker-set
# letters of the output labels, the outputs hidden by the sample rate, and the
# label validator.
rdq4_qtest(tst_MISCSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MISCSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
  LIBS EditorLib EditorTestSupport)
