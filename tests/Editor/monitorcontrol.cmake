# The main view's centre: the monitor-control tab over the real parameter API.
rdq4_qtest(tst_MonitorControlTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MonitorControlTab.cpp ${CMAKE_CURRENT_LIST_DIR}/ChannelTestSupport.h
  LIBS EditorLib EditorTestSupport)
