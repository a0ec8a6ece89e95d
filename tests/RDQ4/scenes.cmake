rdq4_gtest(RDQ4SceneLibraryTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLibraryTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SnapshotListTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/KeyFunctionTest.cpp
  LIBS RDQ4)

# Registered by hand so it carries the tsan label next to the folder's.
add_executable(RDQ4SnapshotLockTest ${CMAKE_CURRENT_LIST_DIR}/SnapshotLockTest.cpp)
target_link_libraries(RDQ4SnapshotLockTest PRIVATE RDQ4 GTest::gtest_main Threads::Threads)
add_test(NAME RDQ4.SnapshotListLock.AWriterWaitsUntilTheListIsReleased COMMAND RDQ4SnapshotLockTest)
set_tests_properties(RDQ4.SnapshotListLock.AWriterWaitsUntilTheListIsReleased
  PROPERTIES LABELS "RDQ4;tsan" TIMEOUT 120)
