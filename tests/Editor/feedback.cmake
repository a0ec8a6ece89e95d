# Connection, synchronisation and firmware-update feedback, the passcode
# dialog, alarms, emergency mode and the scene button.
rdq4_qtest(tst_EditorFeedback Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorFeedback.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_EditorAlarms Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorAlarms.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)

# Screen grabs of covers, alarm icon, emergency label, File menu and passcode dialog.
add_executable(feedback_screenshot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/tools/feedback_screenshot.cpp)
target_include_directories(feedback_screenshot PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(feedback_screenshot PRIVATE EditorLib)
