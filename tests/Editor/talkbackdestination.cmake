# The Talkback Destination page of the scene settings.
rdq4_qtest(tst_TalkbackDestinationSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_TalkbackDestinationSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
    ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
  LIBS EditorLib EditorTestSupport)
