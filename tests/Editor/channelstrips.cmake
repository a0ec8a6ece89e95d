# The channel strips, the channel section and the user-assignable key panel.
set(channelstrips_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_CustomSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CustomSection.cpp LIBS ${channelstrips_libs})
rdq4_qtest(tst_ChannelStrip Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChannelStrip.cpp ${CMAKE_CURRENT_LIST_DIR}/StripTestSupport.h
  LIBS ${channelstrips_libs})
rdq4_qtest(tst_ChannelSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChannelSection.cpp ${CMAKE_CURRENT_LIST_DIR}/StripTestSupport.h
  LIBS ${channelstrips_libs})
