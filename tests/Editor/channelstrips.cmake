# The channel strips, the channel section and the user-assignable key panel.
set(channelstrips_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_CustomSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CustomSection.cpp LIBS ${channelstrips_libs})
