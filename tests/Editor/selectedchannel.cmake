# The selected-channel tab of the centre section and its form.
rdq4_qtest(tst_SelectedChannelTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectedChannelTab.cpp ${CMAKE_CURRENT_LIST_DIR}/StripTestSupport.h
          ${CMAKE_CURRENT_LIST_DIR}/RoutingFixture.h ${CMAKE_CURRENT_LIST_DIR}/MenuAnswer.h
  LIBS EditorLib EditorTestSupport)
# The form check builds the bare form, before any tab rebinds it.
target_include_directories(tst_SelectedChannelTab PRIVATE
  $<TARGET_PROPERTY:EditorLib,BINARY_DIR>/EditorLib_autogen/include)
add_dependencies(tst_SelectedChannelTab EditorLib_autogen)
