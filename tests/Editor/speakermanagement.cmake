# The speaker management view: rows, rate and speaker-set locks, the EQ band
# cells; the right-button range selection, copy and paste and the direct-send
# range source menu, through real mouse events.
set(speakermanagement_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_SpeakerManagementView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerManagementView.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerManagementFixture.h
  LIBS ${speakermanagement_libs})
rdq4_qtest(tst_SpeakerManagementCopyPaste Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerManagementCopyPaste.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerManagementFixture.h
         ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS ${speakermanagement_libs})
