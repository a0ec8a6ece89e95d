# Routing codes: names and block ends (no display), source menus, ranged
# assignment, insert-send destinations and source captions.
set(routing_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_RoutingNames Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RoutingNames.cpp LIBS ${routing_libs})
rdq4_qtest(tst_SourceMenus Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SourceMenus.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
    ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h
  LIBS ${routing_libs})
rdq4_qtest(tst_InsertSends Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_InsertSends.cpp ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
    ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
    ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h
  LIBS ${routing_libs})
