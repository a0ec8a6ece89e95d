# The sub view: its form, the format, GPI-lock and LFE rules, talkback
# behaviour and the oscillator choices, over the fake parameter API.
rdq4_qtest(tst_SubView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SubView.cpp LIBS EditorLib EditorTestSupport)
