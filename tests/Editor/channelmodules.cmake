# The channel module base, the compressor graph, the gain-reduction bar and the
# channel filter and EQ graph.
set(channelmodules_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_ChannelStripModule Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChannelStripModule.cpp ${CMAKE_CURRENT_LIST_DIR}/ChannelTestSupport.h
  LIBS ${channelmodules_libs})
rdq4_qtest(tst_CompressorGraph Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_CompressorGraph.cpp ${CMAKE_CURRENT_LIST_DIR}/ChannelTestSupport.h
  LIBS ${channelmodules_libs})
rdq4_qtest(tst_ChannelEqGraph Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChannelEqGraph.cpp ${CMAKE_CURRENT_LIST_DIR}/ChannelTestSupport.h
  LIBS ${channelmodules_libs})
