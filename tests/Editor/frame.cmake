# Main window frame: views, shortcuts, fonts, widget-tree operations, the
# scroll-bar style.
set(frame_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_EditorWindowFrame Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorWindowFrame.cpp LIBS ${frame_libs})
rdq4_qtest(tst_EditorFonts Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorFonts.cpp LIBS ${frame_libs})
rdq4_qtest(tst_EditorStyle Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorStyle.cpp LIBS ${frame_libs})

