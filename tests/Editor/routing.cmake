# Routing codes: names and block ends (no display), source menus, ranged
# assignment, insert-send destinations and source captions.
set(routing_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_RoutingNames Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_RoutingNames.cpp LIBS ${routing_libs})
