# Setup wizard: the answer record, its texts and allocation rules called on a
# wizard without its pages; and the first pages shown and driven offscreen.
set(wizard_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_SetupWizard Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizard.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h ${CMAKE_CURRENT_LIST_DIR}/WizardTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS ${wizard_libs})
rdq4_qtest(tst_SetupWizardPages Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizardPages.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h ${CMAKE_CURRENT_LIST_DIR}/WizardTestSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${wizard_libs})
# Texts the wizard's and the settings pages' forms break by hand, measured in
# the editor's own font against their labels and pages.
rdq4_qtest(tst_HandBrokenTexts Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_HandBrokenTexts.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardTestSupport.h
  LIBS ${wizard_libs})
