# The shipped files, made at build time from the readable sources beside this
# file by tools/make_share (which writes them with QUARN's own save
# functions):
#   QUARN.CFG  from quarn_cfg.txt
#   TEXT.DRV   from text_printer.drv.txt
#   DOTMATRX.DRV from dot_matrix.drv.txt
#   DEMO.TSK   from demo_tsk.txt
# They are written to build/share (what the terminal tests use) and copied
# to build/demo, the work directory the README's run command starts QUARN
# in. A file in build/demo that its user changed (a demo edited and saved)
# is left alone on a rebuild; delete it to get the shipped one again.

add_executable(make_share ${CMAKE_SOURCE_DIR}/tools/make_share.cpp)
target_link_libraries(make_share PRIVATE quarn_core)

set(QUARN_SHARE_SOURCES
    ${CMAKE_SOURCE_DIR}/share/quarn_cfg.txt
    ${CMAKE_SOURCE_DIR}/share/text_printer.drv.txt
    ${CMAKE_SOURCE_DIR}/share/dot_matrix.drv.txt
    ${CMAKE_SOURCE_DIR}/share/demo_tsk.txt)
set(QUARN_SHARE_FILES QUARN.CFG TEXT.DRV DOTMATRX.DRV DEMO.TSK)
set(QUARN_SHARE_OUTPUTS "")
foreach(f ${QUARN_SHARE_FILES})
  list(APPEND QUARN_SHARE_OUTPUTS ${CMAKE_BINARY_DIR}/share/${f})
endforeach()

add_custom_command(
  OUTPUT ${QUARN_SHARE_OUTPUTS}
  COMMAND make_share ${CMAKE_SOURCE_DIR}/share ${CMAKE_BINARY_DIR}/share
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_BINARY_DIR}/share -DTO=${CMAKE_BINARY_DIR}/demo
          "-DFILES=${QUARN_SHARE_FILES}" -P ${CMAKE_SOURCE_DIR}/share/copy_missing.cmake
  DEPENDS make_share ${QUARN_SHARE_SOURCES} ${CMAKE_SOURCE_DIR}/share/copy_missing.cmake
  COMMENT "Making QUARN.CFG, the printer drivers and DEMO.TSK"
  VERBATIM)
add_custom_target(quarn_share ALL DEPENDS ${QUARN_SHARE_OUTPUTS})
