# The behaviour of the Speaker Matrix page of the scene settings: its rows and
# speaker allocation, and its right-button ranges.
rdq4_qtest(tst_SpeakerMatrixSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixSettingsTab.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SpeakerMatrixSettingsPageFixture.h ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_SpeakerMatrixRanges Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixRanges.cpp
          ${CMAKE_CURRENT_LIST_DIR}/SpeakerMatrixSettingsPageFixture.h ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
          ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
  LIBS EditorLib EditorTestSupport)
