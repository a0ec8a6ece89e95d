# Fader, knob, and the text label, text field and multi-line name controls:
# geometry, mouse, wheel and keyboard editing, and their inline editors.
set(valuecontrols_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_FaderController Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_FaderController.cpp LIBS ${valuecontrols_libs})
rdq4_qtest(tst_KnobController Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_KnobController.cpp LIBS ${valuecontrols_libs})
rdq4_qtest(tst_TextControllers Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TextControllers.cpp LIBS ${valuecontrols_libs})
