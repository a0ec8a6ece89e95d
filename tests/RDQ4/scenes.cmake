rdq4_gtest(RDQ4SceneLibraryTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLibraryTest.cpp ${CMAKE_CURRENT_LIST_DIR}/SnapshotListTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/KeyFunctionTest.cpp
  LIBS RDQ4)

# Registered by hand so they carry the tsan label next to the folder's.
add_executable(RDQ4SceneThreadsTest ${CMAKE_CURRENT_LIST_DIR}/SceneThreadsTest.cpp)
target_link_libraries(RDQ4SceneThreadsTest PRIVATE RDQ4 GTest::gtest_main Threads::Threads)
foreach(t SnapshotListLock.AWriterWaitsUntilTheListIsReleased
          SceneLibraryThreads.ObserversComeAndGoWhileTheIdleTaskChangesTheLibrary)
  add_test(NAME RDQ4.${t} COMMAND RDQ4SceneThreadsTest --gtest_filter=${t})
  set_tests_properties(RDQ4.${t} PROPERTIES LABELS "RDQ4;tsan" TIMEOUT 120)
endforeach()
rdq4_tsan_target(RDQ4SceneThreadsTest)
