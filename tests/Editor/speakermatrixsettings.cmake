# The Speaker Matrix page of the scene settings.
rdq4_qtest(tst_SpeakerMatrixSettingsForm Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerMatrixSettingsForm.cpp
  LIBS EditorLib EditorTestSupport)
# The form on a bare widget, beside the page that sets over it.
target_include_directories(tst_SpeakerMatrixSettingsForm PRIVATE
  $<TARGET_PROPERTY:EditorLib,BINARY_DIR>/EditorLib_autogen/include)
add_dependencies(tst_SpeakerMatrixSettingsForm EditorLib_autogen)
