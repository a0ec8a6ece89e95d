# The MISC page of the scene settings: its form, the type texts and speaker-set
# letters of the output labels, the outputs hidden by the sample rate, and the
# label validator; the scene list with its operations; the sample-rate change.
rdq4_qtest(tst_MISCSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MISCSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
  LIBS EditorLib EditorTestSupport)
foreach(program tst_MISCSceneList tst_MISCSampleRate)
  rdq4_qtest(${program} Editor
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${program}.cpp ${CMAKE_CURRENT_LIST_DIR}/MISCPageFixture.h
      ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
      ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
    LIBS EditorLib EditorTestSupport)
endforeach()
