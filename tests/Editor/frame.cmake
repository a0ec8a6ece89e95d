# Main window frame: views, shortcuts, fonts, widget-tree operations, the
# scroll-bar style; and a screen-grab tool for looking at the frame.
set(frame_libs EditorLib EditorTestSupport)
rdq4_qtest(tst_EditorWindowFrame Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorWindowFrame.cpp LIBS ${frame_libs})
rdq4_qtest(tst_EditorFonts Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorFonts.cpp LIBS ${frame_libs})
rdq4_qtest(tst_EditorStyle Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorStyle.cpp LIBS ${frame_libs})

# Its further steps, one file each, register themselves (tools/ScreenshotSteps.h).
file(GLOB editor_screenshot_steps CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tools/shots/*.cpp)
add_executable(editor_screenshot EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/tools/editor_screenshot.cpp
  ${editor_screenshot_steps})
# The main view is also grabbed online, with a processor model over a recording link;
# a step presses keys as a user would (QTest).
target_link_libraries(editor_screenshot PRIVATE EditorLib SimProcessor SCPDevice Qt5::Test)
target_include_directories(editor_screenshot PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# Start-up: settings store, user-type dialog, project files opened from the
# command line and by a second start, the hand-off record and channel; and two
# real editor processes handing over.
rdq4_qtest(tst_EditorSettings Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorSettings.cpp LIBS ${frame_libs})
rdq4_qtest(tst_EditorStartup Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorStartup.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
  LIBS ${frame_libs})
rdq4_qtest(tst_EditorProcesses Editor NO_WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorProcesses.cpp LIBS Qt5::Network)
target_compile_definitions(tst_EditorProcesses PRIVATE RDQ4_EDITOR_EXE="$<TARGET_FILE:RDQ4Editor>")
add_dependencies(tst_EditorProcesses RDQ4Editor)
rdq4_qtest(tst_EditorProjectFiles Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_EditorProjectFiles.cpp ${CMAKE_CURRENT_LIST_DIR}/MessageBoxCatcher.h
          ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS ${frame_libs})

# The committed images are what the drawing program draws, but for the
# rounding of antialiased edges that differs between machines; and the
# comparison that allows that rounding still tells a real change of a drawing.
add_executable(rdq4_compare_images ${CMAKE_CURRENT_LIST_DIR}/tools/compare_images.cpp)
target_link_libraries(rdq4_compare_images PRIVATE Qt5::Gui)
target_include_directories(rdq4_compare_images PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
rdq4_qt_test_environment(images_env)
function(rdq4_images_redraw_test name out)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DDRAW=$<TARGET_FILE:rdq4_draw_images> -DCOMPARE=$<TARGET_FILE:rdq4_compare_images>
      -DIMAGES=${PROJECT_SOURCE_DIR}/Editor/Images -DOUT=${CMAKE_CURRENT_BINARY_DIR}/${out}
      -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/tools/compare_images.cmake)
  set_tests_properties(${name} PROPERTIES LABELS Editor ENVIRONMENT "${images_env};${ARGN}")
endfunction()
rdq4_images_redraw_test(Editor.ImagesRedraw redrawn-images)
# A processor without SSE4.1 as Qt sees it: Qt then takes other paths to
# unpremultiply the drawings as it saves them, and about twenty of the PNGs
# come out a step apart from the committed ones at their translucent edges.
rdq4_images_redraw_test(Editor.ImagesRedrawWithoutSse41 redrawn-images-without-sse41 QT_NO_CPU_FEATURE=sse4.1)
rdq4_qtest(tst_PixelCompare Editor NO_WIDGETS
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_PixelCompare.cpp LIBS Qt5::Gui)
target_compile_definitions(tst_PixelCompare PRIVATE RDQ4_IMAGES_DIR="${PROJECT_SOURCE_DIR}/Editor/Images")
