# The input patch page: its form, the page over the fake API inside a main
# window, and the right-drag range selection through real mouse events.
set(patchinput_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_InputPatchForm Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InputPatchForm.cpp ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h
  LIBS ${patchinput_libs})
rdq4_qtest(tst_InputPatchTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InputPatchTab.cpp ${CMAKE_CURRENT_LIST_DIR}/InputPatchFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${patchinput_libs})
rdq4_qtest(tst_InputPatchRanges Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InputPatchRanges.cpp ${CMAKE_CURRENT_LIST_DIR}/InputPatchFixture.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${patchinput_libs})
