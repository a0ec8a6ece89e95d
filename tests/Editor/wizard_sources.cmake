# Setup wizard: the monitor source and speaker set pages on a real wizard,
# driven offscreen through their menus, label editors and Next and Back.
rdq4_qtest(tst_SetupWizardSourcePages Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizardSourcePages.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS EditorLib EditorTestSupport)
