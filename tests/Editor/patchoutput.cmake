# The patch view and its output patch page: the page's form, the page over
# the fake API inside a main window, the right-drag range selection through
# real mouse events, and the view's two tabs.
set(patchoutput_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_OutputPatchForm Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OutputPatchForm.cpp ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h
  LIBS ${patchoutput_libs})
rdq4_qtest(tst_OutputPatchTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OutputPatchTab.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputPatchFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${patchoutput_libs})
rdq4_qtest(tst_OutputPatchRanges Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_OutputPatchRanges.cpp ${CMAKE_CURRENT_LIST_DIR}/OutputPatchFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${patchoutput_libs})
rdq4_qtest(tst_PatchView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PatchView.cpp ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h
  LIBS ${patchoutput_libs})
