# The speaker EQ popup over the speaker management view: form and grid, output
# list, Q binding by band type, switching outputs, closing and its veil,
# placement on the screen and the title-bar drag.
rdq4_qtest(tst_SpeakerEqPopup Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerEqPopup.cpp ${CMAKE_CURRENT_LIST_DIR}/SpeakerManagementFixture.h
          ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS EditorLib EditorTestSupport)
