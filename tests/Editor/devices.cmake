# The device-selection dialog: its form and interface filter without a device
# list, and the whole dialog against the simulated processor (discovery on
# loopback inside a private network namespace, which the program enters
# itself when it is not in one).
rdq4_qtest(tst_SelectDeviceDialog Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectDeviceDialog.cpp
  LIBS EditorLib EditorTestSupport)
rdq4_qtest(tst_SelectDeviceOnline Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_SelectDeviceOnline.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS EditorLib EditorTestSupport SCPDevice SimProcessor PrivateNetwork LABELS tsan)
target_include_directories(tst_SelectDeviceOnline PRIVATE ${PROJECT_SOURCE_DIR}/tests/RDQ4)
if(RDQ4_TSAN)
  # Qt is not instrumented; tests/support/tsan.supp says what that hides.
  set_property(TEST Editor.tst_SelectDeviceOnline APPEND PROPERTY ENVIRONMENT
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp")
endif()
# The same program once more, over a veth pair in a namespace of its own.
add_test(NAME Editor.tst_SelectDeviceOnline.veth
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/veth.sh $<TARGET_FILE:tst_SelectDeviceOnline> connectsOverARealInterface)
set(veth_env "QT_QPA_PLATFORM=offscreen")
if(RDQ4_SANITIZE OR RDQ4_FUZZ)
  list(APPEND veth_env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0")
endif()
set_tests_properties(Editor.tst_SelectDeviceOnline.veth PROPERTIES
  LABELS Editor TIMEOUT 300 ENVIRONMENT "${veth_env}")
