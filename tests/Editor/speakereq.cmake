# The speaker EQ graph and the speaker output and direct speaker send rows.
set(speakereq_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_SpeakerEqGraph Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerEqGraph.cpp LIBS ${speakereq_libs})
rdq4_qtest(tst_SpeakerRows Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SpeakerRows.cpp LIBS ${speakereq_libs})

# The graph parses value texts and writes drag texts: once more under a
# comma-decimal locale, the one the value-text tests compile at build time
# when the machine lacks it (LOCPATH points there; the system's own copy is
# not searched then, so the compiled one must exist).
set(speakereq_locale_dir ${PROJECT_BINARY_DIR}/tests/RDQ4/presentation_locale)
if(TARGET rdq4_presentation_locale)
  add_dependencies(tst_SpeakerEqGraph rdq4_presentation_locale)
  set(speakereq_env "QT_QPA_PLATFORM=offscreen" "LC_ALL=de_DE.UTF-8" "LANG=de_DE.UTF-8"
    "LOCPATH=${speakereq_locale_dir}" "RDQ4_EXPECT_COMMA_LOCALE=1")
  if(RDQ4_SANITIZE OR RDQ4_FUZZ)
    list(APPEND speakereq_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
  endif()
  add_test(NAME Editor.tst_SpeakerEqGraph.commaLocale COMMAND tst_SpeakerEqGraph)
  set_tests_properties(Editor.tst_SpeakerEqGraph.commaLocale PROPERTIES
    LABELS "Editor" TIMEOUT 300 ENVIRONMENT "${speakereq_env}")
endif()
