# The meter strip: column names, bus header, SOLO/MUTE and oscillator looks,
# column order and drag and drop; its meter stream against the simulated
# processor; and its thread hops and teardown while meters stream.
rdq4_qtest(tst_MeterSection Editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_MeterSection.cpp ${CMAKE_CURRENT_LIST_DIR}/AttachedProcessor.h
  LIBS EditorLib EditorTestSupport)
