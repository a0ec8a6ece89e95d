# Parameter-bound controls: binding, push buttons, button groups and tab buttons.
set(controls_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_AbstractController Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AbstractController.cpp ${CMAKE_CURRENT_LIST_DIR}/forms/ControllerTestForm.ui
  LIBS ${controls_libs})
set_target_properties(tst_AbstractController PROPERTIES AUTOUIC ON
  AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_LIST_DIR}/forms)
rdq4_qtest(tst_PushButtonControllers Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PushButtonControllers.cpp LIBS ${controls_libs})
rdq4_qtest(tst_ButtonGroupController Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ButtonGroupController.cpp LIBS ${controls_libs})
# Also in the ThreadSanitizer pass (label tsan); Qt itself is not instrumented there.
rdq4_qtest(tst_ControllerThreads Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ControllerThreads.cpp LIBS ${controls_libs} LABELS tsan)
if(RDQ4_TSAN)
  # Qt is not instrumented; tests/support/tsan.supp says what that hides.
  set_property(TEST Editor.tst_ControllerThreads APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
endif()
