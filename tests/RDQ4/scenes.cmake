rdq4_gtest(RDQ4SceneLibraryTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SceneLibraryTest.cpp
  LIBS RDQ4)
