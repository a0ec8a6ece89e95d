# Redraws the editor's images into OUT with the program DRAW and fails unless
# COMPARE finds every drawn image the same drawing as the committed one in
# IMAGES, and every committed image drawn. The same drawing, not the same
# bytes: other builds of Qt and FreeType round antialiased edges a step apart
# (tests/support/PixelCompare.h).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${DRAW} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the drawing program failed (${rc})")
endif()
execute_process(COMMAND ${COMPARE} ${IMAGES} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "images out of step with the drawing program (${rc}); committed: ${IMAGES}, drawn: ${OUT}")
endif()
