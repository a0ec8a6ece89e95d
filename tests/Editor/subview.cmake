# The sub view: its form, the format, GPI-lock and LFE rules, talkback
# behaviour and the oscillator choices, over the fake parameter API.
rdq4_qtest(tst_SubView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SubView.cpp LIBS EditorLib EditorTestSupport)

# The snapshot list of the sub view over the real parameter API and scene
# library, inside the main window.
rdq4_qtest(tst_SubViewSnapshots Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SubViewSnapshots.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
