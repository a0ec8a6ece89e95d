# The EQ graph base, the meter bar and the small shared widgets.
set(eqgraph_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_EqualizerGraphWidget Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EqualizerGraphWidget.cpp LIBS ${eqgraph_libs})
rdq4_qtest(tst_MeterWidgets Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MeterWidgets.cpp LIBS ${eqgraph_libs})
rdq4_qtest(tst_SmallWidgets Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SmallWidgets.cpp LIBS ${eqgraph_libs})
