# The main view: its sections and the channel meters against a processor
# model over a recording link; the centre section with its two tabs; and the
# view destroyed while meters stream (also in the ThreadSanitizer pass, label
# tsan; Qt itself is not instrumented there).
rdq4_qtest(tst_MainView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainView.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_MainViewThreads Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MainViewThreads.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport LABELS tsan)
if(RDQ4_TSAN)
  # Qt is not instrumented; tests/support/tsan.supp says what that hides (a
  # thread of Qt's own waking a wait condition that Qt destroys at exit).
  set_property(TEST Editor.tst_MainViewThreads APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
endif()
rdq4_qtest(tst_CenterSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CenterSection.cpp LIBS EditorLib EditorTestSupport)
