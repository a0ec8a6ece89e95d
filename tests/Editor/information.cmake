# The information view (network settings, nickname, connection and error
# information, enabling rules), the change passcode dialog and the firmware
# package update, the last two against the simulated processor in a private
# network namespace of their own.
rdq4_qtest(tst_InformationView Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InformationView.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_InformationOnline Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InformationOnline.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${PROJECT_SOURCE_DIR}/tests/RDQ4/OnlineHarness.h
  LIBS EditorLib EditorTestSupport SCPDevice SimProcessor PrivateNetwork)
target_include_directories(tst_InformationOnline PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4 ${PROJECT_SOURCE_DIR}/tests/support)

# Screen grabs of the view offline, online and as a Basic User, and of the
# Change Passcode dialog.
add_executable(information_screenshot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/tools/information_screenshot.cpp)
target_include_directories(information_screenshot PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4 ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(information_screenshot PRIVATE EditorLib SCPDevice SimProcessor)
