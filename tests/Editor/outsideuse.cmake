# Faults a user, a hostile file and a hostile processor would meet: locks
# that follow a change of the user type, names shown as plain text on every
# path, and a lock the processor reports reaching the views (against the
# simulated processor, in a private network namespace of its own).
set(outsideuse_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_UserTypeLocks Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserTypeLocks.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS ${outsideuse_libs})
rdq4_qtest(tst_PlainNames Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PlainNames.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
          ${CMAKE_CURRENT_LIST_DIR}/ShownText.h ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS ${outsideuse_libs})
rdq4_qtest(tst_ProcessorLocks Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ProcessorLocks.cpp ${PROJECT_SOURCE_DIR}/tests/RDQ4/OnlineHarness.h
  LIBS ${outsideuse_libs} SCPDevice SimProcessor PrivateNetwork)
target_include_directories(tst_ProcessorLocks PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4 ${PROJECT_SOURCE_DIR}/tests/support)
