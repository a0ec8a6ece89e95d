# The speaker matrix view: its input rows (filter summary, user rights,
# source), the form, speaker-set columns and the rate layout, and the range
# selection over the source buttons through real mouse events.
set(speakermatrix_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_SpeakerMatrixInput Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixInput.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerMatrixFixture.h
  LIBS ${speakermatrix_libs})
rdq4_qtest(tst_SpeakerMatrixSelection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixSelection.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerMatrixFixture.h
  LIBS ${speakermatrix_libs})
rdq4_qtest(tst_SpeakerMatrixView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixView.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerMatrixFixture.h
  LIBS ${speakermatrix_libs})
