# The Speaker Matrix page of the scene settings.
rdq4_qtest(tst_SpeakerMatrixSettingsForm Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixSettingsForm.cpp
  LIBS EditorLib EditorTestSupport)
