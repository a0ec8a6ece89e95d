# The monitor matrix view: label blocks and what they write, the rate layout,
# names, cue colours, headers and worker-thread values; the range selection
# over the source buttons and the highlight bands, through real mouse events.
set(monitormatrix_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_MonitorMatrixView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MonitorMatrixView.cpp ${CMAKE_CURRENT_LIST_DIR}/MonitorMatrixFixture.h
  LIBS ${monitormatrix_libs})
rdq4_qtest(tst_MonitorMatrixSelection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MonitorMatrixSelection.cpp ${CMAKE_CURRENT_LIST_DIR}/MonitorMatrixFixture.h
  LIBS ${monitormatrix_libs})
