# Setup wizard: the cue mix and talkback microphone pages on a real wizard,
# reached by Next and driven offscreen through their menus.
rdq4_qtest(tst_SetupWizardCuePages Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizardCuePages.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS EditorLib EditorTestSupport)
