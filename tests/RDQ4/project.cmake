rdq4_gtest(RDQ4ProjectFileTest RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectSerializerTest.cpp
  LIBS RDQ4 ZLIB::ZLIB)
target_compile_definitions(RDQ4ProjectFileTest PRIVATE RDQ4_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")

rdq4_fuzz(rdq4_project_open_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectOpenFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/project)
rdq4_fuzz(rdq4_sync_files_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SyncFilesFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/sync)
