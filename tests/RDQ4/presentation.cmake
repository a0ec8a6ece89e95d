# Item UIDs, value tables, value texts and default labels.

# A comma-decimal locale for the locale tests. The system one is used when it
# is installed; otherwise one is compiled here from the glibc locale sources
# (Debian package "locales") so the check does not depend on the machine.
set(RDQ4_PRESENTATION_LOCALE_DIR ${CMAKE_CURRENT_BINARY_DIR}/presentation_locale)
add_custom_command(
  OUTPUT ${RDQ4_PRESENTATION_LOCALE_DIR}/stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RDQ4_PRESENTATION_LOCALE_DIR}
  COMMAND sh -c "localedef -c -i de_DE -f UTF-8 '${RDQ4_PRESENTATION_LOCALE_DIR}/de_DE.UTF-8' >/dev/null 2>&1 || true"
  COMMAND ${CMAKE_COMMAND} -E touch ${RDQ4_PRESENTATION_LOCALE_DIR}/stamp
  COMMENT "Compiling the de_DE.UTF-8 locale for the locale tests"
  VERBATIM)
add_custom_target(rdq4_presentation_locale DEPENDS ${RDQ4_PRESENTATION_LOCALE_DIR}/stamp)

rdq4_gtest(rdq4_presentation_tests RDQ4
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresentationFakes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ItemUidsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterTableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ValueToStringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DefaultStringTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresentationEngineTest.cpp
  LIBS RDQ4
  LABELS tsan)
add_dependencies(rdq4_presentation_tests rdq4_presentation_locale)
# Discovery flattens the label list (the tests would carry "RDQ4" only), so set
# both labels again after discovery for the ThreadSanitizer pass (ctest -L tsan).
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/rdq4_presentation_tests_labels.cmake
  "if(DEFINED rdq4_presentation_tests_TESTS)\n  set_tests_properties(\${rdq4_presentation_tests_TESTS} PROPERTIES LABELS \"RDQ4;tsan\")\nendif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_CURRENT_BINARY_DIR}/rdq4_presentation_tests_labels.cmake)
target_compile_definitions(rdq4_presentation_tests PRIVATE
  RDQ4_PRESENTATION_LOCALE_DIR="${RDQ4_PRESENTATION_LOCALE_DIR}")

# Arbitrary texts and raw values through every converter and table.
rdq4_fuzz(rdq4_value_text_fuzz RDQ4
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ValueTextFuzz.cpp
  LIBS RDQ4
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/value_text)
