# EQ band coefficient designs, against reference vectors from data/eq_design_reference.py.
rdq4_gtest(RDQ4EqDesignTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EqDesignTest.cpp
  LIBS RDQ4)
target_include_directories(RDQ4EqDesignTest PRIVATE ${CMAKE_CURRENT_LIST_DIR})
