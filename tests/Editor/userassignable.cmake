# The User Assignable page of the scene settings: its colour popup on its own,
# and the page's form in a real window.
rdq4_qtest(tst_UserAssignableColorPopup Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserAssignableColorPopup.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_UserAssignableSettingsForm Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_UserAssignableSettingsForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsPageSupport.h
  LIBS EditorLib EditorTestSupport)
# The form as setupUi leaves it is checked on a bare widget, before the page's
# key refresh recolours it.
target_include_directories(tst_UserAssignableSettingsForm PRIVATE
  $<TARGET_PROPERTY:EditorLib,BINARY_DIR>/EditorLib_autogen/include)
add_dependencies(tst_UserAssignableSettingsForm EditorLib_autogen)
