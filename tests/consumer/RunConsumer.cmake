# Script mode: install, configure, build and run the consumer project.
function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGV}")
  endif()
endfunction()

file(REMOVE_RECURSE ${STAGE_DIR} ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR})

set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=address,undefined")
endif()
run(${CMAKE_COMMAND} -S ${PROJECT_DIR} -B ${WORK_DIR}
    -DCMAKE_PREFIX_PATH=${STAGE_DIR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR})
# The installed store plug-ins keep the consumer's objects in a file of its
# own, made afresh for each run.
file(REMOVE ${WORK_DIR}/store.sqlite ${WORK_DIR}/store.sqlite-wal ${WORK_DIR}/store.sqlite-shm)
run(${CMAKE_COMMAND} -E env KADATA_STORE=${WORK_DIR}/store.sqlite ${WORK_DIR}/consumer)

# The pkg-config file must name the installed library and headers.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${STAGE_DIR}/lib/pkgconfig
                          ${PKG_CONFIG} --cflags --libs kaData125
                  RESULT_VARIABLE result OUTPUT_VARIABLE pcflags)
  if(NOT result EQUAL 0 OR NOT pcflags MATCHES "-lkaData125")
    message(FATAL_ERROR "pkg-config kaData125 failed: ${pcflags}")
  endif()
endif()
