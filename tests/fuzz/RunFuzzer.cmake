# Configures and builds the fuzz targets with clang in a folder of their own
# (BUILD=ON), or fuzzes one of them for SECONDS seconds from its committed
# seed corpus (TARGET and CORPUS given). A crash, a leak, a sanitizer report
# or a timeout makes the fuzzer exit with an error, and this script with it.
#
# cmake -DCLANGXX=<clang++> -DSOURCE=<tests/fuzz> -DBINARY=<build folder> -DBUILD=ON -P RunFuzzer.cmake
# cmake -DBINARY=<build folder> -DTARGET=<fuzz target> -DCORPUS=<seed folder>
#       -DSECONDS=<n> -P RunFuzzer.cmake
foreach(required BINARY)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${required}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "failed (${result}): ${ARGN}")
  endif()
endfunction()

if(BUILD)
  include(ProcessorCount)
  ProcessorCount(jobs)
  if(jobs EQUAL 0)
    set(jobs 2)
  endif()
  # The test run itself runs tests side by side on a shared machine.
  if(jobs GREATER 3)
    set(jobs 3)
  endif()
  run(${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=None)
  run(${CMAKE_COMMAND} --build ${BINARY} -j ${jobs})
  return()
endif()

foreach(required TARGET CORPUS SECONDS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunFuzzer.cmake needs -D${required}=...")
  endif()
endforeach()

# New inputs go into a fresh folder; the committed seeds are only read.
set(found ${BINARY}/found-${TARGET})
file(REMOVE_RECURSE ${found})
file(MAKE_DIRECTORY ${found})
run(${BINARY}/${TARGET} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
    -max_len=4096 -print_final_stats=1 -artifact_prefix=${BINARY}/${TARGET}- ${found} ${CORPUS})
