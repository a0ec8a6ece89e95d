# The meter strip: column names, bus header, SOLO/MUTE and oscillator looks,
# column order and drag and drop; its meter stream against the simulated
# processor; and its thread hops and teardown while meters stream.
rdq4_qtest(tst_MeterSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MeterSection.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
# Against the simulated processor; enters a private network namespace of its
# own (discovery broadcasts).
rdq4_qtest(tst_MeterStream Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MeterStream.cpp ${PROJECT_SOURCE_DIR}/tests/RDQ4/OnlineHarness.h
  LIBS EditorLib EditorTestSupport SCPDevice SimProcessor PrivateNetwork)
target_include_directories(tst_MeterStream PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4 ${PROJECT_SOURCE_DIR}/tests/support)
# Also in the ThreadSanitizer pass (label tsan); Qt itself is not instrumented there.
rdq4_qtest(tst_MeterSectionThreads Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MeterSectionThreads.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport LABELS tsan)
if(RDQ4_TSAN)
  # Qt is not instrumented; tests/support/tsan.supp says what that hides.
  set_property(TEST Editor.tst_MeterSectionThreads APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
endif()
