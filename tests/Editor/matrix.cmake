# The crosspoint grid and the matrix header base: cells, clicks, right drags and
# their menus, range writes, send-level editing, hover signals and styling.
set(matrix_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_MatrixController Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MatrixController.cpp LIBS ${matrix_libs})
rdq4_qtest(tst_AbstractMatrixModule Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_AbstractMatrixModule.cpp LIBS ${matrix_libs})
