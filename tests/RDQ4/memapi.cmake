rdq4_gtest(RDQ4MemAPITest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/MemAPITest.cpp
  LIBS RDQ4)

# Registered by hand: the discovered tests of rdq4_gtest lose a second label,
# and this one must carry "tsan" to run under ThreadSanitizer.
add_executable(RDQ4ObserverConcurrencyTest ${CMAKE_CURRENT_LIST_DIR}/ObserverConcurrencyTest.cpp)
target_link_libraries(RDQ4ObserverConcurrencyTest PRIVATE RDQ4 GTest::gtest_main Threads::Threads)
add_test(NAME RDQ4.MemAPIObserverConcurrency.RemovedObserversAreNeverCalledAgain
  COMMAND RDQ4ObserverConcurrencyTest)
set_tests_properties(RDQ4.MemAPIObserverConcurrency.RemovedObserversAreNeverCalledAgain
  PROPERTIES LABELS "RDQ4;tsan" TIMEOUT 300)
rdq4_tsan_target(RDQ4ObserverConcurrencyTest)
