# The Editor settings page and the change password dialog, on a real window
# over a private settings store.
set(editorsettings_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_EditorSettingsTab Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorSettingsTab.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorTestEnvironment.h
          ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS ${editorsettings_libs})
rdq4_qtest(tst_ChangePasswordDialog Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ChangePasswordDialog.cpp ${CMAKE_CURRENT_LIST_DIR}/EditorTestEnvironment.h
          ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS ${editorsettings_libs})
