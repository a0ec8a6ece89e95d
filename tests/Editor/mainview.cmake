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
