# Setup wizard: its summary page on a real wizard, and New with the wizard:
# the appliers' writes on the real parameter memory and New driven offscreen
# from the question through every page to Finish or Cancel.
rdq4_qtest(tst_SetupWizardSummary Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizardSummary.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h
    ${CMAKE_CURRENT_LIST_DIR}/WizardApplierTable.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_SetupWizardNew Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SetupWizardNew.cpp ${CMAKE_CURRENT_LIST_DIR}/WizardRecord.h
    ${CMAKE_CURRENT_LIST_DIR}/WizardApplierTable.h ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS EditorLib EditorTestSupport)
# The LFE trim is written as a value text under a comma-decimal locale: the
# one the value-text tests compile at build time when the machine lacks it.
target_compile_definitions(tst_SetupWizardNew PRIVATE
  RDQ4_COMMA_LOCALE_DIR="${PROJECT_BINARY_DIR}/tests/RDQ4/presentation_locale")
if(TARGET rdq4_presentation_locale)
  add_dependencies(tst_SetupWizardNew rdq4_presentation_locale)
endif()
