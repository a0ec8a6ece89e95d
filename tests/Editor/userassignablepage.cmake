# The User Assignable page's behaviour in a real window: its key refresh,
# choices, label validator, marker and colour popup; and its right-button
# range selection.
rdq4_qtest(tst_UserAssignableSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserAssignableSettingsTab.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserAssignableFixture.h ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_UserAssignableRanges Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserAssignableRanges.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserAssignableFixture.h ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
    ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h ${CMAKE_CURRENT_LIST_DIR}/RecordingSink.h
  LIBS EditorLib EditorTestSupport)
